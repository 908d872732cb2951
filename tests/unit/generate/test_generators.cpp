/*
 * Runs the three generation modes (runAutoMode1, runAutoMode2, runCombination) through a Harness
 * that gathers a headless main view, the embedded generation data, a ResultList, a seeded
 * RandomSource and a stop source into one RunContext. The tests check the shape of each body,
 * where restricted characters land, which pool each unit comes from, numbering and uniqueness of
 * rows, and the control state a finished run leaves. Helper draws (drawDistinct, composeBody,
 * pickWord, buildPairText) and RandomSource seeding are checked directly. A chi-square count
 * checks that drawDistinct favours no pool position.
 */
#include "generate/generators.h"
#include "helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace corvanta;
using namespace corvanta::generate;
using corvanta::test::bodiesOf;
using corvanta::test::G;

namespace {

// The fixed seed 7 makes every harness draw the same sequence, so two harnesses with equal data
// give equal rows.
struct Harness {
    HeadlessMainView view;
    GenerationData data = embeddedGenerationData();
    ResultList results;
    RandomSource random{std::uint64_t{7}};
    std::stop_source stop;

    Harness()
    {
        view.boxes[Box::RegionPrefix] = G("苏州");
        view.boxes[Box::IndustrySuffix] = G("软件有限公司");
    }
    // Built fresh for each run from references to the members, so a test can change data, view or
    // random before a run and the run sees the change.
    RunContext context() { return RunContext{view, data, results, random, stop.get_token()}; }
    void auto1(int length)
    {
        // lengthIndex counts from two characters: index 0 means length 2.
        view.lengthIndex = length - 2;
        auto ctx = context();
        runAutoMode1(ctx);
    }
    void auto2(int length)
    {
        view.lengthIndex = length - 2;
        auto ctx = context();
        runAutoMode2(ctx);
    }
    void combination(const std::string& chars, int length)
    {
        view.lengthIndex = length - 2;
        auto ctx = context();
        runCombination(ctx, splitChars(chars));
    }
};

// Numbers must run 1, 2, 3, … with no gaps, and no body may appear twice.
void expectNumberedAndDistinct(const HeadlessMainView& view)
{
    std::set<std::string> seen;
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        EXPECT_EQ(view.rows[i].number, static_cast<int>(i + 1));
        EXPECT_TRUE(seen.insert(view.rows[i].body).second) << test::U(view.rows[i].body);
    }
}

// The control state every completed (not stopped) run must leave behind.
void expectFinished(const HeadlessMainView& view)
{
    EXPECT_TRUE(view.generateEnabled);
    EXPECT_TRUE(view.listEnabled);
    EXPECT_FALSE(view.progressVisible);
    EXPECT_TRUE(view.followUpVisible);
}

} // namespace

// A three-character body is 6 bytes, read here as three two-byte units. The first unit is the
// cleaned restriction, and the other two are distinct pool units. The trailing space in the box is
// removed and the cleaned text is written back.
TEST(AutoMode1, RestrictedFirstCharacterLeadsEveryBody)
{
    Harness run;
    run.view.boxes[Box::Restricted1] = G("水 ");
    run.auto1(3);
    ASSERT_FALSE(run.view.rows.empty());
    EXPECT_LE(run.view.rows.size(), 2000u);
    EXPECT_GBK_EQ(run.view.boxes[Box::Restricted1], "水"); // cleaned and written back
    const auto pool = splitChars(run.data.longPool);
    const std::set<std::string> poolSet(pool.begin(), pool.end());
    for (const auto& row : run.view.rows) {
        ASSERT_EQ(row.body.size(), 6u);
        EXPECT_GBK_EQ(row.body.substr(0, 2), "水");
        EXPECT_NE(row.body.substr(2, 2), row.body.substr(4, 2)); // distinct pool positions
        EXPECT_TRUE(poolSet.count(row.body.substr(4, 2)));
        EXPECT_EQ(row.fullName, G("苏州") + row.body + G("软件有限公司"));
    }
    expectNumberedAndDistinct(run.view);
    expectFinished(run.view);
    EXPECT_EQ(run.results.rowCount(), static_cast<int>(run.view.rows.size()));
}

