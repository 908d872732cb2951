#include "assess/evaluation.h"
#include "assess/html.h"
#include "assess/resources.h"
#include "assess_test_support.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"
#include "rating/rating.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::assess;
using corvanta::test::G;

namespace {

std::size_t count(std::string_view text, std::string_view needle)
{
    std::size_t n = 0;
    for (std::size_t at = findAligned(text, needle); at != kNotFound; at = findAligned(text, needle, at + 1))
        ++n;
    return n;
}

// The interpretation sentence of a stored block, as it sits in its cell.
std::string sentenceOf(int n)
{
    const std::string block = numberExplanationBlock(n);
    const std::string open = "<font color=\"#ff0000\">";
    const std::size_t from = block.find(open) + open.size();
    return block.substr(from, block.find("</font>", from) - from);
}

} // namespace

TEST(Evaluation, StripsAsciiNoiseButKeepsFullWidthAndTrailBytes)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {G("苏 州"), G("苏州")},
        {"ABC123", ""},
        {"a?b!c.d(e)f[g]h{i}j;k:l,m<n>o|p\\q/r-s+t=u vWXYZ", ""},
        {G("ＡＢＣ１"), G("ＡＢＣ１")},
        {G("澜-鹭(Ltd.)"), G("澜鹭")},
        // GBK characters whose second byte is an ASCII letter or bracket stay whole.
        {"\x81\x61\x81\x5B" + G("公司"), "\x81\x61\x81\x5B" + G("公司")},
        {"&@#*_", "&@#*_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::Gbk{stripNameText(c.in)}, test::Gbk{c.out}) << test::U(c.in);
}

