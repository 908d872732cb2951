// Evaluation report and attribute page builds. BM_AttributePageBuild is what
// showing a page costs: the whole result list is split into names (this part
// grows with the list), then only the page's 25 names are looked up and
// written. BM_AttributePageOfSplitNames is that second part alone, which must
// cost the same whatever the length of the list.
#include "assess/evaluation.h"
#include "assess/pages.h"
#include "assess/shortlist.h"
#include "charbase/gbk.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace corvanta;
using namespace corvanta::literals;

std::string resultBodies(int count)
{
    // Three-character bodies drawn from the GB2312 block, as a combination run makes them.
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += gb2312Char(i % kGb2312Size) + gb2312Char((i * 7) % kGb2312Size) +
                gb2312Char((i * 13) % kGb2312Size);
        text += "\r\n";
    }
    return text;
}

void BM_EvaluateName(benchmark::State& state)
{
    const std::string prefix = "苏州"_gbk, body = "澜鹭"_gbk, suffix = "软件有限公司"_gbk;
    for (auto _ : state)
        benchmark::DoNotOptimize(assess::evaluateName(true, prefix, body, suffix));
}
BENCHMARK(BM_EvaluateName);

void BM_AttributePageBuild(benchmark::State& state)
{
    const std::string bodies = resultBodies(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto names = assess::splitCrLf(bodies);
        benchmark::DoNotOptimize(
            assess::listPage(assess::PageKind::Attributes, assess::namesOfPage(names, 2)));
    }
}
BENCHMARK(BM_AttributePageBuild)->Arg(50)->Arg(117600)->Unit(benchmark::kMillisecond);

void BM_AttributePageOfSplitNames(benchmark::State& state)
{
    const auto names = assess::splitCrLf(resultBodies(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            assess::listPage(assess::PageKind::Attributes, assess::namesOfPage(names, 2)));
}
BENCHMARK(BM_AttributePageOfSplitNames)->Arg(50)->Arg(117600)->Unit(benchmark::kMillisecond);

} // namespace
