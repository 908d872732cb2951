/*
 * Exercises the name filter through a HeadlessFilterView whose tick boxes, combo lists and edit
 * boxes are set by control name, with page choosing which condition page applies. Most tests join
 * candidate bodies with CRLF, pass them through applyFilter and split the kept text back into a
 * vector, so order and membership can be compared directly. Other tests drive the window handlers
 * onFilterWindowCreated and onFilterConditionClicked and check which controls end up disabled or
 * hidden. The last group checks that filterRows over a filled ResultList keeps exactly what
 * filterBodies keeps from the same bodies as text, and that it reports progress and honours a stop
 * token.
 */
#include "generate/filter.h"
#include "helpers.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::generate;
using corvanta::test::charOfElement;
using corvanta::test::crlfJoined;
using corvanta::test::G;

namespace {

// Joins the bodies with CRLF, filters the joined text, then splits on CRLF again, so a test states
// its input and its expected survivors as plain lists in the same order.
std::vector<std::string> kept(HeadlessFilterView& view, const std::vector<std::string>& bodies)
{
    return splitAligned(applyFilter(view, crlfJoined(bodies)), "\r\n");
}

// The first GB2312 character with the given simplified stroke count.
std::string charWithStrokes(int strokes, int skip = 0)
{
    // Walks the GB2312 ordinals in order. Because of the short-circuit, skip is only decremented
    // on characters that match, so skip = 1 returns the second match. An empty string means no
    // match, which callers guard with ASSERT_FALSE.
    for (int i = 0; i < kGb2312Size; ++i)
        if (simplifiedStrokes(gb2312Char(i)) == strokes && skip-- == 0) return gb2312Char(i);
    return {};
}

} // namespace

// Holds one character of each element class; fire2 is a second, different 火 character, so a body
// can carry two fire characters without repeating one.
class FilterElements : public ::testing::Test {
protected:
    std::string metal = charOfElement(G("金")), wood = charOfElement(G("木")), water = charOfElement(G("水")),
                fire = charOfElement(G("火")), fire2 = charOfElement(G("火"), 1);
    void SetUp() override
    {
        // Asserting in SetUp ends the test before its body runs, so no expectation is checked
        // against empty characters.
        ASSERT_FALSE(metal.empty());
        ASSERT_FALSE(fire2.empty());
    }
};

// 选择框19 switches on the must-have test, and the element boxes say what is required. A body needs
// all of them, in either order: metal + wood and metal + metal both lack water and are dropped.
TEST_F(FilterElements, MustHaveNeedsEveryTickedElementInAnyOrder)
{
    HeadlessFilterView view;
    view.tick("选择框19");
    view.tick("选择框20"); // 金
    view.tick("选择框22"); // 水
    EXPECT_EQ(kept(view, {metal + water, water + metal, metal + wood, metal + metal}),
              (std::vector<std::string>{metal + water, water + metal}));
}

// 选择框25 switches on the must-not test. One fire character is enough to drop a body, and fire +
// fire2 is dropped as well.
TEST_F(FilterElements, MustNotRemovesBodiesWithTheElement)
{
    HeadlessFilterView view;
    view.tick("选择框25");
    view.tick("选择框29"); // 火
    EXPECT_EQ(kept(view, {metal + water, water + fire, fire + fire2}),
              (std::vector<std::string>{metal + water}));
}

// Traced: metal + water passes (second is water); water + metal fails; wood + water + fire passes,
// since it has no fourth character to test; "ab" + water passes, since no first-character test is
// set.
TEST_F(FilterElements, CharacterTestsOnlyApplyWhenTickedWithElementsAndWithinTheBody)
{
    HeadlessFilterView view;
    view.tick("选择框4");  // second character ...
    view.tick("选择框10"); // ... 水
    view.tick("选择框5");  // third character, no element ticked: no test
    view.tick("选择框39"); // fourth character 金: skipped for shorter bodies
    view.tick("选择框40");
    EXPECT_EQ(kept(view, {metal + water, water + metal, wood + water + fire, "ab" + water}),
              (std::vector<std::string>{metal + water, wood + water + fire, "ab" + water}));
    // A character of no class fails any character test.
    EXPECT_TRUE(kept(view, {metal + "ab"}).empty());
}

