// The birth chart in an interactive window: the first chart of a year solves
// its twelve sectional terms; later charts of that year reuse them.
#include "chart/astro.h"
#include "chart/birth_chart.h"
#include "chart/calendar.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SunLongitudeMoment(benchmark::State& state)
{
    const double guess = corvanta::astro::julianDate(2008, 2, 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(corvanta::astro::sunLongitudeMoment(315.0, guess));
}
BENCHMARK(BM_SunLongitudeMoment);

// Each iteration takes a year not solved before. The cache holds every year
// for the life of the process, so the next year to take lives as long: a
// repetition goes on where the last one stopped, and once the years run out
// the benchmark says so instead of timing cached years.
void BM_ChartOfAnUnseenYear(benchmark::State& state)
{
    static int year = corvanta::chart::kFirstChartYear;
    for (auto _ : state) {
        if (year > corvanta::chart::kLastChartYear) {
            state.SkipWithError("ran out of unseen years");
            break;
        }
        benchmark::DoNotOptimize(corvanta::chart::buildBirthChart(std::to_string(year++), "9", "10", "15"));
    }
}
BENCHMARK(BM_ChartOfAnUnseenYear)->Iterations(20);

void BM_ChartOfACachedYear(benchmark::State& state)
{
    corvanta::chart::sectionalTerms(2008);
    for (auto _ : state)
        benchmark::DoNotOptimize(corvanta::chart::buildBirthChart("2008", "9", "10", "15"));
}
BENCHMARK(BM_ChartOfACachedYear);

} // namespace
