// Checks the committed character tables: their stored layout, the figures the
// rest of the program relies on, and what the lookups answer from them.
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/tables.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace corvanta;
using corvanta::test::G;
using corvanta::test::U;

namespace {

const CharTables& tables()
{
    return embeddedTables();
}

// D7FA..D7FE are the five unassigned codes of the block.
bool assignedOrdinal(int o)
{
    return o < 3755 || o > 3759;
}

std::vector<std::string> allGb2312()
{
    std::vector<std::string> out;
    for (int o = 0; o < 6768; ++o) {
        if (assignedOrdinal(o)) out.push_back(gb2312Char(o));
    }
    return out;
}

bool inGb2312(std::string_view ch)
{
    return ch.size() == 2 && isGb2312Hanzi(ch);
}

// The smallest and largest stroke figure of a list, and how many of its
// characters lie outside GB2312.
struct FigureSpread {
    int outside = 0;
    int lo = 99;
    int hi = 0;

    void add(std::string_view ch, int n)
    {
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        if (!inGb2312(ch)) ++outside;
    }
};

bool isDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "√" + fields joined by "|" + "|", back to back; fields come back without the tick.
std::vector<std::vector<std::string>> parseTicked(std::string_view text, std::size_t fields)
{
    const std::string tick = G("√");
    std::vector<std::vector<std::string>> out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, 2) != tick) {
            ADD_FAILURE() << "entry " << out.size() << " does not start with the tick";
            return out;
        }
        at += 2;
        std::vector<std::string> entry;
        for (std::size_t f = 0; f < fields; ++f) {
            const std::size_t bar = findAligned(text, "|", at);
            if (bar == kNotFound) {
                ADD_FAILURE() << "entry " << out.size() << " is cut short";
                return out;
            }
            entry.emplace_back(text.substr(at, bar - at));
            at = bar + 1;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

struct Place {
    int section;
    std::string element; // GBK class of the group
    std::string ch;
};

struct Sections {
    std::vector<int> headers;
    std::vector<Place> places;
    int asciiSpaces = 0;
    int sharedLines = 0;
};

// Reads a sectioned text into its places; withClass reads the class out of
// each "“金”：" label, otherwise labels are a bare "：".
Sections parseSections(std::string_view text, bool withClass)
{
    Sections s;
    const std::string ideo = G("　");
    const std::string colon = G("：");
    const std::string open = G("“");
    const std::string close = G("”");
    int section = 0;
    for (const std::string& line : splitAligned(text, "\r\n")) {
        if (!line.empty() && line.front() == '{') {
            EXPECT_EQ(line.back(), '}') << U(line);
            EXPECT_TRUE(isDigits(line.substr(1, line.size() - 2))) << U(line);
            section = std::stoi(line.substr(1));
            s.headers.push_back(section);
            continue;
        }
        int groupsOnLine = 0;
        for (const std::string& part : splitAligned(line, ideo)) {
            if (part.empty()) continue; // inside a run of ideographic spaces
            ++groupsOnLine;
            std::string element;
            std::size_t at = 0;
            if (withClass) {
                EXPECT_EQ(part.substr(0, 2), open) << U(line);
                element = part.substr(2, 2);
                EXPECT_EQ(part.substr(4, 2), close) << U(line);
                at = 6;
            }
            EXPECT_EQ(part.substr(at, 2), colon) << U(line);
            at += 2;
            EXPECT_LT(at, part.size()) << "empty group: " << U(line);
            while (at < part.size()) {
                if (part[at] == ' ') {
                    ++s.asciiSpaces;
                    EXPECT_TRUE(at > 0 && at + 1 < part.size()) << "space outside a run: " << U(line);
                    ++at;
                    continue;
                }
                s.places.push_back({section, element, part.substr(at, 2)});
                at += 2;
            }
        }
        if (groupsOnLine > 1) ++s.sharedLines;
    }
    return s;
}

// Which table answers a character's Kangxi count, in lookup order.
std::string kangxiSource(const std::string& ch)
{
    const std::string key = G("√") + ch + "|";
    if (findAligned(tables().kangxiList, key) != kNotFound) return "list";
    if (findAligned(tables().kangxiTraditional, key) != kNotFound) return "traditional";
    if (findAligned(tables().kangxiGrid, ch) != kNotFound) return "grid";
    if (findAligned(tables().strokeSections, ch) != kNotFound) return "sections";
    return "none";
}

} // namespace

TEST(SimplifiedStrokeTable, ValuesAndUnassignedCodes)
{
    ASSERT_EQ(tables().simplifiedStrokes.size(), 6768u * 4);
    const std::pair<const char*, int> telling[] = {{"啊", 10}, {"阿", 7},  {"一", 1},
                                                   {"鑫", 24}, {"淼", 12}, {"齄", 23}};
    for (const auto& [ch, n] : telling)
        EXPECT_EQ(simplifiedStrokes(G(ch)), n) << ch;

    for (int trail = 0xFA; trail <= 0xFE; ++trail) {
        const std::string code{'\xD7', static_cast<char>(trail)};
        EXPECT_EQ(simplifiedStrokes(code), 0) << trail;
    }
    std::vector<std::string> thirty;
    for (const std::string& ch : allGb2312()) {
        const int n = simplifiedStrokes(ch);
        EXPECT_TRUE(n >= 1 && n <= 30) << U(ch) << " " << n;
        if (n == 30) thirty.push_back(U(ch));
    }
    EXPECT_EQ(thirty, std::vector<std::string>{"爨"});
}

TEST(KangxiStrokeList, LayoutAndFigures)
{
    const std::string_view text = tables().kangxiList;
    EXPECT_TRUE(text.starts_with(G("√健|11|√柏|9|√金|8|√傲|13|")));
    EXPECT_TRUE(text.ends_with(G("√罐|24|")));
    const auto entries = parseTicked(text, 2);
    ASSERT_EQ(entries.size(), 1812u);

    std::set<std::string> keys;
    FigureSpread spread;
    for (const auto& e : entries) {
        const std::string& ch = e[0];
        ASSERT_EQ(ch.size(), 2u) << U(ch);
        EXPECT_TRUE(keys.insert(ch).second) << "twice: " << U(ch);
        ASSERT_TRUE(isDigits(e[1])) << U(ch);
        const int n = std::stoi(e[1]);
        spread.add(ch, n);
        EXPECT_EQ(traditionalForm(ch), ch) << "not its own Kangxi form: " << U(ch);
        EXPECT_EQ(kangxiStrokes(ch), n) << U(ch);
    }
    EXPECT_EQ(spread.outside, 2);
    EXPECT_EQ(spread.lo, 1);
    EXPECT_EQ(spread.hi, 24);
}

TEST(KangxiTraditionalList, LayoutAndFigures)
{
    const std::string_view text = tables().kangxiTraditional;
    EXPECT_TRUE(text.starts_with(G("√轩|軒|10|√泽|澤|17|√荣|榮|14|")));
    EXPECT_TRUE(text.ends_with(G("√鹦|鸚|28|")));
    const auto entries = parseTicked(text, 3);
    ASSERT_EQ(entries.size(), 915u);

    std::set<std::string> keys;
    FigureSpread spread;
    for (const auto& e : entries) {
        const std::string& ch = e[0];
        ASSERT_EQ(ch.size(), 2u) << U(ch);
        EXPECT_TRUE(keys.insert(ch).second) << "twice: " << U(ch);
        EXPECT_EQ(findAligned(tables().kangxiList, G("√") + ch + "|"), kNotFound)
            << "also in the list: " << U(ch);
        EXPECT_NE(e[1], ch) << U(ch);
        // The traditional field is what the mapping gives for the character.
        EXPECT_EQ(traditionalForm(ch), e[1]) << U(ch);
        ASSERT_TRUE(isDigits(e[2])) << U(ch);
        const int n = std::stoi(e[2]);
        spread.add(ch, n);
        EXPECT_EQ(kangxiStrokes(ch), n) << U(ch);
    }
    EXPECT_EQ(spread.outside, 1);
    EXPECT_EQ(spread.lo, 4);
    EXPECT_EQ(spread.hi, 28);
    EXPECT_FALSE(keys.contains(G("澤")));
}

