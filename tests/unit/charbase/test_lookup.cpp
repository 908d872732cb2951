// The lookups on the embedded character tables: the telling values.
#include "charbase/lookup.h"
#include "charbase/tables.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

using namespace corvanta;
using corvanta::test::G;
using corvanta::test::U;

namespace {

class Lookup : public ::testing::Test {
protected:
    void SetUp() override { setKangxiOverride({}); }
    void TearDown() override { setKangxiOverride({}); }
};

} // namespace

TEST_F(Lookup, SimplifiedStrokes)
{
    const std::pair<std::string, int> cases[] = {
        {"a", -1},     {"", -1},      {G("垚"), -1},  {G("啊阿"), 10}, {G("啊"), 10},   {G("阿"), 7},
        {G("一"), 1},  {G("鑫"), 24}, {G("淼"), 12},  {G("齄"), 23},   {G("苏"), 7},    {G("州"), 6},
        {G("澜"), 15}, {G("鹭"), 18}, {G("a啊"), -1}, {"\xD7\xFA", 0}, {"\xD7\xFE", 0}, {"\xD7\xF9", 10},
    };
    for (const auto& [text, strokes] : cases)
        EXPECT_EQ(simplifiedStrokes(text), strokes) << U(text);
}

TEST_F(Lookup, KangxiStrokes)
{
    const std::pair<const char*, int> cases[] = {
        {"州", 6},  {"限", 14},             // stroke list
        {"澜", 21}, {"钟", 17},             // traditional list, count of the traditional form
        {"苏", 22}, {"鹭", 23}, {"哎", 8},  // grid, first record
        {"厄", 4},  {"垚", 9},  {"褫", 16}, // section of the first place
        {"龘", 0},  {"", 0},    {"苏州", 22},
    };
    for (const auto& [ch, strokes] : cases)
        EXPECT_EQ(kangxiStrokes(G(ch)), strokes) << ch;

    setKangxiOverride(G("州-7/"));
    EXPECT_EQ(kangxiStrokes(G("州")), 7);
    EXPECT_EQ(kangxiStrokes(G("苏")), 22);
    setKangxiOverride({});
    EXPECT_EQ(kangxiStrokes(G("州")), 6);
}

TEST_F(Lookup, TraditionalFormIsNoKeyOfTheTraditionalList)
{
    // "澤" stands in the list only as the form of "泽": it takes its count
    // from the later sources, as if the list did not exist.
    CharTables withoutList = embeddedTables();
    withoutList.kangxiTraditional = {};
    const std::string ze = G("澤");
    ASSERT_NE(scan::kangxiStrokes(withoutList, {}, ze), 0);
    EXPECT_EQ(kangxiStrokes(ze), scan::kangxiStrokes(withoutList, {}, ze));
    EXPECT_EQ(kangxiStrokes(G("泽")), 17);
}

TEST_F(Lookup, FiveElementClasses)
{
    const std::pair<const char*, const char*> cases[] = {
        {"金", "金"}, {"木", "木"}, {"土", "土"}, {"州", "金"}, {"限", "金"},
        {"钟", "金"}, {"苏", "木"}, {"未", "木"}, {"澜", "水"}, {"鹭", "火"},
        {"厄", "土"}, {"垚", "土"}, {"龘", "未"}, {"", "未"},   {"a", "未"},
    };
    for (const auto& [ch, element] : cases)
        EXPECT_GBK_EQ(fiveElementOf(G(ch)), element) << ch;
}

TEST_F(Lookup, PinyinAndTraditionalForm)
{
    const std::pair<const char*, const char*> pinyin[] = {
        {"中", "zhong"},   {"行", "xing"}, {"长", "chang"}, {"略", "lue"}, {"女", "nv"},
        {"中国", "zhong"}, {"垚", ""},     {"a", ""},       {"", ""},
    };
    for (const auto& [ch, reading] : pinyin)
        EXPECT_EQ(pinyinOf(G(ch)), reading) << ch;

    const std::pair<const char*, const char*> traditional[] = {
        {"钟", "鍾"}, {"苏州", "蘇州"}, {"澜", "瀾"}, {"鹭", "鷺"}, {"垚", "垚"}, {"a苏", "a蘇"},
    };
    for (const auto& [text, form] : traditional)
        EXPECT_GBK_EQ(traditionalForm(G(text)), form) << text;
}

TEST_F(Lookup, CombinedLookupWritesOnlyTheWantedFields)
{
    CharAttributes all;
    EXPECT_TRUE(lookupCharAttributes(G("澜"), kFieldAll, all));
    EXPECT_EQ(all.simplifiedStrokes, 15);
    EXPECT_EQ(all.kangxiStrokes, 21);
    EXPECT_EQ(all.pinyin, "lan");
    EXPECT_GBK_EQ(all.element, "水");
    EXPECT_GBK_EQ(all.traditional, "瀾");

    CharAttributes some{99, 98, "keep", "keep", "keep"};
    EXPECT_TRUE(lookupCharAttributes(G("澜"), kFieldKangxi | kFieldElement, some));
    EXPECT_EQ(some.simplifiedStrokes, 99);
    EXPECT_EQ(some.kangxiStrokes, 21);
    EXPECT_EQ(some.pinyin, "keep");
    EXPECT_GBK_EQ(some.element, "水");
    EXPECT_EQ(some.traditional, "keep");
}

TEST_F(Lookup, CoverageOfTheGb2312Block)
{
    // 83 characters no Kangxi source knows, 89 without a class.
    int noKangxi = 0;
    int noElement = 0;
    const std::string unknown = G("未");
    for (int ordinal = 0; ordinal < kGb2312Size; ++ordinal) {
        const std::string ch = gb2312Char(ordinal);
        if (simplifiedStrokes(ch) == 0) continue; // unassigned
        if (kangxiStrokes(ch) == 0) ++noKangxi;
        if (fiveElementOf(ch) == unknown) ++noElement;
    }
    EXPECT_EQ(noKangxi, 83);
    EXPECT_EQ(noElement, 89);
}

TEST_F(Lookup, AsciiLedUnitIsSearchedWhole)
{
    // A name cut out of step ("1号") hands the lookups a unit whose first byte
    // is a digit; the tables' own digits and marks must not answer for it.
    for (const char* lead : {"1", "2", "6", "a", "{", "|", "-"}) {
        const std::string unit = std::string(lead) + G("号").substr(0, 1);
        EXPECT_EQ(kangxiStrokes(unit), 0) << lead;
        EXPECT_GBK_EQ(fiveElementOf(unit), "未") << lead;
        EXPECT_EQ(simplifiedStrokes(unit), -1) << lead;
        EXPECT_EQ(pinyinOf(unit), "") << lead;
    }
    // Under an override holding the digit as a key the whole unit still misses.
    setKangxiOverride("1-5/");
    EXPECT_EQ(kangxiStrokes("1" + G("号").substr(0, 1)), 0);
    EXPECT_EQ(kangxiStrokes("1"), 5);
}