// Length 2 with two fixed characters has only one possible body, so at most one row. Restriction 3
// has no place in a two-character body. In a four-character body, the fourth unit is still drawn.
TEST(AutoMode1, RestrictionsApplyByLength)
{
    struct Case {
        int length;
        const char* r1;
        const char* r2;
        const char* r3;
        std::size_t maxRows;
        std::size_t bodyBytes;
    };
    const Case cases[] = {
        {2, "美", "达", "", 1, 4},      // every draw gives the same body
        {2, "", "", "水", 2000, 4},     // position 3 is ignored for two characters
        {4, "美", "达", "易", 2000, 8}, // position 4 stays free
    };
    for (const auto& c : cases) {
        Harness run;
        run.view.boxes[Box::Restricted1] = G(c.r1);
        run.view.boxes[Box::Restricted2] = G(c.r2);
        run.view.boxes[Box::Restricted3] = G(c.r3);
        run.auto1(c.length);
        ASSERT_FALSE(run.view.rows.empty());
        EXPECT_LE(run.view.rows.size(), c.maxRows);
        for (const auto& row : run.view.rows) {
            EXPECT_EQ(row.body.size(), c.bodyBytes);
            // With an empty r1, the prefix taken is empty and always matches.
            EXPECT_EQ(row.body.substr(0, std::string(G(c.r1)).size()), G(c.r1));
        }
        expectNumberedAndDistinct(run.view);
    }
}

// A one-unit pool gives a one-character draw, and restriction 2 lies past its end, so it is
// appended: 美 + 达. An empty pool adds no rows, shows emptyPoolStatus and still finishes the run
// normally.
TEST(AutoMode1, SmallPoolsGiveShortBodiesAndEmptyPoolsNoRows)
{
    Harness one;
    one.data.longPool = G("美");
    one.view.boxes[Box::Restricted2] = G("达"); // past the end of a one-character body: appended
    one.auto1(3);
    ASSERT_EQ(one.view.rows.size(), 1u);
    EXPECT_GBK_EQ(one.view.rows[0].body, "美达");

    Harness empty;
    empty.data.longPool.clear();
    empty.auto1(3);
    EXPECT_TRUE(empty.view.rows.empty());
    EXPECT_EQ(empty.view.statusText, emptyPoolStatus());
    expectFinished(empty.view);
}

// Harnesses a and b both use seed 7 and produce identical bodies; c uses seed 8 and differs.
TEST(AutoMode1, SameSeedRepeatsAndOtherSeedsDiffer)
{
    Harness a, b, c;
    c.random = RandomSource(std::uint64_t{8});
    a.auto1(2);
    b.auto1(2);
    c.auto1(2);
    EXPECT_EQ(bodiesOf(a.view), bodiesOf(b.view));
    EXPECT_NE(bodiesOf(a.view), bodiesOf(c.view));
    EXPECT_GT(a.view.rows.size(), 1000u); // 2000 draws from hundreds of characters rarely repeat
}

TEST(AutoMode1, StopEndsTheRunWithoutTouchingTheViewAgain)
{
    Harness run;
    // The stop is requested before the run starts, so it ends without adding rows or restoring
    // controls.
    run.stop.request_stop();
    run.auto1(2);
    EXPECT_TRUE(run.view.rows.empty());
    EXPECT_FALSE(run.view.generateEnabled); // no end-of-run writes after a stop
}

// Asking for 4 units from a pool of 3 returns all 3, each once, on every one of the 50 tries. An
// empty pool returns an empty string.
TEST(DrawDistinct, TakesDistinctPositionsAndAllOfASmallPool)
{
    RandomSource random(std::uint64_t{1});
    const std::vector<std::string> pool = splitChars(G("美达易"));
    for (int i = 0; i < 50; ++i) {
        const auto units = splitChars(drawDistinct(pool, 4, random));
        EXPECT_EQ(std::set<std::string>(units.begin(), units.end()).size(), 3u);
    }
    EXPECT_TRUE(drawDistinct({}, 2, random).empty());
}

// In mode 2, a three-character body is a lead character from leadCharPool followed by a
// two-character word from the word list. Bodies are capped at 300 rows.
TEST(AutoMode2, ThreeCharactersAreALeadCharacterAndAWord)
{
    Harness run;
    run.view.boxes[Box::Restricted1] = "1"; // ignored, and not cleaned, in this mode
    run.auto2(3);
    EXPECT_EQ(run.view.boxes[Box::Restricted1], "1");
    ASSERT_FALSE(run.view.rows.empty());
    EXPECT_LE(run.view.rows.size(), 300u);
    const auto words = splitWords(run.data.wordList);
    const std::set<std::string> wordSet(words.begin(), words.end());
    const auto leads = splitChars(leadCharPool());
    const std::set<std::string> leadSet(leads.begin(), leads.end());
    for (const auto& row : run.view.rows) {
        ASSERT_EQ(row.body.size(), 6u);
        EXPECT_TRUE(leadSet.count(row.body.substr(0, 2))) << test::U(row.body);
        EXPECT_TRUE(wordSet.count(row.body.substr(2))) << test::U(row.body);
    }
    expectNumberedAndDistinct(run.view);
    expectFinished(run.view);
}

