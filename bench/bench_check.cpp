// The name check over the 267,399 real registered short names of the
// Company-Names-Corpus (data/mirror/company-names.txt, Apache-2.0, see
// data/mirror/SOURCE.md), each as the body of "苏州 … 科技有限公司":
//
// BM_CheckRealNameShares: the share that fails and the share that warns;
//   fail_ratio is the fail share over its limit of 0.05 %.
// BM_CheckHundredThousandBodies: the batch work of `check --stdin` on the
//   first 100,000 names beside its limit, the floor of any word-aware list
//   check: segmenting each body and looking every word up in one set of all
//   listed words. Also the time per 100,000 bodies over the 10 s budget.
#include "charbase/gbk.h"
#include "check/name_check.h"
#include "check/segmenter.h"
#include "check/word_lists.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <unordered_set>

using namespace corvanta;
using namespace corvanta::literals;

namespace {

const std::vector<std::string>& realNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        std::ifstream in(std::string(CORVANTA_SOURCE_DIR) + "/data/mirror/company-names.txt");
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (auto g = toGbk(line); g && !g->empty()) out.push_back(std::move(*g));
        }
        return out;
    }();
    return names;
}

check::Verdict worstOf(const std::string& prefix, const std::string& body, const std::string& suffix)
{
    auto rows = check::checkName(prefix, body, suffix);
    rows.push_back(check::homophoneRow(body));
    check::Verdict worst = check::Verdict::Pass;
    for (const auto& r : rows)
        worst = std::max(worst, r.verdict);
    return worst;
}

void BM_CheckRealNameShares(benchmark::State& state)
{
    const auto& names = realNames();
    if (names.empty()) {
        state.SkipWithError("data/mirror/company-names.txt is missing");
        return;
    }
    const std::string prefix = "苏州"_gbk, suffix = "科技有限公司"_gbk;
    std::size_t fails = 0, warns = 0;
    for (auto _ : state) {
        fails = warns = 0;
        for (const auto& body : names) {
            const auto v = worstOf(prefix, body, suffix);
            fails += v == check::Verdict::Fail;
            warns += v == check::Verdict::Warn;
        }
    }
    const double n = static_cast<double>(names.size());
    state.counters["names"] = n;
    state.counters["fail_pct"] = 100.0 * static_cast<double>(fails) / n;
    state.counters["warn_pct"] = 100.0 * static_cast<double>(warns) / n;
    state.counters["fail_ratio"] = (100.0 * static_cast<double>(fails) / n) / 0.05;
}
BENCHMARK(BM_CheckRealNameShares)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CheckHundredThousandBodies(benchmark::State& state)
{
    const auto& all = realNames();
    const std::vector<std::string> bodies(
        all.begin(), all.begin() + static_cast<long>(std::min<std::size_t>(all.size(), 100000)));
    const std::string prefix = "苏州"_gbk, suffix = "科技有限公司"_gbk;
    std::unordered_set<std::string> listed;
    for (const char* stem :
         {"state",          "organs",     "foreign",  "countries",     "figures",  "slurs",    "insults",
          "discrimination", "vulgar",     "gambling", "superstition",  "violence", "death",    "negative",
          "religion",       "misleading", "brands",   "famous_brands", "national", "industry", "places"})
        for (const auto& w : check::wordList(stem).words)
            listed.insert(w.word);
    worstOf(prefix, bodies.front(), suffix); // tables loaded outside the timing
    bench::SideBySide sides;
    std::size_t sink = 0;
    for (auto _ : state) {
        sides.ours([&] {
            for (const auto& b : bodies)
                sink += static_cast<std::size_t>(worstOf(prefix, b, suffix));
        });
        sides.limit([&] {
            for (const auto& b : bodies)
                for (const auto w : check::segment(b))
                    sink += listed.count(std::string(w));
        });
    }
    benchmark::DoNotOptimize(sink);
    sides.report(state, 40.0);
    state.counters["bodies"] = static_cast<double>(bodies.size());
    state.counters["budget_10s_ratio"] = state.counters["ours_ms"] / 10000.0;
}
BENCHMARK(BM_CheckHundredThousandBodies)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace
