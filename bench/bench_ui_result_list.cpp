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
#include "generate/generators.h"
#include "generate/main_view.h"
#include "generate/rows.h"
#include "ui/generate/result_list_model.h"
#include "ui/generate/worker_bridge.h"

#include "charbase/gbk.h"

#include "stall_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace corvanta;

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
    double longestCall = 0, longestEvent = 0, bytesPerRow = 0;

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
    }
    state.counters["rows"] = rows;
    state.counters["longest_call_ms"] = longestCall;
    state.counters["longest_event_ms"] = longestEvent;
    state.counters["budget_ms"] = 16;
    state.counters["bytes_per_row"] = bytesPerRow;
    state.counters["budget_bytes"] = 120;
    state.counters["worst_stall_ms"] = meter.worstStallMs();
    state.counters["worst_busy_ms"] = meter.worstBusyMs();
}
BENCHMARK(BM_CombinationRunIntoShownList)
    ->Arg(23)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
