/*
 * Checks ResultList: the static progress reporters, how a row is built (stroke totals over the
 * whole name, traditional text, the body's element classes, a score from the Kangxi total's luck
 * class), and duplicate handling with addIfNew. It also checks the control states that
 * beginRunControls, beginRunList and endRun leave for a Generation run versus a Rebuild, and
 * slicing the stored bodies page by page. Each test builds its own HeadlessMainView and ResultList
 * and reads back the state they leave.
 */
#include "charbase/luck.h"
#include "generate/results.h"
#include "helpers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvanta;
using namespace corvanta::generate;
using corvanta::test::G;

// The bar is step × 100 / total truncated, and the caption is that percent rounded half up. The
// caption is written only on steps that are multiples of 10: 30/2000 = 1.5 gives bar 1 and caption
// %2, while 11/2000 and 29/300 write no caption.
TEST(ReportProgress, TruncatesTheBarAndRoundsTheCaptionHalvesUp)
{
    struct Case {
        long long step, total;
        int bar;
        const char* caption; // nullptr: the caption is not written
    };
    const Case cases[] = {
        {10, 2000, 0, "%1"}, // 0.5 rounds up
        {20, 2000, 1, "%1"}, //
        {30, 2000, 1, "%2"}, // 1.5 rounds up
        {11, 2000, 0, nullptr}, {450, 450, 100, "%100"}, {29, 300, 9, nullptr}, {30, 300, 10, "%10"},
    };
    for (const auto& c : cases) {
        HeadlessMainView view;
        ResultList::reportProgress(view, c.step, c.total);
        EXPECT_EQ(view.progress, c.bar) << c.step << "/" << c.total;
        if (c.caption)
            EXPECT_EQ(view.generateCaption, c.caption) << c.step << "/" << c.total;
        else
            EXPECT_TRUE(view.captions.empty()) << c.step << "/" << c.total;
    }
}

// Only counts that are multiples of ten write anything: 715 is skipped, and 710/1000 writes the
// status, caption %71 and bar 71. 0/0 still writes the status and leaves the bar at 0.
TEST(ReportProgress, CombinationVariantWritesEveryTenthCountOnly)
{
    HeadlessMainView view;
    ResultList::reportCombinationProgress(view, 715, 1000);
    EXPECT_TRUE(view.statusTexts.empty());
    ResultList::reportCombinationProgress(view, 710, 1000);
    EXPECT_GBK_EQ(view.statusText, "进度：710/1000");
    EXPECT_EQ(view.generateCaption, "%71");
    EXPECT_EQ(view.progress, 71);
    // A run over no characters measures against zero: nothing to divide.
    ResultList::reportCombinationProgress(view, 0, 0);
    EXPECT_GBK_EQ(view.statusText, "进度：0/0");
    EXPECT_EQ(view.progress, 0);
}

// Stroke totals and the traditional text cover prefix, body and suffix, while fiveElements covers
// only the body.
TEST(ResultList, RowCarriesTotalsOverTheWholeNameAndClassesOfTheBodyOnly)
{
    HeadlessMainView view;
    ResultList results;
    results.beginRunList(view, RunKind::Generation);
    results.setAffixes(G("苏州"), G("软件有限公司"));
    ASSERT_TRUE(results.addIfNew(view, G("美达")));
    ASSERT_EQ(view.rows.size(), 1u);
    const NameCandidate& row = view.rows[0];

    EXPECT_EQ(row.number, 1);
    EXPECT_GBK_EQ(row.fullName, "苏州美达软件有限公司");
    EXPECT_GBK_EQ(row.body, "美达");
    // 苏7 州6 美9 达6 软8 件6 有6 限8 公4 司5; Kangxi 蘇22 州6 美9 達16 軟11 件6 有6 限14 公4 司5.
    EXPECT_EQ(row.simplifiedTotal, 65);
    EXPECT_EQ(row.kangxiTotal, 99);
    EXPECT_GBK_EQ(row.traditionalText, "蘇州美達軟件有限公司");
    EXPECT_GBK_EQ(row.fiveElements, "水火"); // the body's classes only
    EXPECT_EQ(row.score, 98);                // 99 folds to 19, 凶
}

