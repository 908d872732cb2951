// The lookup rules on small fixture tables: the scans define the answers,
// and the index must give the same ones.
#include "charbase/char_index.h"
#include "charbase/lookup.h"
#include "fixture_tables.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

using namespace corvanta;
using corvanta::test::G;
using corvanta::test::U;

namespace {

const test::FixtureTables& fixture()
{
    static const test::FixtureTables tables;
    return tables;
}

const CharIndex& fixtureIndex()
{
    static const CharIndex index(fixture().tables());
    return index;
}

} // namespace

TEST(LookupRules, KangxiSourcesAnswerInTheirOrder)
{
    struct Case {
        const char* override;
        const char* ch;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {"", "州", 6, "stroke list beats the grid"},
        {"", "金", 8, "stroke list"},
        {"", "澜", 21, "traditional list gives the count of the traditional form, beats the grid"},
        {"", "泽", 17, "traditional list"},
        {"", "澤", 16, "a traditional form is no key of the traditional list: falls through to the grid"},
        {"", "苏", 22, "grid"},
        {"", "哎", 8, "first grid record counts"},
        {"", "厄", 4, "section of the first place"},
        {"", "垚", 9, "section text knows characters outside GB2312"},
        {"", "褫", 16, "the '{' trail byte of the character before does not start a header"},
        {"", "灰", 0, "its bytes inside 一乙 are no aligned match"},
        {"", "龘", 0, "no source"},
        {"", "", 0, "empty text"},
        {"", "苏州", 22, "only the first character counts"},
        {"州-7/", "州", 7, "override first"},
        {"苏-3/州-7/", "州", 7, "override entry not first"},
        {"州- 12/", "州", 12, "white space before the number"},
        {"州-x/", "州", 0, "a piece without a digit reads as 0"},
        {"州-8", "州", 8, "last entry without its slash"},
        {"苏-3/", "州", 6, "override without the character"},
        {"州-99999999999999/", "州", 9999, "overlong numbers are capped"},
        {"州-10000/", "州", 9999, "counts above the cap are capped"},
        {"州-9999/", "州", 9999, "the cap itself is kept"},
    };
    for (const auto& c : cases) {
        const int scanned = scan::kangxiStrokes(fixture().tables(), G(c.override), G(c.ch));
        EXPECT_EQ(scanned, c.expected) << c.ch << " with [" << c.override << "]: " << c.why;
        EXPECT_EQ(fixtureIndex().kangxiStrokes(G(c.override), G(c.ch)), scanned) << c.ch << ": " << c.why;
    }
}

TEST(LookupRules, ElementIsTheGroupOfTheFirstPlace)
{
    const std::pair<const char*, const char*> cases[] = {
        {"金", "金"},                                             // the class character itself, directly
        {"土", "土"}, {"州", "未"},                               // not in these sections
        {"未", "木"},                                             // the character, not the class value
        {"厄", "土"},                                             // first place {4}, not {11}
        {"褫", "水"}, {"垚", "土"}, {"一", "土"}, {"灰", "未"},   // only across two characters
        {"龘", "未"}, {"", "未"},   {"a", "未"},  {"厄苏", "土"}, // first character
    };
    for (const auto& [ch, element] : cases) {
        EXPECT_GBK_EQ(scan::fiveElementOf(fixture().tables(), G(ch)), element) << ch;
        EXPECT_GBK_EQ(fixtureIndex().fiveElementOf(G(ch)), element) << ch;
    }
}

TEST(LookupRules, SimplifiedStrokesAndPinyinLookAtTheFirstTwoBytes)
{
    struct Case {
        std::string text;
        int strokes;
        const char* pinyin;
    };
    const Case cases[] = {
        {G("啊"), 10, "a"},  {G("啊阿"), 10, "a"}, {G("阿"), 7, "a"}, {G("埃"), 0, "ai"},
        {"a", -1, ""},       {"", -1, ""},         {G("垚"), -1, ""}, {G("a啊"), -1, ""},
        {"\xD7\xFA", 0, ""}, {"\xD7\xFE", 0, ""},  {"\xB0", -1, ""},  {G("龘"), -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scan::simplifiedStrokes(fixture().tables(), c.text), c.strokes) << U(c.text);
        EXPECT_EQ(fixtureIndex().simplifiedStrokes(c.text), c.strokes) << U(c.text);
        EXPECT_EQ(scan::pinyinOf(fixture().tables(), c.text), c.pinyin) << U(c.text);
        EXPECT_EQ(fixtureIndex().pinyinOf(c.text), c.pinyin) << U(c.text);
    }
}

TEST(LookupRules, TraditionalFormMapsTheWholeText)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {G("钟"), G("鍾")},           // the fixed exception
        {G("钟表"), G("鐘錶")},       // the mapping of the whole text
        {G("苏州a钟"), G("蘇州a鐘")}, // ASCII stays, characters after it too
        {G("垚"), G("垚")},
        {"", ""},
        {G("苏") + "\xB1", G("蘇") + "\xB1"}, // a lone lead byte at the end stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::Gbk{scan::traditionalForm(fixture().tables(), c.text)}, test::Gbk{c.expected})
            << U(c.text);
        EXPECT_EQ(test::Gbk{fixtureIndex().traditionalForm(c.text)}, test::Gbk{c.expected}) << U(c.text);
    }
}

TEST(LookupRules, IndexAnswersLikeTheScanForEveryCode)
{
    const CharTables& t = fixture().tables();
    const CharIndex& index = fixtureIndex();
    const std::string override = G("州-7/苏-3/");
    for (int code = 0; code < 65536; ++code) {
        const std::string ch{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        ASSERT_EQ(index.kangxiStrokes({}, ch), scan::kangxiStrokes(t, {}, ch)) << std::hex << code;
        ASSERT_EQ(index.kangxiStrokes(override, ch), scan::kangxiStrokes(t, override, ch))
            << std::hex << code;
        ASSERT_EQ(index.fiveElementOf(ch), scan::fiveElementOf(t, ch)) << std::hex << code;
        ASSERT_EQ(index.simplifiedStrokes(ch), scan::simplifiedStrokes(t, ch)) << std::hex << code;
        ASSERT_EQ(index.pinyinOf(ch), scan::pinyinOf(t, ch)) << std::hex << code;
        ASSERT_EQ(index.traditionalForm(ch), scan::traditionalForm(t, ch)) << std::hex << code;
    }
    for (int b = 0; b < 256; ++b) {
        const std::string ch(1, static_cast<char>(b));
        ASSERT_EQ(index.kangxiStrokes({}, ch), scan::kangxiStrokes(t, {}, ch)) << b;
        ASSERT_EQ(index.fiveElementOf(ch), scan::fiveElementOf(t, ch)) << b;
    }
}
