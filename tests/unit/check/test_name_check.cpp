// Verdicts written by hand from the articles of the 2020 enterprise-name rules:
// each row is one name and the verdict one rule must give it.
#include "check/name_check.h"
#include "check/sounds_like.h"
#include "check/word_lists.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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
    {"苏州", "華瑞", kCo, "standard-chars", F}, // traditional: the simplified form exists
    {"苏州", "龍騰", kCo, "standard-chars", F},
    {"苏州", "璟瑞", kCo, "standard-chars", P}, // lead byte 0xAD, yet a standard character
    {"苏州", "玥珺", kCo, "standard-chars", P},
    {"苏州", "喆昇", kCo, "standard-chars", P}, // outside GB2312, inside the standard table
    {"苏州", "犇垚", kCo, "standard-chars", P},
    {"苏州", "澜囍", kCo, "standard-chars", W}, // a Chinese character outside the table, no simplified form
    {"苏州", "澜鹭", "投资合伙企业（有限合伙）", "standard-chars", P},
    // art. 8: two or more characters.
    {"苏州", "澜", kCo, "body-length", F},
    {"苏州", "澜鹭", kCo, "body-length", P},
    {"苏州", "澜鹭美达", kCo, "body-length", P},
    {"苏州", "", kCo, "body-length", F},
    // art. 8(2): no division name or industry term as the body.
    {"江苏", "苏州", kCo, "body-not-place", F},
    {"江苏", "广西", kCo, "body-not-place", F},
    {"江苏", "昆山", kCo, "body-not-place", F}, // a county inside the prefix's province
    {"广东", "昆山", kCo, "body-not-place", W}, // a county elsewhere
    {"上海", "浦东", kCo, "body-not-place", F}, // 浦东新区 by its short form
    {"北京", "海淀", kCo, "body-not-place", F},
    {"苏州", "朝阳", kCo, "body-not-place", W}, // another meaning: warned, not failed
    {"苏州", "阿里", kCo, "body-not-place", W},
    {"苏州", "太平", kCo, "body-not-place", W},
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
    {"深圳前海", "澜鹭", kCo, "prefix-division", P}, // a zone after its city
    {"苏州前海", "澜鹭", kCo, "prefix-division", F}, // not this city's zone
    {"重庆两江新区", "澜鹭", kCo, "prefix-division", P},
    {"华东", "澜鹭", kCo, "prefix-division", F},
    {"无锡姑苏区", "澜鹭", kCo, "prefix-division", F},
    {"", "澜鹭", kCo, "prefix-division", W},
    // art. 12: 中国, 中华, 中央, 全国, 国家.
    {"苏州", "中华", "科技有限公司", "national-words", F},
    {"中国", "澜鹭", kCo, "national-words", F},
    {"苏州", "国家", kCo, "national-words", F},
    {"苏州", "澜鹭", "中国风餐饮有限公司", "national-words", W},
    {"苏州", "中坚", kCo, "national-words", P},
    {"晋中", "国泰", kCo, "national-words", P}, // "中国" only across the prefix and body
    {"汉中", "华美", kCo, "national-words", P},
    {"苏州", "华中国际", kCo, "national-words", P},
    // Inside a longer trade name the word may or may not qualify anything: the
    // registrar's call, so a warning; a trade name that is only the word fails.
    {"苏州", "中国红", kCo, "national-words", W},
    {"苏州", "健康中国", kCo, "national-words", W},
    {"苏州", "全国通", kCo, "national-words", W},
    {"苏州中国", "澜鹭", kCo, "national-words", F},                // never in the division part
    {"苏州", "澜鹭", "科技（中国）有限公司", "national-words", P}, // the foreign investor's mark
    // art. 11(3) to 11(8) and famous marks.
    {"苏州", "公安", kCo, "state-names", F},
    {"苏州", "人大", kCo, "state-names", F},
    {"苏州", "美达", kCo, "state-names", P},
    {"苏州", "美国", kCo, "foreign-names", F},
    {"苏州", "欧盟", kCo, "foreign-names", F},
    {"苏州", "欧华", kCo, "foreign-names", P},
    {"苏州", "美利坚", kCo, "foreign-names", F},
    {"苏州", "巴基斯坦", kCo, "foreign-names", F},
    {"苏州", "隆泰国际", kCo, "foreign-names", P},
    {"苏州", "邦德国际", kCo, "foreign-names", P},
    {"苏州", "宁美国度", kCo, "foreign-names", P},
    {"苏州", "明日方舟", kCo, "foreign-names", P},
    {"苏州", "盛世贸易", kCo, "foreign-names", P},
    {"苏州", "德国啤酒", kCo, "foreign-names", F},
    {"苏州", "冰岛", kCo, "foreign-names", W},   // also a Pu'er tea village
    {"苏州", "国瑞税务", kCo, "state-names", W}, // an industry word, not an organ
    {"苏州", "老部长", kCo, "state-names", W},   // a generic title
    {"苏州", "交通部", kCo, "state-names", F},
    {"苏州", "老庄家", kCo, "harmful-content", W}, // 老庄|家 as well as 老|庄家
    {"苏州", "情趣人生", kCo, "harmful-content", W},
    {"苏州", "一夜情", kCo, "harmful-content", F},
    {"苏州", "土包子", kCo, "discrimination", P}, // mocking, not ethnic: the next rule's
    {"苏州", "土包子", kCo, "public-order", W},
    {"苏州", "警察", kCo, "state-names", F},
    {"苏州", "山海关", kCo, "state-names", P},
    {"苏州", "西部长青", kCo, "state-names", P},
    {"苏州", "毛泽东", kCo, "public-figures", F},
    {"苏州", "蛮子", kCo, "discrimination", F},
    {"苏州", "红色情怀", kCo, "harmful-content", P},
    {"苏州", "宏达博彩", kCo, "harmful-content", F},
    {"苏州", "春梦", kCo, "harmful-content", F},
    {"苏州", "神算", kCo, "harmful-content", F},
    {"苏州", "宏达", kCo, "harmful-content", P},
    {"苏州", "黑鬼", kCo, "discrimination", F},
    // Slurs on grounds the discrimination article does not list fail under public order.
    {"苏州", "东北佬", kCo, "insults", F},
    {"苏州", "东北佬", kCo, "discrimination", P},
    {"苏州", "瞎子", kCo, "insults", F},
    {"苏州", "瞎子", kCo, "discrimination", P},
    {"苏州", "黑鬼", kCo, "insults", P},
    {"苏州", "九泉", kCo, "public-order", W},
    {"苏州", "锦绣取巧", kCo, "public-order", W},
    {"苏州", "锦绣", kCo, "public-order", P},
    {"苏州", "美达银行", kCo, "misleading", W},
    {"苏州", "澜鹭", "证券有限公司", "misleading", W},
    {"苏州", "澜鹭", kCo, "misleading", P},
    {"苏州", "铁通格力", kCo, "famous-brand", W},
    {"苏州", "海信", kCo, "famous-brand", W},
    {"苏州", "海鹭", kCo, "famous-brand", P},
    {"苏州", "格兰仕", kCo, "famous-brand", W},
    {"苏州", "恒大", kCo, "famous-brand", W},
    {"苏州", "华伟", kCo, "near-brand", W}, // sounds like 华为
    {"苏州", "华为", kCo, "near-brand", P}, // the brand itself is the other rule's
    {"苏州", "澜鹭", kCo, "near-brand", P},
    // art. 14: 集团 only for a controlling company.
    {"苏州", "澜鹭", "科技集团有限公司", "group-word", W},
    {"苏州", "澜鹭", "科技集团有限公司", "misleading", P},
    {"苏州", "澜鹭", kCo, "group-word", P},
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
        if (r.rule == c.rule) return r.verdict;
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
    ASSERT_EQ(rows.size(), 17u);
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
    const auto it =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.rule == "national-words"; });
    ASSERT_NE(it, rows.end());
    EXPECT_GBK_EQ(it->article, "第十二条第二款");
    EXPECT_NE(U(it->detail).find("“中华”"), std::string::npos) << U(it->detail);
}