// Page 0 here has a must-not test that would drop fire + fire2, but with page 1 set only the
// (empty) strokes page is read, so the body survives.
TEST_F(FilterElements, OnlyThePageShowingApplies)
{
    HeadlessFilterView view;
    view.tick("选择框25");
    view.tick("选择框29"); // no 火 ... on page 0
    view.page = 1;         // ... but the strokes page is showing, with nothing ticked
    EXPECT_EQ(kept(view, {fire + fire2}).size(), 1u);
}

// 选择框51 tests the first character against 组合框7..组合框8 = 5..5: six + five is dropped. For the total,
// 组合框2 is the lower bound and 组合框1 the upper: 5+5 = 10 and 5+6 = 11 pass, while 6+6 = 12 does not.
TEST(FilterStrokes, RangesAreInclusiveAndTheTotalCountsTheBodyOnly)
{
    const std::string five = charWithStrokes(5), six = charWithStrokes(6), five2 = charWithStrokes(5, 1);
    ASSERT_FALSE(six.empty());
    HeadlessFilterView view;
    view.page = 1;
    view.tick("选择框51");
    view.combos["组合框7"] = 5;
    view.combos["组合框8"] = 5;
    EXPECT_EQ(kept(view, {five + six, six + five, five2 + five}),
              (std::vector<std::string>{five + six, five2 + five}));

    HeadlessFilterView total;
    total.page = 1;
    total.tick("选择框1");
    total.combos["组合框2"] = 10;
    total.combos["组合框1"] = 11;
    EXPECT_EQ(kept(total, {five + five2, five + six, six + six}),
              (std::vector<std::string>{five + five2, five + six}));

    // From above to: every body fails.
    total.combos["组合框2"] = 12;
    total.combos["组合框1"] = 11;
    // The bounds are not swapped when from exceeds to, so 12..11 matches no total.
    EXPECT_TRUE(kept(total, {five + five2, six + six}).empty());
}

TEST(FilterStrokes, KangxiCountsWhenSelected)
{
    // 苏 has 7 simplified and 22 Kangxi strokes.
    HeadlessFilterView view;
    view.page = 1;
    view.tick("选择框51");
    view.combos["组合框7"] = 20;
    view.combos["组合框8"] = 30;
    // With the first radio box, the first character is counted in simplified strokes (7), which is
    // outside 20..30.
    EXPECT_TRUE(kept(view, {G("苏州")}).empty());
    // Switching the radio pair to Kangxi counting puts the first character at 22, inside the
    // range.
    view.tick("单选框1", false);
    view.tick("单选框2");
    EXPECT_EQ(kept(view, {G("苏州")}).size(), 1u);
}

// 选择框54 with 编辑框7 compares the first character's reading: 美 and 梅 both match MEI, while 达美 starts
// with da. 选择框18 with 编辑框4 accepts a reading at any position, so 美易 is the only body dropped.
TEST(FilterPinyin, MatchesReadingsExactlyIgnoringCase)
{
    HeadlessFilterView view;
    view.page = 2;
    view.tick("选择框54");
    view.edits["编辑框7"] = "MEI";
    EXPECT_EQ(kept(view, {G("美达"), G("达美"), G("梅花")}),
              (std::vector<std::string>{G("美达"), G("梅花")}));

    HeadlessFilterView any;
    any.page = 2;
    any.tick("选择框18");
    any.edits["编辑框4"] = "Da";
    EXPECT_EQ(kept(any, {G("美达"), G("美易"), G("大美")}), (std::vector<std::string>{G("美达"), G("大美")}));
    // An empty input needs a character without a reading.
    any.edits["编辑框4"] = "";
    // With an empty input, only a unit that has no reading matches, so 美达 is dropped and 美 + "ab"
    // is kept.
    EXPECT_EQ(kept(any, {G("美达"), G("美") + "ab"}), (std::vector<std::string>{G("美") + "ab"}));
}

