// One suite, two stores: every behaviour of the duplicate-name search runs
// against SQLite and against a private PostgreSQL cluster.
#include "mirror/name_store.h"
#include "mirror_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace corvanta::mirror;
using namespace corvanta::mirror::test;

namespace {

enum class Kind { sqlite, postgres };

class NameStoreTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        if (GetParam() == Kind::sqlite) {
            store_ = openSqliteStore((dir_.path() / "names.db").string(), false);
            return;
        }
        std::string why;
        PostgresCluster* cluster = PostgresCluster::shared(why);
        if (!cluster) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
        store_ = openPostgresStore(cluster->freshDatabase());
    }

    void load(const std::vector<NameRecord>& records)
    {
        auto batch = store_->beginImport();
        for (const auto& r : records)
            batch->add(r);
        batch->commit();
    }

    std::vector<std::string> find(const std::string& body, std::size_t limit = 50,
                                  const std::string& province = {}, const std::string& industry = {})
    {
        return store_->search({body, province, industry, limit, {}});
    }

    TempDir dir_;
    std::unique_ptr<NameStore> store_;
};

const std::vector<NameRecord> kNames = {
    {"澜鹭科技", "江苏", "软件"}, {"北澜鹭", "江苏", "餐饮"}, {"澜鹭", "浙江", "软件"},
    {"澜鹭", "江苏", "软件"},     {"鹭澜鹭", "江苏", "软件"}, {"蓝鹭", "江苏", "软件"},
    {"澜", "上海", ""},           {"A&B澜鹭\"x\"", "", ""},   {"大澜鹭集团", "浙江", "餐饮"},
};

TEST_P(NameStoreTest, ExactMatchFirstThenShorterNamesInCodePointOrder)
{
    load(kNames);
    // 澜鹭 twice in the data (two provinces) is listed once.
    EXPECT_EQ(find("澜鹭"), (std::vector<std::string>{"澜鹭", "北澜鹭", "鹭澜鹭", "澜鹭科技", "大澜鹭集团",
                                                      "A&B澜鹭\"x\""}));
    // Cut short, the search keeps the exact name and the first matches in
    // import order: it never fetches every match to sort them.
    EXPECT_EQ(find("澜鹭", 2), (std::vector<std::string>{"澜鹭", "澜鹭科技"}));
    // The rows of one name in two provinces do not take the place of a
    // fourth name.
    EXPECT_EQ(find("鹭", 4), (std::vector<std::string>{"澜鹭", "北澜鹭", "鹭澜鹭", "澜鹭科技"}));
    EXPECT_EQ(find("澜鹭", 0), std::vector<std::string>{});
}

TEST_P(NameStoreTest, ACommonKeyStopsAtTheLimit)
{
    std::vector<NameRecord> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back({"澜" + std::to_string(i) + "科技有限公司", i % 2 ? "江苏" : "浙江", ""});
    many.push_back({"有限公司", "", ""});
    load(many);
    const auto found = find("有限公司");
    ASSERT_EQ(found.size(), 50u);
    EXPECT_EQ(found[0], "有限公司");
    EXPECT_EQ(found[1], "澜0科技有限公司");
    EXPECT_EQ(found[49], "澜48科技有限公司");
    EXPECT_EQ(find("有限", 50, "江苏").size(), 50u);
    EXPECT_EQ(find("9科技有限", 5),
              (std::vector<std::string>{"澜9科技有限公司", "澜19科技有限公司", "澜29科技有限公司",
                                        "澜39科技有限公司", "澜49科技有限公司"}));
}

// A search whose client has gone, or whose deadline passed, gives up at once
// rather than finishing work nobody will read.
TEST_P(NameStoreTest, ACancelledSearchStops)
{
    std::vector<NameRecord> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back({"澜" + std::to_string(i) + "有限公司", "", ""});
    load(many);
    std::atomic<bool> gone{true};
    SearchQuery q{"有限", "", "", 50, {}};
    q.control.cancelled = &gone;
    EXPECT_EQ(store_->search(q), std::vector<std::string>{});
    q.control.cancelled = nullptr;
    q.control.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    EXPECT_EQ(store_->search(q), std::vector<std::string>{});
    gone = false;
    q.control.cancelled = &gone;
    q.control.deadline = std::chrono::steady_clock::time_point::max();
    EXPECT_EQ(store_->search(q).size(), 50u);
}

TEST_P(NameStoreTest, OnlyNamesHoldingTheWholeBodyInARow)
{
    load(kNames);
    // 鹭澜鹭 holds both bigrams of 澜鹭澜 (澜鹭, 鹭澜) but not the text itself.
    EXPECT_EQ(find("澜鹭澜"), std::vector<std::string>{});
    EXPECT_EQ(find("鹭澜"), std::vector<std::string>{"鹭澜鹭"});
    EXPECT_EQ(find("科技"), std::vector<std::string>{"澜鹭科技"});
    EXPECT_EQ(find("不存在"), std::vector<std::string>{});
    EXPECT_EQ(find(""), std::vector<std::string>{});
}

TEST_P(NameStoreTest, OneCharacterBodiesAndQuotesInNames)
{
    load(kNames);
    EXPECT_EQ(find("蓝"), std::vector<std::string>{"蓝鹭"});
    EXPECT_EQ(find("澜", 3), (std::vector<std::string>{"澜", "北澜鹭", "澜鹭科技"}));
    EXPECT_EQ(find("B澜"), std::vector<std::string>{"A&B澜鹭\"x\""});
    EXPECT_EQ(find("\"x\""), std::vector<std::string>{"A&B澜鹭\"x\""});
}

