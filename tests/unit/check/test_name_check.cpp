// Verdicts written by hand from the articles of the 2020 enterprise-name rules:
// each row is one name and the verdict one rule must give it.
#include "check/name_check.h"
#include "check/sounds_like.h"
#include "check/word_lists.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

namespace corvanta::check {
namespace {

using test::G;
using test::U;

struct Case {
    const char* prefix;
    const char* body;
    const char* suffix;
    const char* rule;
    Verdict expected;
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.prefix << "|" << c.body << "|" << c.suffix << " " << c.rule;
}

constexpr const char* kCo = "软件有限公司";
constexpr auto P = Verdict::Pass;
constexpr auto W = Verdict::Warn;
constexpr auto F = Verdict::Fail;

const Case kCases[] = {
    // art. 5: standard characters; a GBK character outside the common set warns.
    {"苏州", "澜鹭", kCo, "standard-chars", P},
    {"苏州", "澜A", kCo, "standard-chars", F},
    {"苏州", "澜1", kCo, "standard-chars", F},
    {"苏州", "澜★", kCo, "standard-chars", F},
    {"苏州", "華瑞", kCo, "standard-chars", W},
    {"苏州", "澜鹭", "投资合伙企业（有限合伙）", "standard-chars", P},
    // art. 8: two or more characters.
    {"苏州", "澜", kCo, "body-length", F},
    {"苏州", "澜鹭", kCo, "body-length", P},
    {"苏州", "澜鹭美达", kCo, "body-length", P},
    {"苏州", "", kCo, "body-length", F},
    // art. 8(2): no division name or industry term as the body.
    {"江苏", "苏州", kCo, "body-not-place", F},
    {"江苏", "广西", kCo, "body-not-place", F},
    {"江苏", "昆山", kCo, "body-not-place", W},
    {"江苏", "昆山美", kCo, "body-not-place", P},
    {"苏州", "科技", kCo, "body-not-place", F},
    {"苏州", "科技美", kCo, "body-not-place", P},
    // art. 7: county level or above; a city district only after its city.
    {"苏州", "澜鹭", kCo, "prefix-division", P},
    {"苏州市", "澜鹭", kCo, "prefix-division", P},
    {"江苏省苏州市", "澜鹭", kCo, "prefix-division", P},
    {"昆山", "澜鹭", kCo, "prefix-division", P},
    {"姑苏区", "澜鹭", kCo, "prefix-division", F},
    {"苏州姑苏区", "澜鹭", kCo, "prefix-division", P},
    {"北京朝阳区", "澜鹭", kCo, "prefix-division", P},
    {"朝阳区", "澜鹭", kCo, "prefix-division", F},
    {"苏州工业园区", "澜鹭", kCo, "prefix-division", P},
    {"华东", "澜鹭", kCo, "prefix-division", F},
    {"无锡姑苏区", "澜鹭", kCo, "prefix-division", F},
    {"", "澜鹭", kCo, "prefix-division", W},
    // art. 12: 中国, 中华, 中央, 全国, 国家.
    {"苏州", "中华", "科技有限公司", "national-words", F},
    {"中国", "澜鹭", kCo, "national-words", F},
    {"苏州", "国家", kCo, "national-words", F},
    {"苏州", "澜鹭", "中国风餐饮有限公司", "national-words", W},
    {"苏州", "中坚", kCo, "national-words", P},
    // art. 11(3) to 11(8) and famous marks.
    {"苏州", "公安", kCo, "state-names", F},
    {"苏州", "人大", kCo, "state-names", F},
    {"苏州", "美达", kCo, "state-names", P},
    {"苏州", "美国", kCo, "foreign-names", F},
    {"苏州", "欧盟", kCo, "foreign-names", F},
    {"苏州", "欧华", kCo, "foreign-names", P},
    {"苏州", "宏达博彩", kCo, "harmful-content", F},
    {"苏州", "春梦", kCo, "harmful-content", F},
    {"苏州", "神算", kCo, "harmful-content", F},
    {"苏州", "宏达", kCo, "harmful-content", P},
    {"苏州", "黑鬼", kCo, "discrimination", F},
    {"苏州", "九泉", kCo, "public-order", W},
    {"苏州", "锦绣取巧", kCo, "public-order", W},
    {"苏州", "锦绣", kCo, "public-order", P},
    {"苏州", "美达银行", kCo, "misleading", W},
    {"苏州", "澜鹭", "证券有限公司", "misleading", W},
    {"苏州", "澜鹭", kCo, "misleading", P},
    {"苏州", "铁通格力", kCo, "famous-brand", W},
    {"苏州", "海信", kCo, "famous-brand", W},
    {"苏州", "海鹭", kCo, "famous-brand", P},
    // art. 10: the organisation form ends the suffix.
    {"苏州", "澜鹭", kCo, "organisation-form", P},
    {"苏州", "澜鹭", "软件股份有限公司", "organisation-form", P},
    {"苏州", "澜鹭", "投资合伙企业（有限合伙）", "organisation-form", P},
    {"苏州", "澜鹭", "餐饮店", "organisation-form", P},
    {"苏州", "澜鹭", "软件", "organisation-form", F},
    {"苏州", "澜鹭", "", "organisation-form", W},
};

Verdict verdictOf(const Case& c)
{
    for (const auto& r : checkName(G(c.prefix), G(c.body), G(c.suffix)))
        if (r.rule == c.rule)
            return r.verdict;
    ADD_FAILURE() << "no rule " << c.rule;
    return Verdict::Pass;
}

TEST(NameCheck, EachRuleGivesTheVerdictWorkedOutFromItsArticle)
{
    for (const auto& c : kCases)
        EXPECT_EQ(verdictOf(c), c.expected) << c;
}

TEST(NameCheck, AGoodNamePassesEveryRuleAndCitesEachArticle)
{
    const auto rows = checkName(G("苏州"), G("澜鹭"), G(kCo));
    ASSERT_EQ(rows.size(), 13u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.verdict, Verdict::Pass) << r.rule << " " << U(r.detail);
        EXPECT_FALSE(r.article.empty()) << r.rule;
        EXPECT_FALSE(r.detail.empty()) << r.rule;
    }
    EXPECT_TRUE(isClean(G("苏州"), G("澜鹭"), G(kCo)));
}

TEST(NameCheck, AFailureNamesTheWordAndTheArticle)
{
    const auto rows = checkName(G("苏州"), G("中华"), G("科技有限公司"));
    const auto it = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.rule == "national-words"; });
    ASSERT_NE(it, rows.end());
    EXPECT_GBK_EQ(it->article, "第十二条");
    EXPECT_NE(U(it->detail).find("“中华”"), std::string::npos) << U(it->detail);
}

