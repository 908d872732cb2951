// Generation speed: one auto-mode-1 run, the largest combination run (50
// characters, three-character bodies: 117,600 rows) into a view that shows
// nothing, the filter over those bodies, and for comparison the bare loop
// that only sums the same looked-up values.
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "generate/data.h"
#include "generate/filter.h"
#include "generate/generators.h"
#include "generate/headless_views.h"
#include "generate/settings.h"

#include <benchmark/benchmark.h>

using namespace corvanta;
using namespace corvanta::generate;
using namespace corvanta::literals;

namespace {

class BenchView : public NullMainWindowView {
public:
    explicit BenchView(int lengthIndex) : lengthIndex_(lengthIndex) {}
    std::string boxText(Box box) override
    {
        if (box == Box::RegionPrefix) return "苏州"_gbk;
        if (box == Box::IndustrySuffix) return "软件有限公司"_gbk;
        return {};
    }
    int bodyLengthIndex() override { return lengthIndex_; }
    void appendCandidateRow(const NameCandidate& row) override { benchmark::DoNotOptimize(row.score); }

private:
    int lengthIndex_;
};

std::vector<std::string> fiftyCharacters()
{
    auto chars = splitChars(embeddedGenerationData().longPool);
    chars.resize(50);
    return chars;
}

void BM_AutoMode1Run(benchmark::State& state)
{
    const GenerationData data = embeddedGenerationData();
    for (auto _ : state) {
        BenchView view(static_cast<int>(state.range(0)) - 2);
        ResultList results;
        RandomSource random(std::uint64_t{1});
        RunContext run{view, data, results, random, {}};
        runAutoMode1(run);
        benchmark::DoNotOptimize(results.rowCount());
    }
}
BENCHMARK(BM_AutoMode1Run)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_Combination50x3(benchmark::State& state)
{
    const GenerationData data = embeddedGenerationData();
    const auto chars = fiftyCharacters();
    for (auto _ : state) {
        BenchView view(1);
        ResultList results;
        RandomSource random(std::uint64_t{1});
        RunContext run{view, data, results, random, {}};
        runCombination(run, chars);
        if (results.rowCount() != 117600) state.SkipWithError("expected 117,600 rows");
    }
    state.SetItemsProcessed(state.iterations() * 117600);
}
BENCHMARK(BM_Combination50x3)->Unit(benchmark::kMillisecond);

// The same bodies, only their lookups summed: what the run cannot beat.
void BM_BareLoop50x3(benchmark::State& state)
{
    const auto c = fiftyCharacters();
    const std::string prefix = "苏州"_gbk, suffix = "软件有限公司"_gbk;
    const unsigned fields = kFieldSimplified | kFieldKangxi | kFieldTraditional | kFieldElement;
    for (auto _ : state) {
        long long sum = 0;
        CharAttributes attrs;
        auto add = [&](const std::string& ch) {
            lookupCharAttributes(ch, fields, attrs);
            sum += attrs.simplifiedStrokes + attrs.kangxiStrokes +
                   static_cast<long long>(attrs.traditional.size() + attrs.element.size());
        };
        for (const auto& ch : splitChars(prefix))
            add(ch); // once per run, as the run does
        for (const auto& ch : splitChars(suffix))
            add(ch);
        for (std::size_t a = 0; a < c.size(); ++a)
            for (std::size_t b = 0; b < c.size(); ++b) {
                if (a == b) continue;
                for (std::size_t d = 0; d < c.size(); ++d) {
                    if (d == a || d == b) continue;
                    add(c[a]);
                    add(c[b]);
                    add(c[d]);
                }
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 117600);
}
BENCHMARK(BM_BareLoop50x3)->Unit(benchmark::kMillisecond);

void BM_Filter117600(benchmark::State& state)
{
    const GenerationData data = embeddedGenerationData();
    BenchView view(1);
    ResultList results;
    RandomSource random(std::uint64_t{1});
    RunContext run{view, data, results, random, {}};
    runCombination(run, fiftyCharacters());
    const std::string bodies = results.resultBodies();

    HeadlessFilterView filter;
    filter.page = static_cast<int>(state.range(0));
    if (filter.page == 0) {
        filter.tick("选择框19"); // every body must hold 金 and 水
        filter.tick("选择框20");
        filter.tick("选择框22");
    } else {
        filter.tick("选择框1"); // body strokes 20..40
        filter.combos["组合框2"] = 20;
        filter.combos["组合框1"] = 40;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(applyFilter(filter, bodies));
    state.SetItemsProcessed(state.iterations() * 117600);
}
BENCHMARK(BM_Filter117600)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
