// The flat row storage and the order in which rows and progress reach a view.
#include "generate/generators.h"
#include "generate/rows.h"
#include "helpers.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace corvanta;
using namespace corvanta::generate;
using corvanta::test::G;

namespace {

// Records every row and progress write as one line, in order.
class OrderView : public HeadlessMainView {
public:
    std::vector<std::string> calls;
    void appendCandidateRow(const NameCandidate& c) override
    {
        HeadlessMainView::appendCandidateRow(c);
        calls.push_back("row " + std::to_string(c.number));
    }
    void setStatusText(const std::string& text) override
    {
        HeadlessMainView::setStatusText(text);
        calls.push_back("status " + text.substr(6)); // after "进度："
    }
};

std::vector<NameCandidate> candidatesOf(RowStore& store)
{
    std::vector<NameCandidate> out;
    store.publish([&](const RowSpan& span) {
        for (std::uint32_t i = span.first; i < span.last; ++i)
            out.push_back(span.chunk->candidate(i));
    });
    return out;
}

} // namespace

TEST(RowStore, KeepsRowsThatDoNotFitARecordWithTheirOwnTexts)
{
    RowStore store;
    auto affixes = std::make_shared<RowAffixes>();
    affixes->prefix = G("苏州");
    affixes->prefixAttrs.traditionalText = G("蘇州");
    store.setAffixes(affixes);
    const NameCandidate odd{7, G("美达易信诚"), "x", 1, "y", 2, G("水火"), 99};
    store.appendSpelledOut(odd);
    RowRecord& r = store.appendRecord();
    r.number = 8;
    r.bodyBytes = 3;
    std::memcpy(r.body, G("美").c_str(), 2);
    r.body[2] = 'a';
    std::memcpy(r.traditional, G("美").c_str(), 2);
    r.elements = 2; // 水

    const auto rows = candidatesOf(store);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], odd);
    EXPECT_EQ(rows[1].body, G("美") + "a");
    EXPECT_EQ(rows[1].fullName, G("苏州美") + "a");
    EXPECT_EQ(rows[1].traditionalText, G("蘇州美")); // the odd byte has no traditional form
    EXPECT_GBK_EQ(rows[1].fiveElements, "水");
}

TEST(RowStore, PublishesEveryRowOnceAndInOrderAcrossChunks)
{
    RowStore store;
    std::vector<std::uint32_t> sizes;
    int appended = 0, seen = 0;
    for (int batch : {1, 2046, 3, 4000, 0, 1}) {
        for (int i = 0; i < batch; ++i)
            store.appendRecord().number = ++appended;
        store.publish([&](const RowSpan& span) {
            sizes.push_back(span.size());
            for (std::uint32_t i = span.first; i < span.last; ++i)
                EXPECT_EQ(span.chunk->record(i).number, ++seen);
        });
    }
    EXPECT_EQ(seen, 6051);
    // Chunks hold 2048 rows: a batch that crosses a boundary comes as two spans.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{1, 2046, 1, 2, 2046, 1954, 1}));
    const RowStore::Snapshot s = store.snapshot();
    ASSERT_EQ(s.chunks.size(), 3u);
    EXPECT_EQ(s.counts, (std::vector<std::uint32_t>{2048, 2048, 1955}));
    EXPECT_EQ(s.chunks[2]->record(1954).number, 6051);
}

TEST(CombinationRun, RowsReachTheViewBeforeTheProgressThatCountsThem)
{
    OrderView view;
    view.lengthIndex = 1;
    const GenerationData data;
    ResultList results;
    RandomSource random(std::uint64_t{1});
    RunContext run{view, data, results, random, {}};
    runCombination(run, {G("美"), G("达"), G("易"), G("信")});
    std::vector<std::string> expected = {"status 0/64"};
    for (int row = 1; row <= 24; ++row) {
        expected.push_back("row " + std::to_string(row));
        if (row % 10 == 0) expected.push_back("status " + std::to_string(row) + "/64");
    }
    expected.push_back("status " + endOfRunHint().substr(6));
    EXPECT_EQ(view.calls, expected);
    EXPECT_EQ(results.rowCount(), 24);
    EXPECT_EQ(results.resultBodies().substr(0, 8), G("美达易") + "\r\n");
}

TEST(CombinationRun, RowsOfTheFlatWayEqualRowsMadeOneByOne)
{
    HeadlessMainView fast;
    fast.lengthIndex = 1;
    fast.boxes[Box::RegionPrefix] = G("苏州");
    fast.boxes[Box::IndustrySuffix] = G("软件有限公司");
    const GenerationData data;
    ResultList results;
    RandomSource random(std::uint64_t{1});
    RunContext run{fast, data, results, random, {}};
    const std::vector<std::string> chars = {G("澜"), G("鹭"), G("垚"), G("钟"), G("龘")};
    runCombination(run, chars);
    ASSERT_EQ(fast.rows.size(), 60u);
    ResultList single;
    single.setAffixes(G("苏州"), G("软件有限公司"));
    for (const auto& row : fast.rows) {
        NameCandidate expected = single.makeCandidate(row.body);
        expected.number = row.number;
        EXPECT_EQ(row, expected) << test::U(row.body);
    }
    EXPECT_GBK_EQ(fast.rows[0].traditionalText, "蘇州瀾鷺垚軟件有限公司");
}