// The word list 美达易达 splits into the words 美达 and 易达, and pairs are drawn from 金 and 木. So at most
// 2 + 4 distinct bodies exist, and the first row is always a word.
TEST(AutoMode2, TwoCharactersStartWithWordsThenRandomPairs)
{
    Harness run;
    run.data.wordList = G("美达易达");
    run.data.longPool = G("金木");
    run.auto2(2);
    // At most two whole words and the four pairs of 金 and 木.
    const auto bodies = bodiesOf(run.view);
    ASSERT_FALSE(bodies.empty());
    EXPECT_LE(bodies.size(), 6u);
    const std::set<std::string> allowed = {G("美达"), G("易达"), G("金金"), G("金木"), G("木金"), G("木木")};
    for (const auto& b : bodies)
        EXPECT_TRUE(allowed.count(b)) << test::U(b);
    EXPECT_TRUE(bodies[0] == G("美达") || bodies[0] == G("易达"));
}

// Three words give 3 × 2 = 6 ordered pairs of different words, and 300 draws reach all of them.
// With a single word there is no second word to pair, and the only row is that word alone.
TEST(AutoMode2, FourCharactersAreTwoDifferentWordPositions)
{
    Harness run;
    run.data.wordList = G("美达易达康泰");
    run.auto2(4);
    EXPECT_EQ(run.view.rows.size(), 6u); // all ordered pairs of three words in 300 draws
    for (const auto& row : run.view.rows)
        EXPECT_NE(row.body.substr(0, 4), row.body.substr(4));

    Harness single;
    single.data.wordList = G("美达");
    single.auto2(4);
    ASSERT_EQ(single.view.rows.size(), 1u);
    EXPECT_GBK_EQ(single.view.rows[0].body, "美达");
}

// The word is fixed, so rows differ only in their lead character. The upper bound caps distinct
// leads, and the lower bound shows many are reached.
TEST(AutoMode2, OneWordGivesAtMostOneRowPerLeadCharacter)
{
    Harness run;
    run.data.wordList = G("美达");
    run.auto2(3);
    EXPECT_LE(run.view.rows.size(), 92u);
    EXPECT_GT(run.view.rows.size(), 50u);
}

// An empty word list, at length 3 or 2, and an empty long pool at length 2 each end the run with
// no rows, emptyPoolStatus and the normal finished state.
TEST(AutoMode2, EmptyListsEndTheRunWithoutRows)
{
    struct Case {
        bool emptyWords;
        bool emptyLongPool;
        int length;
    };
    for (const Case c : {Case{true, false, 3}, Case{true, false, 2}, Case{false, true, 2}}) {
        Harness run;
        if (c.emptyWords) run.data.wordList.clear();
        if (c.emptyLongPool) run.data.longPool.clear();
        run.auto2(c.length);
        EXPECT_TRUE(run.view.rows.empty());
        EXPECT_EQ(run.view.statusText, emptyPoolStatus());
        expectFinished(run.view);
    }
}

// With a one-word cache, length 2 and length 4 both give that word, and length 3 puts one lead
// unit before it. buildPairText gives 2000 bytes from a three-character pool and nothing from an
// empty one.
TEST(ComposeBody, BuildsEachLengthFromTheCache)
{
    RandomSource random(std::uint64_t{3});
    const std::vector<std::string> cache = {G("美达")};
    EXPECT_GBK_EQ(composeBody(cache, 2, random), "美达");
    EXPECT_EQ(composeBody(cache, 3, random).substr(2), G("美达"));
    EXPECT_GBK_EQ(composeBody(cache, 4, random), "美达");
    EXPECT_GBK_EQ(pickWord(cache, random), "美达");
    EXPECT_EQ(buildPairText(G("金木水"), random).size(), 2000u);
    EXPECT_TRUE(buildPairText("", random).empty());
}

// Rows come out with the first character in the outer loop and the second in the inner loop,
// skipping equal pairs. With both affixes empty, the full name equals the body.
TEST(Combination, TwoCharactersInLoopOrder)
{
    Harness run;
    run.view.boxes[Box::RegionPrefix] = "";
    run.view.boxes[Box::IndustrySuffix] = "";
    run.combination(G("美达易"), 2);
    const std::vector<std::string> expected = {G("美达"), G("美易"), G("达美"),
                                               G("达易"), G("易美"), G("易达")};
    EXPECT_EQ(bodiesOf(run.view), expected);
    EXPECT_EQ(run.view.rows[5].fullName, G("易达"));
    expectFinished(run.view);
}