TEST(NameCheck, ATraditionalFormNamesItsSimplifiedForm)
{
    const auto rows = checkName(G("苏州"), G("龍騰"), G(kCo));
    EXPECT_NE(U(rows.front().detail).find("“龙”"), std::string::npos) << U(rows.front().detail);
}

TEST(NameCheck, NamesWrittenFromTheArticlesAreFlagged)
{
    // One or more bodies per article and list; each must warn or fail somewhere.
    const char* bodies[] = {"龍騰",   "澜",     "上海",   "科技",     "浦东",   "警察",   "武警", "检察院",
                            "解放军", "共青团", "美利坚", "巴基斯坦", "联合国", "北约",   "博彩", "算命",
                            "蛮子",   "支那",   "毛泽东", "汪精卫",   "九泉",   "银行",   "中华", "国家",
                            "格兰仕", "恒大",   "华伟",   "杜子腾",   "吴德",   "沈京病", "范统", "杨伟",
                            "秦寿生", "法轮",   "倭寇",   "世卫组织"};
    for (const char* body : bodies) {
        const auto hint = hintFor(G("苏州"), G(body), G(kCo));
        EXPECT_FALSE(hint.mark.empty()) << body;
    }
}

TEST(NameCheck, ANearBrandSaysWhetherItsTonesMatch)
{
    // 华伟 against 华为: the same syllables, another tone on the second.
    const auto rows = checkName(G("苏州"), G("华伟"), G(kCo));
    const auto it =
        std::find_if(rows.begin(), rows.end(), [](const RuleResult& r) { return r.rule == "near-brand"; });
    ASSERT_NE(it, rows.end());
    EXPECT_NE(U(it->detail).find("相近（声调不同）"), std::string::npos) << U(it->detail);
    const auto same = nearFamousBrand(G("百式")); // 百事, tones and all
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(same->sameTones);
}