// A repeated body is refused without using up a number. Both shared texts end every entry with
// CRLF. beginRunList resets the numbering, the set of seen bodies and both texts, and a Rebuild
// run adds repeats with add.
TEST(ResultList, RepeatsAreDroppedWithoutGapsAndTheSharedTextsFollowTheRows)
{
    HeadlessMainView view;
    ResultList results;
    results.beginRunList(view, RunKind::Generation);
    results.setAffixes(G("苏州"), "");
    EXPECT_TRUE(results.addIfNew(view, G("美达")));
    EXPECT_FALSE(results.addIfNew(view, G("美达")));
    EXPECT_TRUE(results.addIfNew(view, G("易达")));
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[1].number, 2);
    EXPECT_EQ(results.rowCount(), 2);
    EXPECT_EQ(results.resultBodies(), G("美达") + "\r\n" + G("易达") + "\r\n");
    EXPECT_EQ(results.resultNames(), G("苏州美达") + "\r\n" + G("苏州易达") + "\r\n");

    // A new run starts from nothing: numbers, seen set and texts.
    results.beginRunList(view, RunKind::Generation);
    EXPECT_TRUE(results.addIfNew(view, G("美达")));
    EXPECT_EQ(view.rows.back().number, 1);
    EXPECT_EQ(results.resultBodies(), G("美达") + "\r\n");

    // The rebuild has no seen set.
    results.beginRunList(view, RunKind::Rebuild);
    results.add(view, G("美达"));
    results.add(view, G("美达"));
    EXPECT_EQ(results.rowCount(), 2);
}

// Units outside the stroke tables count 0 in Kangxi and −1 in simplified, and give score 0. The
// search pairs ordinals i and i + 7 until the Kangxi total falls in the 半吉 class, whose score must
// be 99.
TEST(ResultList, ScoreShowsTheLuckNumberOfTheKangxiTotal)
{
    HeadlessMainView view;
    ResultList results;
    results.setAffixes("", "");
    // Characters outside the tables: Kangxi total 0, which has no class.
    const NameCandidate unknown = results.makeCandidate("ab");
    EXPECT_EQ(unknown.kangxiTotal, 0);
    EXPECT_EQ(unknown.simplifiedTotal, -1);
    EXPECT_EQ(unknown.score, 0);
    // A body whose total is 半吉 shows 99.
    bool found = false;
    for (int i = 0; i < 400 && !found; ++i) {
        const NameCandidate row = results.makeCandidate(gb2312Char(i) + gb2312Char(i + 7));
        if (luckClass(row.kangxiTotal) == G("半吉")) {
            EXPECT_EQ(row.score, 99);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// A Generation run hides the help button and disables the list while it runs. A Rebuild run keeps
// both available and writes no status text at the end. Both disable generation and show progress
// during the run, and restore the generate caption afterwards.
TEST(RunControls, GenerationAndRebuildDifferInHelpListAndStatus)
{
    struct Case {
        RunKind kind;
        bool helpAfterBegin;
        bool listDuringRun;
        bool statusWritten;
    };
    const Case cases[] = {
        {RunKind::Generation, false, false, true},
        {RunKind::Rebuild, true, true, false},
    };
    for (const auto& c : cases) {
        HeadlessMainView view;
        ResultList results;
        results.beginRunControls(view, c.kind);
        results.beginRunList(view, c.kind);
        EXPECT_EQ(view.helpVisible, c.helpAfterBegin);
        EXPECT_FALSE(view.generateEnabled);
        EXPECT_FALSE(view.followUpVisible);
        EXPECT_TRUE(view.progressVisible);
        EXPECT_EQ(view.listEnabled, c.listDuringRun);

        results.endRun(view, c.kind);
        EXPECT_FALSE(view.progressVisible);
        EXPECT_TRUE(view.generateEnabled);
        EXPECT_TRUE(view.followUpVisible);
        EXPECT_TRUE(view.listEnabled);
        EXPECT_EQ(view.helpVisible, c.helpAfterBegin); // the help button stays hidden after a run
        EXPECT_GBK_EQ(view.generateCaption, "生成");
        if (c.statusWritten)
            EXPECT_GBK_EQ(view.statusText,
                          "提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。");
        else
            EXPECT_TRUE(view.statusTexts.empty());
    }
}

TEST(ResultList, BodySlicesFollowTheRowsAndANewRun)
{
    HeadlessMainView view;
    ResultList results;
    results.beginRunList(view, RunKind::Generation);
    for (const char* body : {"美达", "易通", "华信康"})
        results.add(view, G(body));
    struct Case {
        std::size_t first, count;
        std::vector<std::string> bodies;
    };
    const Case cases[] = {
        {0, 25, {G("美达"), G("易通"), G("华信康")}},
        {1, 1, {G("易通")}},
        {2, 5, {G("华信康")}},
        {3, 25, {}},
        {40, 25, {}},
    };
    for (const Case& c : cases) {
        // total is the whole row count whatever the slice. The count is clipped at the end, and a
        // first index at or past the end gives no bodies.
        const ResultList::BodySlice slice = results.bodiesSlice(c.first, c.count);
        EXPECT_EQ(slice.total, 3u);
        EXPECT_EQ(slice.bodies, c.bodies) << c.first << "+" << c.count;
    }
    // A new run, even a Rebuild, replaces the stored bodies, so the total drops to 1.
    results.beginRunList(view, RunKind::Rebuild);
    results.add(view, G("云腾"));
    EXPECT_EQ(results.bodiesSlice(0, 25).total, 1u);
    EXPECT_EQ(results.bodiesSlice(0, 25).bodies, std::vector<std::string>{G("云腾")});
}