TEST(KangxiStrokeGrid, LayoutAndFigures)
{
    const std::string_view text = tables().kangxiGrid;
    ASSERT_EQ(text.size(), 3549u * 5 - 1);
    EXPECT_TRUE(text.starts_with(G("啊16 阿13 埃10 挨11 哎 8 哎11 唉10 哀9  ")));
    EXPECT_TRUE(text.ends_with(G("颃13 炜13")));

    std::map<std::string, std::vector<int>> counts;
    bool padBefore = false, padAfter = false;
    int lo = 99, hi = 0;
    for (std::size_t at = 0; at < text.size(); at += 5) {
        const std::string ch(text.substr(at, 2));
        ASSERT_TRUE(inGb2312(ch)) << "record " << at / 5;
        const std::string field(text.substr(at + 2, 2));
        if (at + 4 < text.size()) {
            EXPECT_EQ(text[at + 4], ' ') << U(ch);
        }
        int n = 0;
        if (isDigits(field)) {
            n = std::stoi(field);
            EXPECT_GE(n, 10) << U(ch);
        } else if (field[0] == ' ' && isDigits(field.substr(1))) {
            n = field[1] - '0';
            padBefore = true;
        } else if (field[1] == ' ' && isDigits(field.substr(0, 1))) {
            n = field[0] - '0';
            padAfter = true;
        } else {
            ADD_FAILURE() << "bad count field after " << U(ch);
        }
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        counts[ch].push_back(n);
    }
    EXPECT_TRUE(padBefore && padAfter);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 27);
    EXPECT_EQ(counts.size(), 3539u);

    std::set<std::string> doubled;
    for (const auto& [ch, ns] : counts) {
        if (ns.size() > 1) doubled.insert(U(ch));
        EXPECT_LE(ns.size(), 2u) << U(ch);
        // Where another table answers first it holds the same count as the first record.
        EXPECT_EQ(kangxiStrokes(ch), ns.front()) << U(ch);
    }
    EXPECT_EQ(doubled, (std::set<std::string>{"哎", "冲", "储", "传", "从", "达", "奋", "侯", "受", "岳"}));
    EXPECT_EQ(counts[G("哎")], (std::vector<int>{8, 11}));
}

