// Combination runs carried from their worker into the result list of a
// shown table view, at 10,626 rows (23 characters) and 117,600 rows (50
// characters), three-character bodies. Per run:
// - longest_call_ms: the longest single call of the run on the GUI thread
//   (rows handed to the model, including the insertion of a batch);
// - longest_event_ms: the longest event the GUI thread handled meanwhile (a
//   slice of queued calls, a batch timer, a paint): how long the window
//   could not answer; budget_ms is the limit for both, one 60 Hz frame;
// - bytes_per_row: heap held by the list's rows (the model and the result
//   list together) once the run has ended; budget_bytes its limit;
// - worst_stall_ms / worst_busy_ms: gaps between ticks of a 5 ms timer, in
//   wall time and in the GUI thread's own CPU time.
// Neither call nor event time may grow with the list: compare the two sizes.
// - sort_event_ms / sort_ms: after the run, the list sorted best rated first
//   (the header click on "推荐度"): the GUI thread's longest event until the
//   rows stand sorted, and the wall time to get there;
// - text_sort_event_ms / text_sort_ms: the same for a click on "公司名" (the
//   rows in the GBK order of their full names).
//
// The filter window over the 117,600 rows of such a run: "确定" with the body
// strokes 20..40 and the list rebuilt from the kept bodies, once with the
// page's tests alone and once with the registration check as well (both on
// the window's thread at this size). longest_event_ms is the GUI
// thread's longest event from the click to the rebuilt list, ratio its
// share of the 16 ms budget.
#include "generate/generators.h"
#include "generate/main_view.h"
#include "generate/rows.h"
#include "rating/rating.h"
#include "ui/generate/filter_window.h"
#include "ui/generate/result_list_model.h"
#include "ui/generate/worker_bridge.h"

#include "charbase/gbk.h"

#include "stall_meter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

bench::TimedApplication& application()
{
    return bench::application("bench_ui_result_list");
}

std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Only the list matters here; every other control is a no-op. Times each
// call it gets on the GUI thread.
class ListOnlyView : public generate::NullMainWindowView {
public:
    explicit ListOnlyView(ui::ResultListModel& model) : model_(model) {}
    int bodyLengthIndex() override { return 1; }
    void clearRows() override
    {
        timed([&] { model_.clear(); });
    }
    void appendCandidateRow(const generate::NameCandidate& c) override
    {
        timed([&] { model_.appendCandidate(c); });
    }
    void appendCandidateRows(const generate::RowSpan& rows) override
    {
        timed([&] { model_.appendRows(rows); });
    }
    double longestCallMs() const { return static_cast<double>(longestNs_) / 1e6; }

private:
    template <class F> void timed(F&& f)
    {
        QElapsedTimer clock;
        clock.start();
        f();
        longestNs_ = std::max(longestNs_, clock.nsecsElapsed());
    }

    ui::ResultListModel& model_;
    qint64 longestNs_ = 0;
};

void BM_CombinationRunIntoShownList(benchmark::State& state)
{
    auto& app = application();
    const int n = static_cast<int>(state.range(0));
    const int rows = n * (n - 1) * (n - 2);
    std::vector<std::string> characters;
    for (int i = 0; i < n; ++i)
        characters.push_back(gb2312Char(i * 7));
    const generate::GenerationData data;
    bench::StallMeter meter;
    double longestCall = 0, longestEvent = 0, bytesPerRow = 0, sortEvent = 0, sortMs = 0, textSortEvent = 0,
           textSortMs = 0;
    // Read once per process, at the window's start, like the character tables.
    rating::preload();

    for (auto _ : state) {
        ui::ResultListModel model;
        QTableView table;
        table.setModel(&model);
        ui::ResultListModel::applyColumnLayout(table.horizontalHeader());
        table.resize(800, 500);
        table.show();
        ListOnlyView view(model);
        generate::ResultList results;
        ui::WorkerBridge bridge(view);

        QEventLoop loop;
        QObject::connect(&bridge, &ui::WorkerBridge::finished, &loop, [&] {
            model.flush();
            loop.quit();
        });
        QCoreApplication::processEvents(); // show and lay out the table first
        const std::size_t heapBefore = heapInUse();
        app.resetLongestEvent();
        meter.start();
        bridge.start([&](generate::MainWindowView& v, std::stop_token stop) {
            generate::RandomSource random;
            generate::RunContext run{v, data, results, random, stop};
            generate::runCombination(run, characters);
        });
        loop.exec();
        QCoreApplication::processEvents(); // the last paint
        meter.stop();
        longestEvent = std::max(longestEvent, app.longestEventMs());
        longestCall = std::max(longestCall, view.longestCallMs());
        const auto held = static_cast<double>(heapInUse()) - static_cast<double>(heapBefore);
        bytesPerRow = std::max(bytesPerRow, held / rows);
        if (model.rowCount() != rows) state.SkipWithError("the list does not hold every row");

        app.resetLongestEvent();
        QElapsedTimer sortClock;
        sortClock.start();
        table.setSortingEnabled(true);
        table.sortByColumn(ui::ResultListModel::RatingColumn, Qt::DescendingOrder);
        while (!model.isSorted())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents(); // the paint of the sorted rows
        sortMs = std::max(sortMs, static_cast<double>(sortClock.nsecsElapsed()) / 1e6);
        sortEvent = std::max(sortEvent, app.longestEventMs());

        app.resetLongestEvent();
        sortClock.restart();
        const std::string first = model.body(0);
        table.sortByColumn(ui::ResultListModel::FullNameColumn, Qt::AscendingOrder);
        while (model.body(0) == first)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        textSortMs = std::max(textSortMs, static_cast<double>(sortClock.nsecsElapsed()) / 1e6);
        textSortEvent = std::max(textSortEvent, app.longestEventMs());
    }
    state.counters["rows"] = rows;
    state.counters["longest_call_ms"] = longestCall;
    state.counters["longest_event_ms"] = longestEvent;
    state.counters["budget_ms"] = 16;
    state.counters["bytes_per_row"] = bytesPerRow;
    state.counters["budget_bytes"] = 120;
    state.counters["worst_stall_ms"] = meter.worstStallMs();
    state.counters["worst_busy_ms"] = meter.worstBusyMs();
    state.counters["sort_event_ms"] = sortEvent;
    state.counters["sort_ms"] = sortMs;
    state.counters["text_sort_event_ms"] = textSortEvent;
    state.counters["text_sort_ms"] = textSortMs;
}
BENCHMARK(BM_CombinationRunIntoShownList)
    ->Arg(23)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Calls `start` and waits in the event loop until the bridge's job ends.