// The text page keeps a body only when it contains the input as one contiguous run: 达美易 and 美易达
// hold both characters but not as 美达. An empty input keeps every body.
TEST(FilterText, NeedsTheInputAsOneRun)
{
    HeadlessFilterView view;
    view.page = 3;
    view.edits["编辑框1"] = G("美达");
    EXPECT_EQ(kept(view, {G("美达易"), G("易美达"), G("达美易"), G("美易达")}),
              (std::vector<std::string>{G("美达易"), G("易美达")}));
    view.edits["编辑框1"] = "";
    EXPECT_EQ(kept(view, {G("美达"), G("易")}).size(), 2u);
}

// Every later box starts disabled, and creation re-enables them according to the body length.
// Length 2 keeps the third and fourth character controls off. Length 4 turns everything on. Length
// 3 with a first character fixed to 水 disables the first-character boxes (33, 51, 54) and the
// fourth-position boxes.
TEST(FilterWindow, CreationFollowsBodyLengthAndRestrictedBoxes)
{
    // The created state: boxes of characters 2-4 disabled.
    const std::vector<std::string> later = {"选择框4", "选择框2",  "选择框6",  "选择框5", "选择框3",
                                            "选择框7", "选择框39", "选择框52", "选择框55"};
    struct Case {
        int length;
        std::array<std::string, 4> restricted;
        std::vector<std::string> disabledAfter;
    };
    const Case cases[] = {
        {2, {}, {"选择框5", "选择框3", "选择框7", "选择框39", "选择框52", "选择框55"}},
        {4, {}, {}},
        {3, {G("水"), "", "", ""}, {"选择框33", "选择框51", "选择框54", "选择框39", "选择框52", "选择框55"}},
    };
    for (const auto& c : cases) {
        HeadlessFilterView view;
        for (const auto& name : later)
            view.setControlEnabled(name, false);
        onFilterWindowCreated(view, c.length, c.restricted);
        // disabled is iterated straight into a vector and compared with a sorted copy of the
        // expectation, so this check relies on disabled iterating in sorted order.
        EXPECT_EQ(std::vector<std::string>(view.disabled.begin(), view.disabled.end()), [&] {
            auto v = c.disabledAfter;
            std::sort(v.begin(), v.end());
            return v;
        }()) << c.length;
        EXPECT_EQ(view.focused, "选择框33");
        // These combo defaults (1, 60, 30) must hold for every case, whatever the length or the
        // restriction.
        EXPECT_EQ(view.comboNumber("组合框7"), 1);
        EXPECT_EQ(view.comboNumber("组合框1"), 60);
        EXPECT_EQ(view.comboNumber("组合框10"), 30);
    }
}

// Each handler call reads the box state, so each tick is made before the matching
// onFilterConditionClicked call. Ticking 选择框4 enables 选择框8 and 选择框12, and ticking 选择框1 enables
// 组合框2 and 组合框1. Unticking 选择框18 hides its edit box and its label, and unticking 选择框4 disables its
// boxes again.
TEST(FilterWindow, ConditionBoxesEnableOrShowTheirControls)
{
    HeadlessFilterView view;
    view.tick("选择框4");
    onFilterConditionClicked(view, "选择框4");
    view.tick("选择框1");
    onFilterConditionClicked(view, "选择框1");
    view.tick("选择框18", false);
    onFilterConditionClicked(view, "选择框18");
    for (const char* name : {"选择框8", "选择框12", "组合框2", "组合框1"})
        EXPECT_FALSE(view.disabled.count(name));
    EXPECT_TRUE(view.hidden.count("编辑框4"));
    EXPECT_TRUE(view.hidden.count("透明标签21"));

    view.tick("选择框4", false);
    onFilterConditionClicked(view, "选择框4");
    EXPECT_TRUE(view.disabled.count("选择框8"));
    EXPECT_TRUE(view.disabled.count("选择框12"));
}