TEST(SectionTexts, LayoutAndFigures)
{
    const std::string_view elementText = tables().elementSections;
    const std::string_view strokeText = tables().strokeSections;
    EXPECT_TRUE(elementText.starts_with(G("{1}\r\n“土”：一乙\r\n{2}\r\n“金”：匕刀人入厶\r\n“水”：勹卜乜")));
    EXPECT_TRUE(strokeText.starts_with(G("{1}\r\n：一乙\r\n{2}\r\n：匕刀人入厶\r\n")));
    EXPECT_FALSE(elementText.ends_with("\r\n"));

    // The two copies differ only in their labels.
    std::string reduced(elementText);
    for (const char* el : {"金", "木", "水", "火", "土"}) {
        reduced = replaceAllAligned(reduced, G(std::string("“") + el + "”："), G("："));
    }
    EXPECT_TRUE(reduced == strokeText);

    const Sections s = parseSections(elementText, true);
    std::vector<int> expectedHeaders;
    for (int n = 1; n <= 30; ++n)
        expectedHeaders.push_back(n);
    EXPECT_EQ(s.headers, expectedHeaders);
    EXPECT_EQ(s.asciiSpaces, 25);
    EXPECT_GT(s.sharedLines, 0);
    ASSERT_EQ(s.places.size(), 7190u);

    const std::vector<std::string> order = {G("金"), G("木"), G("水"), G("火"), G("土")};
    std::map<std::string, int> sizes;
    std::map<std::string, std::vector<const Place*>> byChar;
    for (std::size_t i = 0; i < s.places.size(); ++i) {
        const Place& p = s.places[i];
        ASSERT_NE(std::find(order.begin(), order.end(), p.element), order.end()) << U(p.element);
        ++sizes[U(p.element)];
        byChar[p.ch].push_back(&p);
        if (i > 0 && s.places[i - 1].section == p.section) {
            const auto prev = std::find(order.begin(), order.end(), s.places[i - 1].element);
            EXPECT_LE(prev, std::find(order.begin(), order.end(), p.element)) << "group order at " << U(p.ch);
        }
    }
    EXPECT_EQ(sizes, (std::map<std::string, int>{
                         {"金", 1534}, {"木", 1852}, {"水", 1608}, {"火", 1394}, {"土", 802}}));
    EXPECT_EQ(byChar.size(), 7159u);
    int repeated = 0, outside = 0;
    for (const auto& [ch, where] : byChar) {
        if (where.size() > 1) ++repeated;
        if (!inGb2312(ch)) ++outside;
    }
    EXPECT_EQ(repeated, 30);
    EXPECT_EQ(outside, 485);

    struct Expect {
        const char* ch;
        std::vector<std::pair<int, const char*>> places;
    };
    const Expect expected[] = {
        {"金", {{8, "金"}}},
        {"木", {{4, "木"}}},
        {"水", {{4, "水"}}},
        {"火", {{4, "火"}}},
        {"土", {{3, "土"}}},
        {"未", {{5, "木"}}},
        {"厄", {{4, "土"}, {11, "火"}}},
        {"垚", {{9, "土"}}},
    };
    for (const auto& e : expected) {
        const auto& where = byChar[G(e.ch)];
        ASSERT_EQ(where.size(), e.places.size()) << e.ch;
        for (std::size_t i = 0; i < where.size(); ++i) {
            EXPECT_EQ(where[i]->section, e.places[i].first) << e.ch;
            EXPECT_GBK_EQ(where[i]->element, e.places[i].second) << e.ch;
        }
    }

    // 踸 directly before 褫 in one group of the sixteen-stroke section.
    const auto before =
        std::find_if(s.places.begin(), s.places.end(), [](const Place& p) { return p.ch == G("踸"); });
    ASSERT_NE(before, s.places.end());
    ASSERT_NE(before + 1, s.places.end());
    EXPECT_GBK_EQ((before + 1)->ch, "褫");
    EXPECT_EQ(before->section, 16);
    EXPECT_EQ((before + 1)->section, 16);
    EXPECT_EQ(before->element, (before + 1)->element);
    EXPECT_NE(findAligned(elementText, G("踸褫")), kNotFound);

    // A character's section is its Kangxi count and its group is its class, by first place.
    for (const auto& [ch, where] : byChar) {
        EXPECT_EQ(kangxiStrokes(ch), where.front()->section) << U(ch);
        EXPECT_EQ(fiveElementOf(ch), where.front()->element) << U(ch);
    }
}

TEST(CharTables, CoverageOfGb2312)
{
    std::map<std::string, int> sources;
    int classed = 0;
    for (const std::string& ch : allGb2312()) {
        const std::string source = kangxiSource(ch);
        ++sources[source];
        if (source == "none") {
            EXPECT_EQ(kangxiStrokes(ch), 0) << U(ch);
        } else {
            EXPECT_GT(kangxiStrokes(ch), 0) << U(ch);
        }
        if (fiveElementOf(ch) != G("未")) ++classed;
        EXPECT_FALSE(pinyinOf(ch).empty()) << U(ch);
    }
    EXPECT_EQ(sources,
              (std::map<std::string, int>{
                  {"list", 1810}, {"traditional", 914}, {"grid", 1229}, {"sections", 2727}, {"none", 83}}));
    EXPECT_EQ(classed, 6674);
}