TEST(NameCheck, TheRealNamesOfTheReviewPassEveryRule)
{
    const char* names[] = {"隆泰国际", "邦德国际", "宁美国度", "明日方舟", "盛世贸易",
                           "红色情怀", "西部长青", "华中国际", "璟瑞",     "国泰"};
    for (const char* body : names)
        for (const auto& r : checkName(G("晋中"), G(body), G(kCo)))
            EXPECT_NE(r.verdict, Verdict::Fail) << body << " " << r.rule << " " << U(r.detail);
}

TEST(NameCheck, EveryCitedArticleExistsInTheTextItCites)
{
    // The rows of a name that trips many rules, read against the articles'
    // numbers as the regulation has them (2020: 第五条 to 第十四条).
    std::vector<RuleResult> rows = checkName(G(""), G("中华"), G("科技集团"));
    for (const char* body :
         {"龍騰", "澜", "美国", "警察", "毛泽东", "蛮子", "九泉", "博彩", "银行", "华伟", "格力"})
        for (auto& r : checkName(G("苏州"), G(body), G("科技（中国）有限公司")))
            rows.push_back(std::move(r));
    const char* known[] = {"第五条",
                           "第六条、第七条",
                           "第七条",
                           "第八条第一款",
                           "第八条第二款",
                           "第十条",
                           "第十一条第（三）项",
                           "第十一条第（四）项",
                           "第十一条第（五）项",
                           "第十一条第（六）项",
                           "第十一条第（七）项",
                           "第十一条第（八）项",
                           "第十二条",
                           "第十二条第一款",
                           "第十二条第二款",
                           "第十二条第三款",
                           "第十四条",
                           "商标法第十三条、第五十八条；反不正当竞争法第六条",
                           "商标法第五十八条；反不正当竞争法第六条"};
    for (const auto& r : rows) {
        bool found = false;
        for (const char* k : known)
            found = found || U(r.article) == k;
        EXPECT_TRUE(found) << r.rule << " cites " << U(r.article);
    }
}