TEST(Evaluation, FoldsFourTimes)
{
    const std::pair<int, int> cases[] = {{0, 0},    {1, 1},   {23, 23},  {81, 81},  {82, 2},
                                         {161, 81}, {162, 2}, {401, 81}, {402, 82}, {481, 161}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(foldStrokeSum(in), out) << in;
}

TEST(Evaluation, ExplanationTextHoldsEightyOneBlocksMatchingTheLuckTable)
{
    const std::string_view text = resources::numberExplanationText();
    EXPECT_EQ(text.size(), 52872u);
    std::size_t at = 0;
    for (int n = 1; n <= 81; ++n) {
        const std::string start = G("【") + std::to_string(n) + G("】");
        ASSERT_EQ(findAligned(text, start, at), at) << "block " << n << " out of order";
        at = findAligned(text, G("【结束】"), at) + G("【结束】").size();
        const std::string block = numberExplanationBlock(n);
        EXPECT_NE(findAligned(block, G("（") + luckClass(n) + G("）</font>")), kNotFound) << n;
        EXPECT_EQ(count(block, G("显示公司名称")), 1u) << n;
        EXPECT_EQ(count(block, G("主体名称：")), 1u) << n;
    }
    EXPECT_EQ(at, text.size());
    EXPECT_EQ(test::Gbk{sentenceOf(1)}, test::Gbk{G("最吉之数，还本归元，能得繁荣，发达成功。　　（吉）")});
    EXPECT_EQ(test::Gbk{sentenceOf(26)},
              test::Gbk{G("波澜起伏，千变万化，凌驾万难，必可成功。　　（半吉）")});
}

TEST(Evaluation, FortuneLinesAppearOnlyForTheirNumbersInOrder)
{
    const std::string leader = G("+首领运"), wealth = G("+富贵运"), arts = G("+艺能运");
    struct Case {
        int n;
        std::vector<std::string> lines;
    };
    const Case cases[] = {{1, {}},
                          {3, {leader}},
                          {15, {wealth}},
                          {14, {arts}},
                          {16, {leader, wealth}},
                          {29, {leader, wealth, arts}},
                          {33, {wealth, arts}},
                          {81, {}}};
    for (const Case& c : cases) {
        const std::string block = numberExplanationBlock(c.n);
        EXPECT_EQ(findAligned(block, G("寓含运势：")) != kNotFound, !c.lines.empty()) << c.n;
        std::size_t last = 0;
        std::size_t found = 0;
        for (const std::string& line : {leader, wealth, arts})
            found += findAligned(block, line) != kNotFound;
        EXPECT_EQ(found, c.lines.size()) << c.n;
        for (const std::string& line : c.lines) {
            const std::size_t at = findAligned(block, line);
            ASSERT_NE(at, kNotFound) << c.n;
            EXPECT_GT(at, last) << c.n;
            last = at;
        }
    }
}

TEST(Evaluation, CompanyReportJudgesBodyThenWholeName)
{
    test::KangxiPins pins("甲-10/乙-13/丙-25/丁-50/");
    const std::string page = evaluateName(true, G("丙"), G("甲乙"), G("丁"));
    // B = 23 (block 23, score 100); T = 25 + 23 + 50 = 98, folded to 18.
    const std::size_t body =
        findAligned(page, G("<font color=\"#0000ff\" style=\"font-size: 16px\">甲乙</font></b> （23）"));
    const std::size_t bodyScore = findAligned(page, G("<font size=\"6\">100</font>"));
    const std::size_t whole = findAligned(page, G("整体名称：</td>"));
    const std::size_t wholeName = findAligned(page, G(">丙甲乙丁</font></b> （98）"));
    ASSERT_NE(body, kNotFound);
    ASSERT_NE(whole, kNotFound);
    ASSERT_NE(wholeName, kNotFound);
    EXPECT_LT(body, bodyScore);
    EXPECT_LT(bodyScore, whole);
    EXPECT_NE(findAligned(page, sentenceOf(23)), kNotFound);
    EXPECT_NE(findAligned(page, sentenceOf(18)), kNotFound);
    EXPECT_EQ(count(page, G("评分：")), 2u);
    EXPECT_EQ(count(page, G("主体名称：")), 1u);
    EXPECT_EQ(count(page, G("说明：公司名称测算法")), 1u);
    EXPECT_TRUE(page.starts_with("<html>\r\n\r\n<head>"));
    EXPECT_TRUE(page.ends_with("</body>\r\n\r\n</html>"));
    EXPECT_NE(findAligned(page, G("<title>公司评分</title>")), kNotFound);
    EXPECT_EQ(findAligned(page, G("替换")), kNotFound);
    EXPECT_EQ(findAligned(page, G("分数")), kNotFound);
}

TEST(Evaluation, ACompanyReportEndsWithTheRuleCheckAndItsDisclaimer)
{
    const std::string bad = evaluateName(true, G("苏州"), G("中华"), G("科技有限公司"));
    const std::size_t table = findAligned(bad, G("名称登记规则检查"));
    ASSERT_NE(table, kNotFound);
    EXPECT_LT(findAligned(bad, G("整体名称：")), table);
    EXPECT_NE(findAligned(bad, G("第十二条第二款</td><td nowrap><font color=\"#cc0000\">可能无法通过")), kNotFound);
    EXPECT_EQ(count(bad, G("不构成法律意见")), 1u);
    const std::string good = evaluateName(true, G("苏州"), G("澜鹭"), G("软件有限公司"));
    EXPECT_EQ(findAligned(good, G(">可能无法通过</font>")), kNotFound);
    EXPECT_EQ(count(good, G(">通过</font>")), 18u);
    EXPECT_EQ(findAligned(evaluateName(false, "", G("中华"), ""), G("名称登记规则检查")), kNotFound);
}

TEST(Evaluation, GeneralModeJudgesTheBodyAlone)
{
    test::KangxiPins pins("甲-10/乙-13/丙-25/");
    const std::string page = evaluateName(false, G("丙"), G("甲乙"), G("丙"));
    EXPECT_EQ(count(page, G("评分：")), 1u);
    EXPECT_EQ(findAligned(page, G("整体名称：")), kNotFound);
    EXPECT_NE(findAligned(page, G("（23）")), kNotFound);
}

TEST(Evaluation, HugeServerCorrectionsAreCappedBeforeTheyAreSummed)
{
    // Each of these would overflow an int once two of them are added.
    test::KangxiPins pins("甲-99999999999/乙-2147483647/丙-25/");
    EXPECT_EQ(kangxiSum(G("甲乙")), 2 * 9999);
    const EvaluationSums sums = evaluationSums(G("丙"), G("甲乙"), G("丙"));
    EXPECT_EQ(sums.body, 2 * 9999);
    EXPECT_EQ(sums.total, 2 * 9999 + 25 + 25);
    EXPECT_EQ(sums.totalFolded, foldStrokeSum(2 * 9999 + 50));
    EXPECT_EQ(count(evaluateName(true, G("丙"), G("甲乙"), G("丙")), G("评分：")), 2u);
}

TEST(Evaluation, FoldedSumsChooseBlockAndScore)
{
    test::KangxiPins pins("壹-81/贰-82/叁-161/肆-401/伍-402/");
    struct Case {
        const char* body;
        int sum;
        int folded;
        int score;
    };
    const Case cases[] = {{"壹", 81, 81, 100},
                          {"贰", 82, 2, 98},
                          {"叁", 161, 81, 100},
                          {"肆", 401, 81, 100},
                          {"伍", 402, 82, 98}};
    for (const Case& c : cases) {
        const EvaluationSums sums = evaluationSums("", G(c.body), "");
        EXPECT_EQ(sums.body, c.sum) << c.body;
        EXPECT_EQ(sums.bodyFolded, c.folded) << c.body;
        const std::string page = evaluateName(false, "", G(c.body), "");
        EXPECT_NE(findAligned(page, G("（") + std::to_string(c.sum) + G("）")), kNotFound) << c.body;
        EXPECT_NE(findAligned(page, "<font size=\"6\">" + std::to_string(c.score) + "</font>"), kNotFound)
            << c.body;
        if (c.folded <= 81) {
            EXPECT_NE(findAligned(page, sentenceOf(c.folded)), kNotFound) << c.body;
        }
    }
}

TEST(Evaluation, NumbersWithoutABlockGetAnExplanationOfTheirOwn)
{
    test::KangxiPins pins("伍-402/");
    // Full-width letters are not stripped and have no Kangxi count: the sum is 0.
    const std::string zero = evaluateName(false, "", G("ＡＢ"), "");
    EXPECT_NE(findAligned(zero, G(">ＡＢ</font></b> （0）")), kNotFound);
    EXPECT_NE(findAligned(zero, G("没有可查到康熙笔画的字")), kNotFound);
    EXPECT_NE(findAligned(zero, "<font size=\"6\">0</font>"), kNotFound);

    const std::string big = evaluateName(false, "", G("伍"), "");
    EXPECT_NE(findAligned(big, G("笔画数折算后为82，超出八十一数的范围")), kNotFound);
}

TEST(Evaluation, EmptyBodyAfterStrippingGivesAnEmptyPage)
{
    EXPECT_EQ(evaluateName(false, "", "ABC123", ""), "");
    EXPECT_EQ(evaluateName(true, G("苏州"), " - ", G("软件有限公司")), "");
}

TEST(Evaluation, NamesAreEscapedAndNeverReadAsPlaceholders)
{
    test::KangxiPins pins("甲-10/");
    const std::string page = evaluateName(true, G("显示笔画数"), G("甲&\"'"), G("替换"));
    EXPECT_NE(findAligned(page, G(">甲&amp;&quot;&#39;</font></b> （10）")), kNotFound);
    EXPECT_NE(findAligned(page, G(">显示笔画数甲&amp;&quot;&#39;替换</font></b>")), kNotFound);
}

TEST(Evaluation, ReportFileHoldsThePageBytes)
{
    test::ScratchDir dir;
    test::KangxiPins pins("甲-10/");
    const std::string page = evaluateName(false, "", G("甲"), "");
    const auto file = writeReport(dir.path(), page);
    EXPECT_EQ(file, dir.path() / "temp.htm");
    EXPECT_EQ(dir.read("temp.htm"), page);
    writeReport(dir.path(), "");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

// Needs the character tables.
TEST(Evaluation, SumsFollowTheKangxiTable)
{
    const std::pair<const char*, int> strokes[] = {{"苏", 22}, {"州", 6}, {"澜", 21}, {"鹭", 23}};
    for (const auto& [ch, n] : strokes)
        EXPECT_EQ(kangxiStrokes(G(ch)), n) << ch;
    const EvaluationSums sums = evaluationSums(G("苏州"), G("澜鹭"), G("软件有限公司"));
    EXPECT_EQ(sums.prefix, 28);
    EXPECT_EQ(sums.body, 44);
    EXPECT_EQ(sums.bodyFolded, 44);
    EXPECT_EQ(sums.suffix, kangxiSum(G("软件有限公司")));
    EXPECT_GT(sums.suffix, 0);
    EXPECT_EQ(sums.total, 28 + 44 + sums.suffix);
    EXPECT_EQ(sums.totalFolded, foldStrokeSum(sums.total));
}

TEST(Evaluation, ReportRatesTheBodyWithReasonsAndTheTakenMark)
{
    const std::string taken = evaluateName(true, G("苏州"), G("华美"), G("软件有限公司"));
    const rating::Rating r = rating::rate(G("华美"));
    EXPECT_NE(findAligned(taken, G("推荐度：") + std::to_string(r.score) + " / 100"), kNotFound);
    EXPECT_NE(findAligned(taken, G("已有同名")), kNotFound);
    for (const auto& reason : r.reasons)
        EXPECT_NE(findAligned(taken, htmlEscape(reason)), kNotFound) << test::U(reason);
    // The general mode rates the body too; an unregistered body has no mark.
    const std::string fresh = evaluateName(false, "", G("逸汉亿"), "");
    EXPECT_NE(findAligned(fresh, G("推荐度：")), kNotFound);
    EXPECT_EQ(findAligned(fresh, G("已有同名：")), kNotFound);
    EXPECT_EQ(count(fresh, G("已有同名")), 1u); // only in the explanation line
}