// rebuildResults numbers rows from 1 and wraps each body in the view's current prefix and suffix.
// Each name in resultNames ends with CRLF, including the last. An empty text clears both rows and
// bodies, and a rebuild writes no status text.
TEST(RebuildResults, NumbersFromOneWithTheCurrentAffixes)
{
    HeadlessMainView view;
    view.boxes[Box::RegionPrefix] = G("杭州");
    view.boxes[Box::IndustrySuffix] = G("科技");
    view.listEnabled = true;
    ResultList results;
    rebuildResults(view, results, G("美达") + "\r\n" + G("易信") + "\r\n");
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[1].number, 2);
    EXPECT_GBK_EQ(view.rows[1].fullName, "杭州易信科技");
    EXPECT_EQ(results.resultNames(), G("杭州美达科技") + "\r\n" + G("杭州易信科技") + "\r\n");
    EXPECT_TRUE(view.generateEnabled);
    EXPECT_TRUE(view.followUpVisible);
    EXPECT_TRUE(view.statusTexts.empty());

    rebuildResults(view, results, "");
    EXPECT_TRUE(view.rows.empty());
    EXPECT_TRUE(results.resultBodies().empty());
    EXPECT_TRUE(view.generateEnabled);
    EXPECT_TRUE(view.followUpVisible);
}

// Each character position reads its own tick box and its own from/to lists:
// only the character at that position decides, and a range from 5 to 6 keeps
// counts 5 and 6 (from above to would keep nothing).
TEST(FilterStrokes, EachPositionReadsItsOwnRange)
{
    // Every non-tested position holds a one-stroke character, so for position k only the tested
    // character varies: 5 and 6 pass the 5..6 range, while 7 and 1 fail.
    const std::string five = charWithStrokes(5), six = charWithStrokes(6), seven = charWithStrokes(7);
    const std::string one = charWithStrokes(1);
    struct Position {
        const char* box;
        const char* from;
        const char* to;
    };
    // Per position: the tick box, then its from list and its to list. The pairs are not numbered
    // in a regular pattern, which is why each position is spelled out.
    const Position positions[] = {
        {"选择框51", "组合框7", "组合框8"},
        {"选择框2", "组合框4", "组合框3"},
        {"选择框3", "组合框6", "组合框5"},
        {"选择框52", "组合框9", "组合框10"},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        HeadlessFilterView view;
        view.page = 1;
        view.tick(positions[k].box);
        // Every list of every position holds a value; only the ticked ones count.
        for (const auto& p : positions) {
            view.combos[p.from] = 1;
            view.combos[p.to] = 1;
        }
        view.combos[positions[k].from] = 5;
        view.combos[positions[k].to] = 6;
        auto body = [&](const std::string& at) {
            std::string b;
            for (std::size_t i = 0; i < 4; ++i)
                b += i == k ? at : one;
            return b;
        };
        EXPECT_EQ(kept(view, {body(five), body(six), body(seven), body(one)}),
                  (std::vector<std::string>{body(five), body(six)}))
            << "position " << k + 1;
    }
}

TEST(FilterPinyin, EachPositionReadsItsOwnBox)
{
    // 美 mei, 达 da, 易 yi, 信 xin.
    const std::string chars[] = {G("美"), G("达"), G("易"), G("信")};
    struct Position {
        const char* box;
        const char* edit;
    };
    // Per position: the tick box and the edit box holding the reading wanted at that place.
    const Position positions[] = {
        {"选择框54", "编辑框7"}, {"选择框6", "编辑框2"}, {"选择框7", "编辑框3"}, {"选择框55", "编辑框8"}};
    for (std::size_t k = 0; k < 4; ++k) {
        HeadlessFilterView view;
        view.page = 2;
        view.tick(positions[k].box);
        // The other boxes hold a reading no body has at that place.
        for (const auto& p : positions)
            view.edits[p.edit] = "zzz";
        view.edits[positions[k].edit] = "XIN";
        std::string wanted, other;
        for (std::size_t i = 0; i < 4; ++i) {
            // For k = 1, wanted is 美信易美 and other is 美达易美. Only wanted has 信 (xin) anywhere, so
            // XIN at position k keeps it and drops other.
            wanted += i == k ? chars[3] : chars[i == 3 ? 0 : i];
            other += chars[i == 3 ? 0 : i];
        }
        EXPECT_EQ(kept(view, {wanted, other}), (std::vector<std::string>{wanted})) << "position " << k + 1;
    }
}