TEST(CharTables, WorkedRows)
{
    struct Row {
        const char* ch;
        int simplified; // -2: not checked
        int kangxi;     // -1: not checked
        const char* source;
        const char* element;
        const char* pinyin;
        const char* traditional;
    };
    const Row rows[] = {
        {"苏", 7, 22, "grid", "木", "su", "蘇"},
        {"州", 6, 6, "list", "金", "zhou", "州"},
        {"限", 8, 14, "list", "金", nullptr, nullptr},
        {"澜", 15, 21, "traditional", "水", "lan", "瀾"},
        {"钟", 9, 17, "traditional", "金", nullptr, "鍾"},
        {"鹭", 18, 23, "grid", "火", "lu", "鷺"},
        {"垚", -1, 9, "sections", "土", "", nullptr},
        {"厄", -2, 4, "sections", "土", nullptr, nullptr},
        {"褫", -2, 16, "sections", nullptr, nullptr, nullptr},
        {"啊", -2, 16, nullptr, nullptr, nullptr, nullptr},
        {"哎", -2, 8, "grid", nullptr, nullptr, nullptr},
        {"龘", -2, 0, "none", "未", nullptr, nullptr},
        {"澤", -2, -1, "sections", nullptr, nullptr, nullptr},
        {"未", -2, -1, nullptr, "木", nullptr, nullptr},
        {"金", -2, -1, nullptr, "金", nullptr, nullptr},
        {"中", -2, -1, nullptr, nullptr, "zhong", nullptr},
        {"行", -2, -1, nullptr, nullptr, "xing", nullptr},
        {"长", -2, -1, nullptr, nullptr, "chang", nullptr},
        {"略", -2, -1, nullptr, nullptr, "lue", nullptr},
        {"绿", -2, -1, nullptr, nullptr, "lv", nullptr},
    };
    for (const Row& r : rows) {
        const std::string ch = G(r.ch);
        CharAttributes a;
        lookupCharAttributes(ch, kFieldAll, a);
        if (r.simplified != -2) {
            EXPECT_EQ(a.simplifiedStrokes, r.simplified) << r.ch;
        }
        if (r.kangxi != -1) {
            EXPECT_EQ(a.kangxiStrokes, r.kangxi) << r.ch;
        }
        if (r.source) {
            EXPECT_EQ(kangxiSource(ch), r.source) << r.ch;
        }
        if (r.element) {
            EXPECT_GBK_EQ(a.element, r.element) << r.ch;
        }
        if (r.pinyin) {
            EXPECT_EQ(a.pinyin, r.pinyin) << r.ch;
        }
        if (r.traditional) {
            EXPECT_GBK_EQ(a.traditional, r.traditional) << r.ch;
        }
    }
}