TEST_P(NameStoreTest, ProvinceAndIndustryNarrowTheSearch)
{
    load(kNames);
    EXPECT_EQ(find("澜鹭", 50, "浙江"), (std::vector<std::string>{"澜鹭", "大澜鹭集团"}));
    EXPECT_EQ(find("澜鹭", 50, "江苏", "软件"), (std::vector<std::string>{"澜鹭", "鹭澜鹭", "澜鹭科技"}));
    EXPECT_EQ(find("澜鹭", 50, "", "餐饮"), (std::vector<std::string>{"北澜鹭", "大澜鹭集团"}));
    EXPECT_EQ(find("澜鹭", 50, "西藏"), std::vector<std::string>{});
}

TEST_P(NameStoreTest, ImportIsIdempotentAndAllOrNothing)
{
    {
        auto batch = store_->beginImport();
        for (const auto& r : kNames)
            batch->add(r);
        EXPECT_EQ(batch->commit(), 9u);
    }
    {
        auto batch = store_->beginImport();
        for (const auto& r : kNames)
            batch->add(r);
        batch->add({"新名字", "", ""});
        batch->add({"新名字", "", ""});
        EXPECT_EQ(batch->commit(), 1u);
    }
    {
        // Never committed: none of it stays.
        auto batch = store_->beginImport();
        batch->add({"半途而废", "", ""});
    }
    EXPECT_EQ(store_->size(), 10u);
    EXPECT_EQ(find("半途"), std::vector<std::string>{});
}

// A pooled connection the server dropped (as a restart does) is replaced
// on the next search instead of failing it.
TEST(PostgresStore, ADroppedPooledConnectionIsReplaced)
{
    std::string why;
    PostgresCluster* cluster = PostgresCluster::shared(why);
    if (!cluster) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
    const std::string conninfo = cluster->freshDatabase();
    auto store = openPostgresStore(conninfo);
    {
        auto batch = store->beginImport();
        batch->add({"澜鹭科技", "", ""});
        batch->commit();
    }
    ASSERT_EQ(store->search({"澜鹭", "", "", 50, {}}), std::vector<std::string>{"澜鹭科技"});
    ASSERT_TRUE(cluster->runSql(conninfo, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                          " WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    EXPECT_EQ(store->search({"澜鹭", "", "", 50, {}}), std::vector<std::string>{"澜鹭科技"});
}

// A connection keeps the time limit of its last search while it still fits:
// a later search with less time left must not inherit a longer one. The
// table is held locked, so only the limits end these searches.
TEST(PostgresStore, EachSearchStopsAtItsOwnDeadlineOnAPooledConnection)
{
    std::string why;
    PostgresCluster* cluster = PostgresCluster::shared(why);
    if (!cluster) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
    const std::string conninfo = cluster->freshDatabase();
    auto store = openPostgresStore(conninfo, {std::chrono::seconds(5), std::chrono::seconds(20)});
    {
        auto batch = store->beginImport();
        batch->add({"澜鹭科技", "", ""});
        batch->commit();
    }
    const auto within = [&](std::chrono::milliseconds deadline) {
        SearchQuery q{"澜鹭", "", "", 50, {}};
        if (deadline.count() > 0) q.control.deadline = std::chrono::steady_clock::now() + deadline;
        return store->search(q);
    };
    ASSERT_EQ(within(std::chrono::milliseconds(0)), std::vector<std::string>{"澜鹭科技"});
    ASSERT_EQ(within(std::chrono::seconds(10)), std::vector<std::string>{"澜鹭科技"});

    std::thread holder(
        [&] { cluster->runSql(conninfo, "BEGIN; LOCK TABLE corvanta_names; SELECT pg_sleep(6); COMMIT;"); });
    const std::string locked = "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_locks"
                               " WHERE relation = 'corvanta_names'::regclass AND mode = 'AccessExclusiveLock'"
                               " AND granted) THEN RAISE EXCEPTION 'not yet'; END IF; END$$";
    while (!cluster->runSql(conninfo, locked))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const auto deadline : {std::chrono::milliseconds(300), std::chrono::milliseconds(200)}) {
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(within(deadline), std::vector<std::string>{}) << deadline.count();
        // Well before the lock goes (6 s) or the configured limit (20 s).
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3)) << deadline.count();
    }
    holder.join();
    EXPECT_EQ(within(std::chrono::milliseconds(0)), std::vector<std::string>{"澜鹭科技"});
}

INSTANTIATE_TEST_SUITE_P(Stores, NameStoreTest, ::testing::Values(Kind::sqlite, Kind::postgres),
                         [](const auto& p) { return p.param == Kind::sqlite ? "Sqlite" : "Postgres"; });

TEST(NameGrams, CharactersAndPairsOfCodePoints)
{
    EXPECT_EQ(nameGrams("澜鹭a"), (std::vector<std::string>{"澜", "澜鹭", "鹭", "鹭a", "a"}));
    EXPECT_EQ(queryGrams("澜鹭澜鹭"), (std::vector<std::string>{"澜鹭", "鹭澜"}));
    EXPECT_EQ(queryGrams("澜"), std::vector<std::string>{"澜"});
    EXPECT_EQ(queryGrams(""), std::vector<std::string>{});
}

TEST(StoreUrl, SchemesPickTheStore)
{
    EXPECT_TRUE(isPostgresUrl("postgresql://u@h/db"));
    EXPECT_TRUE(isPostgresUrl("postgres://h/db"));
    EXPECT_TRUE(isPostgresUrl("host=/tmp dbname=x"));
    EXPECT_FALSE(isPostgresUrl("sqlite:/var/lib/names.db"));
    EXPECT_FALSE(isPostgresUrl("names.db"));
}

} // namespace