template <class Start> void waitForBridge(ui::WorkerBridge& bridge, ui::ResultListModel& model, Start&& start)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&bridge, &ui::WorkerBridge::finished, &loop, [&] {
        model.flush();
        loop.quit();
    });
    start();
    loop.exec();
    QObject::disconnect(connection);
}

// The filter window's controls for the benchmark's conditions.
void setConditions(ui::FilterWindow& w, bool clean)
{
    w.findChild<QTabWidget*>(u"选择夹1"_s)->setCurrentIndex(1);
    w.findChild<QCheckBox*>(u"选择框1"_s)->setChecked(true);
    w.findChild<QComboBox*>(u"组合框2"_s)->setCurrentText(u"20"_s);
    w.findChild<QComboBox*>(u"组合框1"_s)->setCurrentText(u"40"_s);
    w.findChild<QCheckBox*>(u"选择框56"_s)->setChecked(clean);
}

void BM_FilterRebuildOfShownList(benchmark::State& state)
{
    auto& app = application();
    const bool clean = state.range(0) != 0;
    std::vector<std::string> characters;
    for (int i = 0; i < 50; ++i)
        characters.push_back(gb2312Char(i * 7));
    const generate::GenerationData data;
    double longestCall = 0, longestEvent = 0, okCall = 0;
    std::size_t kept = 0;

    for (auto _ : state) {
        ui::ResultListModel model;
        QTableView table;
        table.setModel(&model);
        table.resize(800, 500);
        table.show();
        ListOnlyView view(model);
        generate::ResultList results;
        ui::WorkerBridge bridge(view);
        waitForBridge(bridge, model, [&] {
            bridge.start([&](generate::MainWindowView& v, std::stop_token stop) {
                generate::RandomSource random;
                generate::RunContext run{v, data, results, random, stop};
                generate::runCombination(run, characters);
            });
        });
        if (model.rowCount() != 117600) state.SkipWithError("the list does not hold every row");

        ui::FilterWindow filter(3, {}, results);
        filter.show();
        setConditions(filter, clean);
        filter.setRebuildStarter([&](const std::string& keptBodies) {
            return ui::startFilterRebuild(bridge, results, keptBodies);
        });
        QCoreApplication::processEvents();
        app.resetLongestEvent();
        // The click arrives as an event, as the user's would.
        waitForBridge(bridge, model, [&] {
            QMetaObject::invokeMethod(
                &filter,
                [&] {
                    QElapsedTimer clock;
                    clock.start();
                    filter.pressOk();
                    okCall = std::max(okCall, static_cast<double>(clock.nsecsElapsed()) / 1e6);
                },
                Qt::QueuedConnection);
        });
        QCoreApplication::processEvents(); // the last paint
        longestEvent = std::max(longestEvent, app.longestEventMs());
        longestCall = std::max(longestCall, view.longestCallMs());
        kept = static_cast<std::size_t>(model.rowCount());
        if (kept == 0 || kept == 117600) state.SkipWithError("the filter should keep some rows, not all");
    }
    state.counters["rows"] = 117600;
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["longest_call_ms"] = longestCall;
    state.counters["longest_event_ms"] = longestEvent;
    state.counters["ok_call_ms"] = okCall; // the click on "确定" itself
    state.counters["budget_ms"] = 16;
    state.counters["ratio"] = longestEvent / 16;
}
BENCHMARK(BM_FilterRebuildOfShownList)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
