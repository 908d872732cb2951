// Generation speed: one auto-mode-1 run; the largest combination run (50
// characters, three-character bodies: 117,600 rows) into a view that shows
// nothing, beside its limit, the same rows' content built in flat buffers
// from each character looked up once; the filter over those rows beside a
// plain table-driven pass over them. Each side-by-side benchmark reports
// ours_ms, limit_ms, their ratio and the budget the ratio must stay under.
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"
#include "generate/data.h"
#include "generate/filter.h"
#include "generate/generators.h"
#include "generate/headless_views.h"
#include "generate/rows.h"
#include "generate/settings.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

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
    void appendCandidateRows(const RowSpan& rows) override { benchmark::DoNotOptimize(rows.last); }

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

void combinationRun(ResultList& results, const GenerationData& data, const std::vector<std::string>& chars)
{
    BenchView view(1);
    RandomSource random(std::uint64_t{1});
    RunContext run{view, data, results, random, {}};
    runCombination(run, chars);
}

// The limit: every distinct character looked up once, then each row's
// content (number, totals, score, body, traditional form, classes) written
// into a preallocated array of fixed-size records. A score is worked out
// once per Kangxi total the rows meet, as the code does: no table of totals
// the run never meets.
struct FlatRow {
    std::int32_t number, simplified, kangxi, score;
    std::uint16_t elements;
    char body[6];
    char traditional[6];
};

void flatRows(const std::vector<std::string>& c, std::vector<FlatRow>& out)
{
    const AffixAttributes prefix = affixAttributes("苏州"_gbk), suffix = affixAttributes("软件有限公司"_gbk);
    std::vector<UnitAttributes> u;
    for (const auto& ch : c)
        u.push_back(lookupUnit(ch));
    std::array<std::int32_t, 1024> score;
    score.fill(-1);
    const int baseS = prefix.simplifiedTotal + suffix.simplifiedTotal;
    const int baseK = prefix.kangxiTotal + suffix.kangxiTotal;
    std::size_t row = 0;
    const std::size_t n = c.size();
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            if (a == b) continue;
            for (std::size_t d = 0; d < n; ++d) {
                if (d == a || d == b) continue;
                FlatRow& r = out[row++];
                r.number = static_cast<std::int32_t>(row);
                const std::size_t pick[3] = {a, b, d};
                r.simplified = baseS;
                r.kangxi = baseK;
                r.elements = 0;
                for (std::size_t k = 0; k < 3; ++k) {
                    const UnitAttributes& x = u[pick[k]];
                    r.simplified += x.simplifiedStrokes;
                    r.kangxi += x.kangxiStrokes;
                    r.elements = static_cast<std::uint16_t>(r.elements | ((x.element & 7) << (3 * k)));
                    std::memcpy(r.body + 2 * k, c[pick[k]].data(), 2);
                    std::memcpy(r.traditional + 2 * k, x.traditional, 2);
                }
                std::int32_t& cached = score[static_cast<std::size_t>(r.kangxi & 1023)];
                if (cached < 0) cached = luckScore(r.kangxi);
                r.score = cached;
            }
        }
}

void BM_Combination50x3(benchmark::State& state)
{
    const GenerationData data = embeddedGenerationData();
    const auto chars = fiftyCharacters();
    std::vector<FlatRow> flat(117600);
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.ours([&] {
            ResultList results;
            combinationRun(results, data, chars);
            if (results.rowCount() != 117600) state.SkipWithError("expected 117,600 rows");
        });
        sides.limit([&] {
            flatRows(chars, flat);
            benchmark::DoNotOptimize(flat.data());
        });
    }
    sides.report(state, 3.0);
    state.SetItemsProcessed(state.iterations() * 117600);
}
BENCHMARK(BM_Combination50x3)->Unit(benchmark::kMillisecond);