TEST(PinyinTable, OneReadingPerOrdinal)
{
    const std::vector<std::string> lines = splitAligned(tables().pinyin, "\n");
    ASSERT_EQ(lines.size(), 6768u);
    for (int o = 0; o < 6768; ++o) {
        const std::string& py = lines[static_cast<std::size_t>(o)];
        const bool assigned = assignedOrdinal(o);
        EXPECT_EQ(py.empty(), !assigned) << o;
        EXPECT_TRUE(std::all_of(py.begin(), py.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << py;
        // v stands for ü only where u would read differently.
        if (py.find('v') != std::string::npos) {
            EXPECT_TRUE(py == "lv" || py == "nv") << py;
        }
    }
}

TEST(TraditionalMap, SortedDistinctPairs)
{
    const std::string_view map = tables().traditionalMap;
    ASSERT_EQ(map.size() % 4, 0u);
    ASSERT_GT(map.size(), 0u);
    for (std::size_t at = 0; at < map.size(); at += 4) {
        const std::string_view simp = map.substr(at, 2), trad = map.substr(at + 2, 2);
        EXPECT_TRUE(isLeadByte(static_cast<unsigned char>(simp[0])) &&
                    isLeadByte(static_cast<unsigned char>(trad[0])));
        EXPECT_NE(simp, trad) << U(simp);
        if (at > 0) {
            EXPECT_LT(map.substr(at - 4, 2), simp) << "out of order at " << U(simp);
        }
    }
    const std::pair<const char*, const char*> cases[] = {
        {"钟", "鍾"}, {"钟表", "鐘表"}, {"苏州", "蘇州"}, {"澜", "瀾"},
        {"轩", "軒"}, {"a苏", "a蘇"},   {"州", "州"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_GBK_EQ(traditionalForm(G(in)), out) << in;
}

// Counts where the dictionary index alone gives a wrong figure: residuals
// below both printed counts (radical in full form), known slips of the index,
// and a form the index lacks (叄). Name study counts them as below.
TEST(CharTables, NameStudyCounts)
{
    // Printed count over the index's residual; slips of the index (old forms
    // 幷 and 幵 counted, 馬 short of a stroke); no residual for the form 叄,
    // whose stand-in 叁 must not answer; then counts right before that stay.
    const std::pair<const char*, int> counts[] = {
        {"斌", 12}, {"紫", 12}, {"露", 21}, {"政", 9},  {"整", 16}, {"雌", 14}, {"兴", 16}, {"璐", 18},
        {"樨", 16}, {"柴", 10}, {"疵", 11}, {"毒", 9},  {"岿", 21}, {"虏", 13}, {"涩", 18}, {"啸", 16},
        {"些", 8},  {"卸", 9},  {"衅", 26}, {"锈", 21}, {"绣", 19}, {"嘘", 15}, {"御", 12}, {"狱", 15},
        {"凿", 28}, {"致", 10}, {"嘴", 16}, {"毓", 14}, {"墀", 15}, {"璺", 20}, {"赀", 13}, {"砦", 11},
        {"眦", 11}, {"鹉", 19}, {"箫", 19}, {"訾", 13}, {"髭", 16}, {"滕", 16}, {"迸", 13}, {"饼", 15},
        {"妍", 7},  {"笄", 10}, {"岍", 7},  {"趼", 11}, {"犸", 14}, {"叁", 11}, {"萧", 18}, {"鹭", 23},
        {"苏", 22}, {"澜", 21}};
    for (const auto& [ch, n] : counts)
        EXPECT_EQ(kangxiStrokes(G(ch)), n) << ch;
}

// Five counts checked against the dictionary's own radical and the strokes
// of the rest, with 水 4, 辵 7, 网 6 and 肉 6 in full form: 潞 and 邃 took a
// residual the index gets wrong (路 is 13, as in 璐 and 露; 穴 5 + 㒸 9 = 14);
// 罔 (网 6 + 3), 胬 (肉 6 + 奴 5) and 沓 (水 4 + 曰 4) already stood right and
// must stay so. The sectioned texts must hold the same counts.
TEST(CharTables, KangxiCountsOfTheDictionaryForms)
{
    const std::pair<const char*, int> counts[] = {{"潞", 17}, {"邃", 21}, {"罔", 9}, {"胬", 11}, {"沓", 8}};
    for (const auto& [ch, n] : counts) {
        EXPECT_EQ(kangxiStrokes(G(ch)), n) << ch;
        // The section a character stands in first is its Kangxi count too.
        const std::string text(tables().strokeSections);
        const std::size_t at = findAligned(text, G(ch));
        ASSERT_NE(at, kNotFound) << ch;
        const std::size_t open = text.rfind('{', at);
        ASSERT_NE(open, std::string::npos);
        EXPECT_EQ(std::stoi(text.substr(open + 1)), n) << ch;
    }
}

TEST(CharTables, NumeralsCountByValue)
{
    const char* numerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    for (int value = 1; value <= 10; ++value)
        EXPECT_EQ(kangxiStrokes(G(numerals[value - 1])), value) << numerals[value - 1];
}