// Every body here holds at least one of the five element classes, so ticking 选择框25 with all five
// must-not boxes drops every body. With 选择框19, each body lacks at least one of metal, wood and
// water, so must-have drops them all as well.
TEST_F(FilterElements, MustHaveAndMustNotNeedTheirBoxTicked)
{
    // Element boxes ticked under an unticked condition box test nothing.
    const std::vector<std::string> bodies = {metal + water, fire + fire2, wood + wood};
    HeadlessFilterView mustHave;
    for (const char* e : {"选择框20", "选择框21", "选择框22"})
        mustHave.tick(e);
    EXPECT_EQ(kept(mustHave, bodies), bodies);

    HeadlessFilterView mustNot;
    for (const char* e : {"选择框26", "选择框27", "选择框28", "选择框29", "选择框30"})
        mustNot.tick(e);
    EXPECT_EQ(kept(mustNot, bodies), bodies);

    // Ticked, the same boxes do test.
    mustNot.tick("选择框25");
    EXPECT_TRUE(kept(mustNot, bodies).empty());
    mustHave.tick("选择框19");
    EXPECT_TRUE(kept(mustHave, bodies).empty());
}

namespace {

// A result list as a run left it: compact rows, and one row too long for a
// record, kept spelled out.
const std::vector<std::string>& listBodies()
{
    // Returned as a static so every caller shares one list, in the same order fillList adds it.
    static const std::vector<std::string> bodies = {G("澜鹭"),       G("中华"), G("杜子腾"), G("美达"),
                                                    G("美丽的达达"), G("达美"), G("金水")};
    return bodies;
}

// Rows are added to a NullMainWindowView inside a Generation run with fixed affixes. add is used
// rather than addIfNew, so every body becomes a row.
void fillList(ResultList& results)
{
    NullMainWindowView quiet;
    results.beginRunList(quiet, RunKind::Generation);
    results.setAffixes(G("苏州"), G("软件有限公司"));
    for (const auto& b : listBodies())
        results.add(quiet, b);
}

} // namespace

// Each case is run once through filterRows over the stored rows and once through filterBodies over
// the same bodies as CRLF text with the same affixes, and the two results must be equal. cases[4]
// and cases[5] also set cleanOnly, alone and together with a text test.
TEST(FilterRows, KeepWhatTheTextOfTheBatchKeeps)
{
    ResultList results;
    fillList(results);
    ASSERT_EQ(results.resultBodies(), crlfJoined(listBodies()));
    std::vector<FilterConditions> cases(6);
    cases[0].page = FilterConditions::TextPage;
    cases[0].text = G("达");
    cases[1].page = FilterConditions::PinyinPage;
    cases[1].anyPinyinOn = true;
    cases[1].anyPinyin = "MEI|da"; // spans two characters: compared on the readings' text
    cases[2].page = FilterConditions::ElementsPage;
    cases[2].mustNotOn = true;
    cases[2].mustNot = 8; // 火
    cases[3].page = FilterConditions::StrokesPage;
    cases[3].totalStrokes = {true, 10, 20};
    cases[4].cleanOnly = true;
    cases[5].page = FilterConditions::TextPage;
    cases[5].text = G("达");
    cases[5].cleanOnly = true;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string byText =
            filterBodies(cases[i], results.resultBodies(), {}, G("苏州"), G("软件有限公司"));
        EXPECT_EQ(filterRows(cases[i], results), byText) << "case " << i;
    }
    // Pinned: 中华 may not pass (national words), 杜子腾 sounds like 肚子疼.
    EXPECT_EQ(filterRows(cases[4], results),
              crlfJoined({G("澜鹭"), G("美达"), G("美丽的达达"), G("达美"), G("金水")}));
    EXPECT_EQ(filterRows(cases[1], results), crlfJoined({G("美达")}));
}

// With seven rows, the callback receives the truncated percent after each row: 1/7 → 14, 3/7 → 42,
// 4/7 → 57, 7/7 → 100. A token whose stop was requested before the call gives an empty result.
TEST(FilterRows, StopsWhenAskedAndReportsEachPercentOnce)
{
    ResultList results;
    fillList(results);
    std::vector<int> seen;
    filterRows({}, results, [&seen](int p) { seen.push_back(p); });
    EXPECT_EQ(seen, (std::vector<int>{14, 28, 42, 57, 71, 85, 100}));
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(filterRows({}, results, {}, stop.get_token()), "");
}
