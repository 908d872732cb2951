// Character lookups: the index against the stored-form scans, on a mix of
// characters like those of real company names.
#include "charbase/char_index.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/tables.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace corvanta;

namespace {

// Characters that company names draw on most.
constexpr const char* kNameCharacters =
    "华盛鑫达兴隆泰丰源恒通宏信诚嘉瑞祥和康安顺利德新创科技博远航天宇星辰海洋江河山川林森"
    "金银铜铁锦绣云龙凤鹏飞腾跃明亮光辉晨曦阳春秋冬夏雨雪风雷电力能量子智慧慈善美好佳优品"
    "尚雅致精工匠心诚信立本合众联邦国际环球世纪中华东方西部南北京沪苏杭州深圳广厦门宁波青"
    "岛成都重庆武汉长沙天津大连沈阳济南郑州福州昆明贵阳南昌合肥太原石家庄呼和浩特乌鲁木齐"
    "网络数据软件信息系统服务管理咨询投资贸易实业集团控股物流运输建设装饰设计文化传媒广告"
    "教育培训医疗健康生物制药食品饮料餐饮酒店旅游地产置业开发农业养殖渔牧机械电子仪器材料"
    "化工塑胶纺织服装鞋帽皮具家居用品五金建材汽车配件环保节能清洁绿色有限公司";

std::vector<std::string> characterMix()
{
    std::vector<std::string> names;
    for (const std::string& unit : cutUnits(
             literals::operator""_gbk(kNameCharacters, std::char_traits<char>::length(kNameCharacters)), 2)) {
        names.push_back(unit);
    }
    // Three in four from the name characters, the rest from the first level
    // of GB2312 (ordinals 0..3754).
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<std::size_t> pickName(0, names.size() - 1);
    std::uniform_int_distribution<int> pickLevel1(0, 3754);
    std::uniform_int_distribution<int> quarter(0, 3);
    std::vector<std::string> mix;
    for (int i = 0; i < 4096; ++i)
        mix.push_back(quarter(rng) ? names[pickName(rng)] : gb2312Char(pickLevel1(rng)));
    return mix;
}

const std::vector<std::string>& mix()
{
    static const std::vector<std::string> m = characterMix();
    return m;
}

template <typename Lookup> void runOver(benchmark::State& state, Lookup lookup)
{
    const auto& chars = mix();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(chars[i]));
        i = (i + 1) % chars.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void indexKangxi(benchmark::State& s)
{
    runOver(s, [](const std::string& c) { return kangxiStrokes(c); });
}
void scanKangxi(benchmark::State& s)
{
    runOver(s, [](const std::string& c) { return scan::kangxiStrokes(embeddedTables(), {}, c); });
}
void indexElement(benchmark::State& s)
{
    runOver(s, [](const std::string& c) { return fiveElementOf(c); });
}
void scanElement(benchmark::State& s)
{
    runOver(s, [](const std::string& c) { return scan::fiveElementOf(embeddedTables(), c); });
}
void indexAllFields(benchmark::State& s)
{
    runOver(s, [](const std::string& c) {
        CharAttributes a;
        lookupCharAttributes(c, kFieldAll, a);
        return a.kangxiStrokes + a.simplifiedStrokes + static_cast<int>(a.pinyin.size() + a.element.size());
    });
}
void scanAllFields(benchmark::State& s)
{
    runOver(s, [](const std::string& c) {
        const CharTables& t = embeddedTables();
        return scan::simplifiedStrokes(t, c) + scan::kangxiStrokes(t, {}, c) +
               static_cast<int>(scan::pinyinOf(t, c).size() + scan::fiveElementOf(t, c).size() +
                                scan::traditionalForm(t, c).size());
    });
}
void buildIndex(benchmark::State& s)
{
    for (auto _ : s) {
        const CharIndex index(embeddedTables());
        benchmark::DoNotOptimize(&index);
    }
}

} // namespace

BENCHMARK(indexKangxi);
BENCHMARK(scanKangxi);
BENCHMARK(indexElement);
BENCHMARK(scanElement);
BENCHMARK(indexAllFields);
BENCHMARK(scanAllFields);
BENCHMARK(buildIndex)->Unit(benchmark::kMillisecond);