TEST(NameCheck, TheHintMarksFailuresAboveWarningsAndListsEveryReason)
{
    EXPECT_GBK_EQ(hintFor(G("苏州"), G("澜鹭"), G(kCo)).mark, "");
    EXPECT_GBK_EQ(hintFor(G("苏州"), G("九泉"), G(kCo)).mark, "注意");
    const auto bad = hintFor(G("苏州"), G("宏达博彩"), G(kCo));
    EXPECT_GBK_EQ(bad.mark, "不合规");
    EXPECT_NE(U(bad.reasons).find("第十一条第（五）项"), std::string::npos) << U(bad.reasons);
    // The failure comes first and a warning last: the mark is the worst row, not the last one.
    EXPECT_GBK_EQ(hintFor(G("苏州"), G("宏达博彩"), G("")).mark, "不合规");
    EXPECT_GBK_EQ(hintFor(G("苏州"), G("澜"), G("")).mark, "不合规");
}

struct Alike {
    const char* body;
    const char* soundsLike; // empty: no warning
    bool sameTones;
};

TEST(SoundsLike, WordSizedPartsAreHeardAsANativeSpeakerHearsThem)
{
    const Alike cases[] = {
        {"杜子腾", "肚子疼", true},                              // the whole body
        {"吴德", "无德", true},     {"沈京病", "神经病", false}, // other tones, strongly offensive: 近音
        {"早谢", "早泄", true},     {"蛋疼", "蛋疼", true},      // the word itself
        {"紫砂", "", false},                                     // a common word with other tones
        {"盛世百年", "", false},                                 // 世百 straddles 盛世|百年
        {"花季女孩", "", false},    {"宏泰建材", "", false},     {"私人空间", "", false},
        {"秦寿生", "禽兽", true}, // two single characters inside: heard, the word is strongly offensive
        {"欧诗莉", "", false},    // ... but not for a mild one (失利)
        {"狮子", "", false},      // a common word commoner than the word it rhymes with (虱子)
        {"铃木之星", "", false},  // a famous brand is heard as the brand (陵墓)
        {"澜鹭", "", false},        {"美达", "", false},
    };
    for (const auto& c : cases) {
        const auto found = soundsLike(G(c.body));
        if (!*c.soundsLike) {
            EXPECT_TRUE(found.empty())
                << c.body << " sounds like " << (found.empty() ? "" : U(found[0].word));
            continue;
        }
        ASSERT_FALSE(found.empty()) << c.body;
        EXPECT_GBK_EQ(found[0].word, c.soundsLike) << c.body;
        EXPECT_EQ(found[0].sameTones, c.sameTones) << c.body;
    }
    EXPECT_FALSE(isClean(G("苏州"), G("杜子腾"), G(kCo)));
    EXPECT_NE(U(homophoneRow(G("沈京病")).detail).find("近音"), std::string::npos);
}

TEST(SoundsLike, AThreeCharacterRunInsideAFourCharacterBodyIsHeard)
{
    // 沈|京|病 are single characters: the run reads as one made-up word.
    const auto found = soundsLike(G("沈京病鹭"));
    ASSERT_FALSE(found.empty());
    EXPECT_GBK_EQ(found[0].part, "沈京病");
}

TEST(SoundsLike, TheLexiconIsLargeEnoughToHearMoreThanOneExample)
{
    std::set<std::string> words;
    for (const char* stem : {"sound_alikes", "sound_alikes_strong"})
        for (const auto& w : wordList(stem).words)
            words.insert(w.word);
    EXPECT_GE(words.size(), 2000u);
}

TEST(SoundsLike, ReadingsCarryTheirTone)
{
    EXPECT_EQ(readingWithTone(G("杜")), "du4");
    EXPECT_EQ(readingWithTone(G("腾")), "teng2");
    // Standard characters outside GB2312 are heard too.
    EXPECT_EQ(readingWithTone(G("喆")), "zhe2");
    EXPECT_EQ(readingWithTone(G("犇")), "ben1");
    EXPECT_EQ(readingWithTone(G("垚")), "yao2");
}

TEST(SoundsLike, BrokenGbkGivesNoWarningRatherThanAMisreadOne)
{
    EXPECT_TRUE(soundsLike(std::string("\x80\xB6\xC5", 3)).empty());
}

} // namespace
} // namespace corvanta::check