// Four characters give 4 × 3 × 2 = 24 bodies; ten give 10 × 9 × 8 = 720. Progress is counted
// against 10³ = 1000. Each 6-byte body plus CRLF is 8 bytes, so the stored text is 720 × 8 bytes.
TEST(Combination, ThreeCharactersCountAgainstTheCube)
{
    Harness four;
    four.combination(G("美达易信"), 3);
    ASSERT_EQ(four.view.rows.size(), 24u);
    EXPECT_GBK_EQ(four.view.rows[0].body, "美达易");
    EXPECT_GBK_EQ(four.view.rows[1].body, "美达信");

    Harness ten;
    ten.combination(G("金木水火土美达易信康"), 3);
    EXPECT_EQ(ten.view.rows.size(), 720u);
    ASSERT_GE(ten.view.statusTexts.size(), 2u);
    EXPECT_GBK_EQ(ten.view.statusTexts[ten.view.statusTexts.size() - 2], "进度：710/1000");
    EXPECT_EQ(ten.view.statusText, endOfRunHint());
    EXPECT_EQ(ten.results.resultBodies().size(), 720u * 8);
}

// Fewer than three characters cannot fill a three-character body without repeats, yet the run
// still finishes normally.
TEST(Combination, TooFewCharactersLeaveAnEmptyList)
{
    for (const char* chars : {"", "美", "美达"}) {
        Harness run;
        run.combination(G(chars), 3);
        EXPECT_TRUE(run.view.rows.empty()) << chars;
        expectFinished(run.view);
    }
}

// The restricted box is cleaned of the digit but not applied, so both orders of 美达 appear. The
// prefix keeps its "x" in the full name.
TEST(Combination, CleansTheBoxesButImposesNothing)
{
    Harness run;
    run.view.boxes[Box::Restricted1] = G("水") + "1";
    run.view.boxes[Box::RegionPrefix] = G("苏州") + "x";
    run.view.answer = [](const std::string&) { return false; };
    run.combination(G("美达"), 2);
    EXPECT_GBK_EQ(run.view.boxes[Box::Restricted1], "水");
    ASSERT_EQ(run.view.rows.size(), 2u);
    EXPECT_EQ(run.view.rows[0].fullName, G("苏州") + "x" + G("美达软件有限公司"));
}

// Fifty clock-seeded sources give fifty different first draws over 2³⁰. Two sources with the same
// seed still agree after each reseed, so reseeding follows the source's state.
TEST(RandomSource, ClockSeedingsNeverRepeatEvenWithinOneMillisecond)
{
    // Many sources made back to back share the clock reading; their first
    // draws over a large range still differ.
    std::set<std::size_t> first;
    for (int i = 0; i < 50; ++i)
        first.insert(RandomSource().index(1u << 30));
    EXPECT_EQ(first.size(), 50u);

    RandomSource a(std::uint64_t{9}), b(std::uint64_t{9});
    for (int i = 0; i < 20; ++i) {
        a.reseed();
        b.reseed();
        EXPECT_EQ(a.index(1000), b.index(1000));
    }
}

// 美美达 holds only two distinct characters, so exactly the two orders of 美达 appear, each once.
TEST(Combination, RepeatedCharactersInTheListStillGiveEachBodyOnce)
{
    Harness run;
    run.view.boxes[Box::RegionPrefix] = "";
    run.view.boxes[Box::IndustrySuffix] = "";
    run.view.lengthIndex = 0;
    auto ctx = run.context();
    runCombination(ctx, splitChars(G("美美达")));
    EXPECT_EQ(bodiesOf(run.view), (std::vector<std::string>{G("美达"), G("达美")}));
    expectNumberedAndDistinct(run.view);
}

namespace {

// Characters of GB2312 ordinals [from, from + n): disjoint runs make pools
// whose characters tell where a body came from.
std::string charRun(int from, int n)
{
    std::string text;
    for (int i = from; i < from + n; ++i)
        text += gb2312Char(i);
    return text;
}

// True when every unit of body is in pool; an empty body passes.
bool allUnitsIn(const std::string& body, const std::string& pool)
{
    const auto units = splitChars(pool);
    const std::set<std::string> allowed(units.begin(), units.end());
    for (const auto& u : splitChars(body))
        if (!allowed.count(u)) return false;
    return true;
}

} // namespace

