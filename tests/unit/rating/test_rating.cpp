// The rating against the trainer's own scores, its edges, the taken mark
// and the reasons.
#include "rating/rating.h"
#include "support/gbk_test.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace corvanta::rating {
namespace {

using test::G;
using test::U;

// tools/gen_rating.py writes the logit of sample bodies (held-out and
// training names, generator output, a few hand-picked ones); the program's
// figures must give the same score, or the shipped weights mean nothing.
TEST(Rating, AgreesWithTheTrainerOnItsSampleBodies)
{
    std::ifstream in(CORVANTA_FIXTURES_DIR "/rating/parity.tsv", std::ios::binary);
    ASSERT_TRUE(in) << "parity.tsv missing";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        const std::string body = line.substr(0, tab);
        const double z = std::stod(line.substr(tab + 1));
        const int expected = static_cast<int>(std::lround(100.0 / (1.0 + std::exp(-z))));
        EXPECT_EQ(rating(body), expected) << U(body);
        EXPECT_EQ(rate(body).score, expected) << U(body);
        ++rows;
    }
    EXPECT_GT(rows, 200);
}

TEST(Rating, TextThatIsNoBodyRatesZeroWithAReason)
{
    for (const std::string& text : {std::string(), G("美"), std::string("ab"), std::string("abc"),
                                    G("美") + "a", G("一二三四五六七八九十一二三四五六七")}) {
        EXPECT_EQ(rating(text), 0) << U(text);
        EXPECT_FALSE(rate(text).reasons.empty()) << U(text);
    }
    // Bytes that are no GBK pair still rate, within bounds.
    const int odd = rating(std::string("\x80\x80\xff\xff", 4));
    EXPECT_GE(odd, 0);
    EXPECT_LE(odd, 100);
}

TEST(Rating, TheTakenMarkNamesExactRegisteredNamesOnly)
{
    // Both from the registered short names; the third is their glue.
    EXPECT_TRUE(isTaken(G("阿巴町")));
    EXPECT_TRUE(rate(G("阿宝")).taken);
    EXPECT_FALSE(isTaken(G("阿巴町阿宝")));
    EXPECT_FALSE(isTaken(G("阿巴")));
    EXPECT_FALSE(isTaken(""));
    EXPECT_EQ(U(takenMark()), "已有同名");
    Rating r{50, {G("甲"), G("乙")}, true};
    EXPECT_EQ(U(reasonsText(r, G("；"))), "已有同名；甲；乙");
    r.taken = false;
    EXPECT_EQ(U(reasonsText(r, G("；"))), "甲；乙");
}

TEST(Rating, ATakenNameIsNeverSaidToJoinCharactersNoNameJoins)
{
    // 阿宝 is registered and the only name with its pair: its own counts
    // leave it out, which must not read as "never used together".
    const Rating r = rate(G("阿宝"));
    ASSERT_TRUE(r.taken);
    for (const auto& reason : r.reasons)
        EXPECT_EQ(U(reason).find("从未连用"), std::string::npos) << U(reason);
}

TEST(Rating, ReasonsNameWhatTheScoreSaw)
{
    struct Case {
        const char* body;
        const char* reason;
    };
    const Case cases[] = {
        {"桌子", "“桌子”是普通名词"},
        {"华美", "两字均为常见字号用字"},
        {"华美", "“华美”常见于真实字号"},
        {"未来希望", "由“未来”“希望”两个词拼成"},
        {"欧美好", "读来像日常词语“美好”前加一字"},
        {"清华美", "读来像日常词语“清华”后加一字"},
        {"智富达", "“智”领起“富达”，读来像词组"},
    };
    for (const auto& c : cases) {
        const auto r = rate(G(c.body));
        bool found = false;
        std::string all;
        for (const auto& reason : r.reasons) {
            found = found || U(reason) == c.reason;
            all += U(reason) + "|";
        }
        EXPECT_TRUE(found) << c.body << ": " << all;
        EXPECT_LE(r.reasons.size(), 4u);
    }
}

using Judged = std::vector<std::pair<int, bool>>; // (rating, usable)

// Hand-judged generator output, grouped by key(body, generator).
template <typename Key>
std::map<Key, Judged> readJudged(const char* path, Key (*key)(const std::string&, const std::string&))
{
    std::map<Key, Judged> groups;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path << " missing";
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string body, generator, usable;
        std::getline(fields, body, '\t');
        std::getline(fields, generator, '\t');
        std::getline(fields, usable, '\t');
        groups[key(body, generator)].emplace_back(rating(G(body)), usable == "1");
    }
    return groups;
}

