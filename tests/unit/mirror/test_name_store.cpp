// One suite, two stores: every behaviour of the duplicate-name search runs
// against SQLite and against a private PostgreSQL cluster.
#include "mirror/name_store.h"
#include "mirror_test_support.h"

#include <gtest/gtest.h>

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
        return store_->search({body, province, industry, limit});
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
    EXPECT_EQ(find("澜鹭", 2), (std::vector<std::string>{"澜鹭", "北澜鹭"}));
    EXPECT_EQ(find("澜鹭", 0), std::vector<std::string>{});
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
    EXPECT_EQ(find("澜", 3), (std::vector<std::string>{"澜", "澜鹭", "北澜鹭"}));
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
