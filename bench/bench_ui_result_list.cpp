// The largest combination run (50 characters, three-character bodies,
// 117,600 rows) carried from its worker into the result list of a shown
// table view: the time until the last row is in the list, and the longest
// pause of the GUI thread's event loop meanwhile (a 5 ms timer measures it):
// worst_stall_ms in wall time, worst_busy_ms in the GUI thread's own CPU
// time, which leaves out the time other processes held the cores.
#include "generate/generators.h"
#include "generate/main_view.h"
#include "ui/generate/result_list_model.h"
#include "ui/generate/worker_bridge.h"

#include "charbase/gbk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

using namespace corvanta;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_ui_result_list";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Only the list matters here; every other control is a no-op.
class ListOnlyView : public generate::NullMainWindowView {
public:
    explicit ListOnlyView(ui::ResultListModel& model) : model_(model) {}
    int bodyLengthIndex() override { return 1; }
    void clearRows() override { model_.clear(); }
    void appendCandidateRow(const generate::NameCandidate& c) override { model_.appendCandidate(c); }

private:
    ui::ResultListModel& model_;
};

void BM_CombinationRunIntoShownList(benchmark::State& state)
{
    application();
    std::vector<std::string> characters;
    for (int i = 0; i < 50; ++i)
        characters.push_back(gb2312Char(i * 7));
    const generate::GenerationData data;
    double worstStallMs = 0;
    double worstBusyMs = 0;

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

        QElapsedTimer sinceTick;
        double cpuAtTick = threadCpuMs();
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worstStallMs = std::max(worstStallMs, static_cast<double>(sinceTick.restart()));
            const double cpu = threadCpuMs();
            worstBusyMs = std::max(worstBusyMs, cpu - cpuAtTick);
            cpuAtTick = cpu;
        });
        QEventLoop loop;
        QObject::connect(&bridge, &ui::WorkerBridge::finished, &loop, [&] {
            model.flush();
            loop.quit();
        });
        QCoreApplication::processEvents(); // show and lay out the table first
        sinceTick.start();
        cpuAtTick = threadCpuMs();
        tick.start();
        bridge.start([&](generate::MainWindowView& v, std::stop_token stop) {
            generate::RandomSource random;
            generate::RunContext run{v, data, results, random, stop};
            generate::runCombination(run, characters);
        });
        loop.exec();
        tick.stop();
        if (model.rowCount() != 117600) state.SkipWithError("the list does not hold 117,600 rows");
    }
    state.counters["rows"] = 117600;
    state.counters["worst_stall_ms"] = worstStallMs;
    state.counters["worst_busy_ms"] = worstBusyMs;
}
BENCHMARK(BM_CombinationRunIntoShownList)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
