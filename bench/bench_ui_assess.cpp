// The assessment windows as the user meets them.
//
// BM_DoubleClickUntilReportPainted: what a double-click on a result row does
// (open the evaluation window on the row's body) until the report is painted,
// side by side with its limit: a browser that only loads and paints the same
// report file. ratio = double-click / limit.
//
// BM_PageTurn: a click on "下一页"/"上一页" in the attribute window until the
// page file is written and handed to the browser, with 50 and with 117,600
// names in the result list, alternately in one run. ratio = 117,600 / 50; a
// page turn must cost the same whatever the length of the list.
#include "generate/main_view.h"
#include "generate/results.h"
#include "ui/assess/attribute_window.h"
#include "ui/assess/evaluation_window.h"
#include "ui/web/embedded_browser.h"

#include "charbase/gbk.h"

#include "stall_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

QApplication& application()
{
    static const bool registered = (ui::registerBrowserSchemes(), true);
    (void)registered;
    return bench::application("bench_ui_assess");
}

void spin(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void BM_DoubleClickUntilReportPainted(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    const std::filesystem::path data(dir.path().toStdString());
    double clickMs = 0, limitMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto* w = ui::openEvaluationWindow(data, u"苏州"_s, u"澜鹭"_s, u"软件有限公司"_s, nullptr);
        spin([w] { return !w->isEvaluating(); });
        if (!w->reportBrowser()->waitUntilPainted()) state.SkipWithError("the report did not load");
        clickMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        w->close();

        clock.restart();
        ui::EmbeddedBrowser plain;
        plain.resize(1200, 700);
        plain.show();
        plain.navigateFile(data / "temp.htm");
        if (!plain.waitUntilPainted()) state.SkipWithError("the plain page did not load");
        limitMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["double_click_ms"] = clickMs / n;
    state.counters["limit_ms"] = limitMs / n;
    state.counters["ratio"] = clickMs / limitMs;
}
BENCHMARK(BM_DoubleClickUntilReportPainted)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

std::unique_ptr<generate::ResultList> listOf(int rows)
{
    auto list = std::make_unique<generate::ResultList>();
    generate::NullMainWindowView view;
    list->reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
        list->add(view, gb2312Char(i % kGb2312Size) + gb2312Char((i * 7) % kGb2312Size) +
                            gb2312Char((i * 13) % kGb2312Size));
    return list;
}

// One turn forward and one back, timed per turn.
double turnMs(ui::AttributeWindow& w)
{
    QElapsedTimer clock;
    clock.start();
    for (const char16_t* button : {u"按钮4", u"按钮3"}) {
        bool built = false;
        auto conn = QObject::connect(&w, &ui::AttributeWindow::pageBuilt, [&] { built = true; });
        w.findChild<QPushButton*>(QString::fromUtf16(button))->click();
        spin([&] { return built; });
        QObject::disconnect(conn);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6 / 2;
}

void BM_PageTurn(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    const std::filesystem::path data(dir.path().toStdString());
    const auto small = listOf(50), large = listOf(117600);
    ui::AttributeWindow smallWindow(data / "s", u"软件有限公司"_s, u"苏州"_s, nullptr,
                                    ui::resultListNames(small.get()));
    ui::AttributeWindow largeWindow(data / "l", u"软件有限公司"_s, u"苏州"_s, nullptr,
                                    ui::resultListNames(large.get()));
    turnMs(smallWindow); // the engines start before the clock runs
    turnMs(largeWindow);
    double smallMs = 0, largeMs = 0;
    for (auto _ : state) {
        smallMs += turnMs(smallWindow);
        largeMs += turnMs(largeWindow);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["turn_50_ms"] = smallMs / n;
    state.counters["turn_117600_ms"] = largeMs / n;
    state.counters["ratio"] = largeMs / smallMs;
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

} // namespace
