// The segmenter cuts as jieba's maximum-probability path does, and a listed
// word is only heard where a reader hears it.
#include "check/characters.h"
#include "check/name_check.h"
#include "check/segmenter.h"
#include "check/word_lists.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

namespace corvanta::check {
namespace {

using test::G;
using test::U;

std::string joined(std::string_view gbk)
{
    std::string out;
    for (const auto w : segment(gbk))
        out += (out.empty() ? "" : "|") + U(std::string(w));
    return out;
}

TEST(Segmenter, CutsAlongTheMostProbablePath)
{
    // Results of jieba's cut without HMM on the same dictionary.
    EXPECT_EQ(joined(G("隆泰国际")), "隆|泰|国际");
    EXPECT_EQ(joined(G("宁美国度")), "宁|美国|度"); // the list rule then hears 宁美|国度 too
    EXPECT_EQ(joined(G("盛世贸易")), "盛世|贸易");
    EXPECT_EQ(joined(G("西部长青")), "西部|长青");
    EXPECT_EQ(joined(G("科技有限公司")), "科技|有限公司");
    EXPECT_EQ(joined(G("")), "");
}

TEST(Segmenter, AStrayByteIsAWordOfItsOwnAndNeverShiftsTheCharacters)
{
    const std::string text = G("国") + "A" + G("泰");
    const auto words = segment(text);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], "A");
    EXPECT_EQ(std::string(words[2]), G("泰"));
}

TEST(Segmenter, ListMatchingStepsOverWholeCharacters)
{
    // The GBK bytes of "澳洲" lie at offset 1 of "鞍闹蕖", across three
    // character boundaries: a byte-wise search would find them.
    const std::string body = G("鞍闹蕖");
    ASSERT_NE(body.find(G("澳洲")), std::string::npos);
    EXPECT_EQ(wordList("countries").findIn(body), nullptr);
    EXPECT_NE(wordList("countries").findIn(G("鞍澳洲")), nullptr);
    for (const auto& r : checkName(G("苏州"), body, G("软件有限公司")))
        if (r.rule == "foreign-names") {
            EXPECT_EQ(r.verdict, Verdict::Pass) << U(r.detail);
        }
}

TEST(Characters, AreClassifiedByWhatTheyAreNotByTheirBytes)
{
    std::string simplified;
    EXPECT_EQ(classifyCharacter(G("璟")), CharKind::Standard); // lead byte 0xAD
    EXPECT_EQ(classifyCharacter(G("喆")), CharKind::Standard); // outside GB2312
    EXPECT_EQ(classifyCharacter(G("騰"), &simplified), CharKind::Traditional);
    EXPECT_EQ(U(simplified), "腾");
    EXPECT_EQ(classifyCharacter(G("囍")), CharKind::OtherHan);
    EXPECT_EQ(classifyCharacter(G("★")), CharKind::Symbol); // lead byte 0xA1
    EXPECT_EQ(classifyCharacter(G("Ａ")), CharKind::Symbol);
    EXPECT_EQ(classifyCharacter("A"), CharKind::Symbol);
}

} // namespace
} // namespace corvanta::check