// Rank-sum ROC AUC of the usable against the rest, ties counting half.
double aucOf(const Judged& rows)
{
    double wins = 0;
    int pos = 0, neg = 0;
    for (const auto& [s, u] : rows) {
        if (!u) {
            ++neg;
            continue;
        }
        ++pos;
        for (const auto& [t, v] : rows)
            if (!v) wins += s > t ? 1.0 : s == t ? 0.5 : 0.0;
    }
    EXPECT_GT(pos, 0);
    EXPECT_GT(neg, 0);
    return wins / (static_cast<double>(pos) * neg);
}

// Random generator draws judged by hand (tests/fixtures/rating/judged.tsv):
// the usable bodies must come first, per length, by a clear margin over chance.
TEST(Rating, HandJudgedGeneratorOutputRanksTheUsableFirst)
{
    auto byLength = readJudged<std::size_t>(
        CORVANTA_FIXTURES_DIR "/rating/judged.tsv",
        [](const std::string& body, const std::string&) { return body.size() / 3; }); // UTF-8 bytes
    ASSERT_EQ(byLength.size(), 2u);
    for (auto& [length, rows] : byLength) {
        EXPECT_GE(aucOf(rows), 0.8) << length << " characters";
        const auto pos = std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.second; });
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        const std::size_t fifth = rows.size() / 5;
        const auto topUsable = std::count_if(rows.begin(), rows.begin() + static_cast<long>(fifth),
                                             [](const auto& r) { return r.second; });
        // At least twice the share of usable bodies in the whole set.
        EXPECT_GE(topUsable * static_cast<long>(rows.size()), 2L * pos * static_cast<long>(fifth))
            << length << " characters: " << topUsable << " usable in the top " << fifth;
    }
}

// The best-rated bodies of seeded runs, judged by hand
// (tests/fixtures/rating/judged-top.tsv): among what a sorted run shows
// first, the rating must still tell the usable from the rest.
TEST(Rating, TheTopOfARunIsOrderedToo)
{
    const auto byGenerator =
        readJudged<std::string>(CORVANTA_FIXTURES_DIR "/rating/judged-top.tsv",
                                [](const std::string&, const std::string& generator) { return generator; });
    ASSERT_EQ(byGenerator.size(), 2u);
    for (const auto& [generator, rows] : byGenerator)
        EXPECT_GE(aucOf(rows), 0.7) << generator;
}

TEST(Rating, NamesLikeRealOnesRateAboveRandomGlue)
{
    // Everyday trade names against bodies no one would register.
    const char* good[] = {"华美", "金鼎", "天和", "鑫源"};
    // Plain everyday words read as no trade name either.
    const char* poor[] = {"桌子", "世界", "精神", "逸汉亿", "烁棠蒙茂"};
    for (const char* g : good)
        for (const char* p : poor)
            EXPECT_GT(rating(G(g)), rating(G(p))) << g << " vs " << p;
    // Three characters: a word with a character that heads or ends real
    // names reads as a phrase; three rare, unrelated characters do not,
    // however unusual they look.
    const char* phrases[] = {"金顺利", "博汇通", "胜景园"};
    const char* rareGlue[] = {"菊谐活", "蓝曜息", "琦谐尔"};
    for (const char* g : phrases)
        for (const char* p : rareGlue)
            EXPECT_GT(rating(G(g)), rating(G(p))) << g << " vs " << p;
    // A character glued to an everyday word, or an everyday word that takes
    // over the body, reads as that word: 欧美+好, 富+世界, 清华+美.
    const char* nameWords[] = {"智富达", "飞思达", "优家园"};
    const char* everyday[] = {"欧美好", "富世界", "清华美"};
    for (const char* g : nameWords)
        for (const char* p : everyday)
            EXPECT_GT(rating(G(g)), rating(G(p))) << g << " vs " << p;
}

TEST(Rating, ABodyReadAsAnEverydayWordIsNotCalledAPhrase)
{
    for (const char* body : {"欧美好", "富世界", "清华美"})
        for (const auto& reason : rate(G(body)).reasons)
            EXPECT_EQ(U(reason).find("读来像词组"), std::string::npos) << body << ": " << U(reason);
}

} // namespace
} // namespace corvanta::rating