// Bodies 20..40 strokes (page 1), or holding both 金 and 水 (page 0).
FilterConditions benchConditions(int page)
{
    FilterConditions c;
    c.page = page;
    if (page == 0) {
        c.mustHaveOn = true;
        c.mustHave = 1 | 4;
    } else {
        c.totalStrokes = {true, 20, 40};
    }
    return c;
}

// The limit of the filter: a table of every code's class and stroke count
// made beforehand, then one pass over the same stored records, reading each
// body where the record holds it, with the same test.
struct FilterTable {
    std::vector<std::int8_t> element = std::vector<std::int8_t>(65536, -1);
    std::vector<std::int32_t> strokes = std::vector<std::int32_t>(65536, 0);
};

std::string tableFilter(const FilterTable& t, const FilterConditions& c, const RowStore::Snapshot& rows)
{
    std::string kept;
    for (std::size_t k = 0; k < rows.chunks.size(); ++k) {
        const RowChunk& chunk = *rows.chunks[k];
        for (std::uint32_t i = 0; i < rows.counts[k]; ++i) {
            const RowRecord& r = chunk.record(i);
            const std::string_view body =
                r.spelledOut ? chunk.body(i) : std::string_view(r.body, r.bodyBytes);
            unsigned present = 0;
            int total = 0;
            for (std::size_t j = 0; j + 2 <= body.size(); j += 2) {
                const unsigned code =
                    static_cast<unsigned char>(body[j]) * 256u + static_cast<unsigned char>(body[j + 1]);
                const int e = t.element[code];
                present |= e < 0 ? 0u : 1u << e;
                total += t.strokes[code];
            }
            const bool pass = c.page == 0 ? (present & c.mustHave) == c.mustHave
                                          : total >= c.totalStrokes.from && total <= c.totalStrokes.to;
            if (pass) kept.append(body).append("\r\n");
        }
    }
    return kept;
}

// Both sides read the same live result list, so the state of the heap is
// the same for both.
void BM_Filter117600(benchmark::State& state)
{
    const GenerationData data = embeddedGenerationData();
    const auto chars = fiftyCharacters();
    ResultList results;
    combinationRun(results, data, chars);
    const FilterConditions conditions = benchConditions(static_cast<int>(state.range(0)));
    FilterTable table;
    for (const auto& ch : chars) {
        const UnitAttributes a = lookupUnit(ch);
        const unsigned code = static_cast<unsigned char>(ch[0]) * 256u + static_cast<unsigned char>(ch[1]);
        table.element[code] = static_cast<std::int8_t>(a.element);
        table.strokes[code] = a.simplifiedStrokes;
    }
    const RowStore::Snapshot rows = results.rowsShown();
    if (filterRows(conditions, results) != tableFilter(table, conditions, rows))
        state.SkipWithError("the filter and its limit keep different bodies");
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.ours([&] { benchmark::DoNotOptimize(filterRows(conditions, results)); });
        sides.limit([&] { benchmark::DoNotOptimize(tableFilter(table, conditions, results.rowsShown())); });
    }
    sides.report(state, 3.0);
    state.SetItemsProcessed(state.iterations() * 117600);
}
BENCHMARK(BM_Filter117600)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The way of a text of bodies (the command line's): the text in, kept
// bodies out, through the window's logic.
void BM_FilterWindow117600(benchmark::State& state)
{
    const GenerationData data = embeddedGenerationData();
    ResultList results;
    combinationRun(results, data, fiftyCharacters());
    const std::string bodies = results.resultBodies();
    HeadlessFilterView filter;
    filter.page = 1;
    filter.tick("选择框1"); // body strokes 20..40
    filter.combos["组合框2"] = 20;
    filter.combos["组合框1"] = 40;
    for (auto _ : state)
        benchmark::DoNotOptimize(applyFilter(filter, bodies));
    state.SetItemsProcessed(state.iterations() * 117600);
}
BENCHMARK(BM_FilterWindow117600)->Unit(benchmark::kMillisecond);

} // namespace