TEST(NameCheck, TheHintMarksFailuresAboveWarningsAndListsEveryReason)
{
    EXPECT_GBK_EQ(hintFor(G("苏州"), G("澜鹭"), G(kCo)).mark, "");
    EXPECT_GBK_EQ(hintFor(G("苏州"), G("九泉"), G(kCo)).mark, "注意");
    const auto bad = hintFor(G("苏州"), G("宏达博彩"), G(kCo));
    EXPECT_GBK_EQ(bad.mark, "不合规");
    EXPECT_NE(U(bad.reasons).find("第十一条第（五）项"), std::string::npos) << U(bad.reasons);
}

struct Alike {
    const char* body;
    const char* soundsLike; // empty: no warning
    bool sameTones;
};

TEST(SoundsLike, WholeBodiesAndAdjacentPairsAreHeardAgainstTheList)
{
    const Alike cases[] = {
        {"杜子腾", "肚子疼", true},  // the whole body
        {"美思旺", "死亡", false},   // two adjacent characters, other tones
        {"宏白驰", "白痴", false},
        {"早谢", "早泄", true},
        {"澜鹭", "", false},
        {"美达", "", false},
        {"蛋疼", "蛋疼", true},      // the word itself
    };
    for (const auto& c : cases) {
        const auto found = soundsLike(G(c.body));
        if (!*c.soundsLike) {
            EXPECT_TRUE(found.empty()) << c.body << " sounds like " << (found.empty() ? "" : U(found[0].word));
            continue;
        }
        ASSERT_FALSE(found.empty()) << c.body;
        EXPECT_GBK_EQ(found[0].word, c.soundsLike) << c.body;
        EXPECT_EQ(found[0].sameTones, c.sameTones) << c.body;
    }
    EXPECT_FALSE(isClean(G("苏州"), G("杜子腾"), G(kCo)));
}

TEST(SoundsLike, ReadingsCarryTheirTone)
{
    EXPECT_EQ(readingWithTone(G("杜")), "du4");
    EXPECT_EQ(readingWithTone(G("腾")), "teng2");
}

TEST(SoundsLike, BrokenGbkGivesNoWarningRatherThanAMisreadOne)
{
    EXPECT_TRUE(soundsLike(std::string("\x80\xB6\xC5", 3)).empty());
}

} // namespace
} // namespace corvanta::check
