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

#include "stall_meter.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace corvanta;

namespace {

QApplication& application()
{
    return bench::application("bench_ui_result_list");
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
    bench::StallMeter meter;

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
        meter.start();
        bridge.start([&](generate::MainWindowView& v, std::stop_token stop) {
            generate::RandomSource random;
            generate::RunContext run{v, data, results, random, stop};
            generate::runCombination(run, characters);
        });
        loop.exec();
        meter.stop();
        if (model.rowCount() != 117600) state.SkipWithError("the list does not hold 117,600 rows");
    }
    state.counters["rows"] = 117600;
    state.counters["worst_stall_ms"] = meter.worstStallMs();
    state.counters["worst_busy_ms"] = meter.worstBusyMs();
}
BENCHMARK(BM_CombinationRunIntoShownList)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
