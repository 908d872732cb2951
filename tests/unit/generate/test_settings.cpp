#include "generate/settings.h"
#include "helpers.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvanta;
using namespace corvanta::generate;
using corvanta::test::G;

TEST(StripList, HoldsTheFiftySixListedCharactersInOrder)
{
    EXPECT_EQ(stripList().size(), 56u);
    EXPECT_EQ(stripList().substr(0, 12), "0123456789ab");
    EXPECT_EQ(stripList().substr(36), "?!.()[]{};:,<>|\\/-+=");
}

TEST(LeadCharPool, HoldsNinetyTwoDistinctCharacters)
{
    const auto units = splitChars(leadCharPool());
    EXPECT_EQ(units.size(), 92u);
    EXPECT_EQ(std::set<std::string>(units.begin(), units.end()).size(), 92u);
    EXPECT_GBK_EQ(units.front(), "梦");
    EXPECT_GBK_EQ(units.back(), "铁");
}

TEST(CheckAffixes, AsksWithTheNoteInListOrderAndCleansOnYes)
{
    HeadlessMainView view;
    view.boxes[Box::RegionPrefix] = "Su" + G("苏州") + "1";
    view.boxes[Box::IndustrySuffix] = G("软件(有限)公司");
    checkAffixes(view);
    ASSERT_EQ(view.questions.size(), 2u);
    EXPECT_GBK_EQ(view.questions[0], "'地区前缀'内含非中文字符'1su',是否清除?");
    EXPECT_GBK_EQ(view.questions[1], "'行业后缀'内含非中文字符'()',是否清除?");
    EXPECT_GBK_EQ(view.boxes[Box::RegionPrefix], "苏州");
    EXPECT_GBK_EQ(view.boxes[Box::IndustrySuffix], "软件有限公司");
    EXPECT_EQ(view.focused, Box::Restricted1);
}

TEST(CheckAffixes, NoKeepsTheTextAndCleanAffixesAskNothing)
{
    HeadlessMainView view;
    view.boxes[Box::RegionPrefix] = "@" + G("苏州") + "x";
    view.boxes[Box::IndustrySuffix] = G("软件有限公司");
    view.answer = [](const std::string&) { return false; };
    checkAffixes(view);
    ASSERT_EQ(view.questions.size(), 1u); // the suffix has nothing to ask about
    EXPECT_EQ(view.boxes[Box::RegionPrefix], "@" + G("苏州") + "x");
}

TEST(CleanRestrictedChars, RemovesBlanksAndListedCharactersSilently)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string trailIsLetter = "\x81\x61"; // a GBK character whose second byte is 'a'
    const Case cases[] = {
        {"A" + G("水") + " ", G("水")},
        {G("　水　"), G("水")},
        {"@#_~" + G("水"), "@#_~" + G("水")}, // marks outside the list stay
        {G("，水"), G("，水")},               // Chinese punctuation stays
        {trailIsLetter + "b", trailIsLetter}, // never cut a character in half
        {"", ""},
    };
    for (const auto& c : cases) {
        HeadlessMainView view;
        view.boxes[Box::Restricted3] = c.in;
        cleanRestrictedChars(view);
        EXPECT_EQ(view.boxes[Box::Restricted3], c.out) << test::U(c.in);
        EXPECT_TRUE(view.questions.empty());
    }
}

TEST(AffixAttributes, SumsTheLookupsCharacterByCharacter)
{
    EXPECT_EQ(affixAttributes(""), AffixAttributes{});
    const std::string prefix = G("苏州");
    const AffixAttributes a = affixAttributes(prefix);
    EXPECT_EQ(a.simplifiedTotal, 7 + 6);
    EXPECT_EQ(a.kangxiTotal, 22 + 6);
    EXPECT_GBK_EQ(a.traditionalText, "蘇州");

    // A leading ASCII mark shifts the cut: "@" + half of 苏 is one unit, and
    // a unit outside the tables adds -1.
    // The units are "@" + CB, D5 D6 (罩, 13 strokes, Kangxi 14); DD is left over.
    const AffixAttributes shifted = affixAttributes("@" + prefix);
    EXPECT_EQ(shifted.simplifiedTotal, -1 + 13);
    EXPECT_EQ(shifted.kangxiTotal, 0 + 14);
}

TEST(AffixAttributes, HugeServerCorrectionsDoNotOverflowTheKangxiTotal)
{
    setKangxiOverride(G("苏-99999999999/州-2147483647/"));
    const int total = affixAttributes(G("苏州")).kangxiTotal;
    setKangxiOverride({});
    EXPECT_EQ(total, 2 * 9999);
}

TEST(SplitUnits, KeepOrderAndDuplicatesAndDropTheOddTail)
{
    EXPECT_EQ(splitChars(G("美美达") + "x"), (std::vector<std::string>{G("美"), G("美"), G("达")}));
    EXPECT_EQ(splitWords(G("美达美达易")), (std::vector<std::string>{G("美达"), G("美达")}));
    EXPECT_TRUE(splitWords(G("美")).empty());
}