TEST(AutoMode1, EachLengthDrawsFromItsOwnPool)
{
    // The ordinal ranges 0..19 and 100..119 do not overlap, so each unit shows which pool it came
    // from: length 2 draws from twoCharPool, lengths 3 and 4 from longPool.
    const std::string twoCharPool = charRun(0, 20), longPool = charRun(100, 20);
    for (int length : {2, 3, 4}) {
        Harness run;
        run.data.twoCharPool = twoCharPool;
        run.data.longPool = longPool;
        run.auto1(length);
        ASSERT_GT(run.view.rows.size(), 100u) << length;
        for (const auto& row : run.view.rows) {
            ASSERT_EQ(row.body.size(), static_cast<std::size_t>(2 * length));
            EXPECT_TRUE(allUnitsIn(row.body, length == 2 ? twoCharPool : longPool))
                << length << " " << test::U(row.body);
        }
    }
}

TEST(AutoMode1, EachRestrictedTextTakesItsOwnPlace)
{
    // 水 is asserted to lie outside the pool, so finding it in a body can only come from the
    // restriction at that place.
    const std::string pool = charRun(100, 20);
    const std::string fixed = G("水");
    ASSERT_FALSE(allUnitsIn(fixed, pool));
    for (int length : {3, 4}) {
        for (int place = 1; place <= length; ++place) {
            Harness run;
            run.data.longPool = pool;
            run.view.boxes[restrictedBox(place)] = fixed;
            run.auto1(length);
            ASSERT_FALSE(run.view.rows.empty());
            for (const auto& row : run.view.rows) {
                const auto units = splitChars(row.body);
                ASSERT_EQ(units.size(), static_cast<std::size_t>(length));
                for (int i = 1; i <= length; ++i) {
                    if (i == place)
                        EXPECT_EQ(units[i - 1], fixed) << length << " " << place << " " << test::U(row.body);
                    else
                        EXPECT_TRUE(allUnitsIn(units[i - 1], pool)) << length << " " << place;
                }
            }
        }
    }
}

TEST(DrawDistinct, EveryPoolPositionIsEquallyLikely)
{
    // Chi-square over ten positions (nine degrees of freedom): 27.88 is the
    // 0.1 % bound. A draw that misses part of the pool lands far beyond it.
    const std::vector<std::string> pool = splitChars(charRun(0, 10));
    // A fixed seed keeps the counts, and so the statistic, the same on every run.
    RandomSource random(std::uint64_t{20261213});
    constexpr int kDraws = 20000;
    std::map<std::string, int> first, second;
    for (int i = 0; i < kDraws; ++i) {
        const auto units = splitChars(drawDistinct(pool, 2, random));
        ASSERT_EQ(units.size(), 2u);
        ++first[units[0]];
        ++second[units[1]];
    }
    for (const auto* counts : {&first, &second}) {
        double chiSquare = 0;
        // Each of the ten units is expected 20000 / 10 = 2000 times at each position. The sum of
        // (observed − expected)² / expected is compared with the bound.
        const double expected = kDraws / 10.0;
        for (const auto& unit : pool) {
            const auto it = counts->find(unit);
            const double observed = it == counts->end() ? 0 : it->second;
            chiSquare += (observed - expected) * (observed - expected) / expected;
        }
        EXPECT_LT(chiSquare, 27.88) << (counts == &first ? "first" : "second");
    }
}

// All ordered pairs of different characters among ordinals 0..99 make 100 × 99 = 9900 words. Pair
// units come from ordinals 1000..1049, so each row shows which kind of draw made it. Word rows
// must form an unbroken prefix, which the running count checks against the row index.
TEST(AutoMode2, TwoCharactersTakeExactlyThirtyWholeWordsFirst)
{
    // Words made of one run of characters, random pairs of another: a row
    // shows which kind of draw made it.
    const std::string wordChars = charRun(0, 100);
    const auto wc = splitChars(wordChars);
    std::string words;
    for (std::size_t a = 0; a < wc.size(); ++a)
        for (std::size_t b = 0; b < wc.size(); ++b)
            if (a != b) words += wc[a] + wc[b];
    const std::string pairChars = charRun(1000, 50);
    Harness run;
    run.data.wordList = words;
    run.data.longPool = pairChars;
    run.auto2(2);
    ASSERT_GT(run.view.rows.size(), 200u);
    std::size_t wordRows = 0;
    for (std::size_t i = 0; i < run.view.rows.size(); ++i) {
        const std::string& body = run.view.rows[i].body;
        const bool word = allUnitsIn(body, wordChars);
        EXPECT_TRUE(word || allUnitsIn(body, pairChars)) << test::U(body);
        if (word) {
            ++wordRows;
            EXPECT_EQ(wordRows, i + 1) << "a word after a pair: row " << i + 1;
        }
    }
    // The thirty word draws of this seed are all different.
    EXPECT_EQ(wordRows, 30u);
}
