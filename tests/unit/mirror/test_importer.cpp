#include "mirror/importer.h"
#include "mirror_test_support.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace corvanta::mirror;
using namespace corvanta::mirror::test;
using corvanta::test::G;

namespace {

std::vector<std::string> names(const ParsedNames& p)
{
    std::vector<std::string> out;
    for (const auto& r : p.records)
        out.push_back(r.name);
    return out;
}

TEST(NameFile, Utf8TextWithBomAndCrLf)
{
    const ParsedNames p =
        parseNameFile("\xEF\xBB\xBF澜鹭\r\n  北澜鹭 \r\n\r\n# a comment\r\n科技\r\n", false);
    EXPECT_FALSE(p.gbk);
    EXPECT_EQ(names(p), (std::vector<std::string>{"澜鹭", "北澜鹭", "科技"}));
    EXPECT_EQ(p.lineNumbers, (std::vector<std::size_t>{1, 2, 5}));
    EXPECT_TRUE(p.bad.empty());
}

TEST(NameFile, GbkTextIsReadAsGbk)
{
    const ParsedNames p = parseNameFile(G("澜鹭\n北澜鹭\n") + "\x80\x80\n" + G("科技"), false);
    EXPECT_TRUE(p.gbk);
    EXPECT_EQ(names(p), (std::vector<std::string>{"澜鹭", "北澜鹭", "科技"}));
    ASSERT_EQ(p.bad.size(), 1u);
    EXPECT_EQ(p.bad[0].number, 3u);
}

TEST(NameFile, CsvFieldsHeaderAndBadLinesWithTheirNumbers)
{
    const std::string csv = "name,province,industry\n"
                            "澜鹭,江苏,软件\n"
                            "\"北,澜鹭\",浙江\n"
                            "a,b,c,d\n"
                            "\"open,江苏\n"
                            ",江苏,软件\n"
                            "<b>,江苏\n"
                            "\xF0\x9F\x98\x80,,\n" // an emoji: outside GBK
                            "\xC0\xBD\n"           // GBK bytes inside a UTF-8 file
                            "大澜鹭\n";
    const ParsedNames p = parseNameFile(csv, true);
    EXPECT_EQ(names(p), (std::vector<std::string>{"澜鹭", "北,澜鹭", "大澜鹭"}));
    EXPECT_EQ(p.records[0].province, "江苏");
    EXPECT_EQ(p.records[0].industry, "软件");
    EXPECT_EQ(p.records[1].province, "浙江");
    EXPECT_EQ(p.records[1].industry, "");
    std::vector<std::size_t> badLines;
    for (const auto& b : p.bad)
        badLines.push_back(b.number);
    EXPECT_EQ(badLines, (std::vector<std::size_t>{4, 5, 6, 7, 8, 9}));
}

// A name that reads like a header word is a name after the first line.
TEST(NameFile, OnlyTheFirstLineIsAHeader)
{
    const ParsedNames p = parseNameFile("名称,省份\n公司名称,江苏\nname\n", true);
    EXPECT_EQ(names(p), (std::vector<std::string>{"公司名称", "name"}));
}

TEST(NameFile, OverlongNamesAreBadLines)
{
    std::string longName;
    for (int i = 0; i < 65; ++i)
        longName += "澜";
    const ParsedNames p = parseNameFile(longName + "\n" + longName.substr(3) + "\n", false);
    ASSERT_EQ(p.bad.size(), 1u);
    EXPECT_EQ(p.bad[0].number, 1u);
    EXPECT_EQ(p.records.size(), 1u);
}

TEST(Import, ReportsBadLinesAndAddsNothingTwice)
{
    TempDir dir;
    const auto file = dir.path() / "names.txt";
    std::ofstream(file) << "澜鹭\n\x80\xFF\n北澜鹭\n澜鹭\n";
    auto store = openSqliteStore((dir.path() / "n.db").string(), false);
    std::ostringstream messages;
    const ImportReport first = importNameFile(*store, file, messages, false);
    EXPECT_EQ(first.added, 2u);
    EXPECT_EQ(first.present, 1u);
    ASSERT_EQ(first.bad.size(), 1u);
    EXPECT_EQ(first.bad[0].number, 2u);
    EXPECT_NE(messages.str().find("names.txt:2: not valid UTF-8, skipped"), std::string::npos)
        << messages.str();
    const ImportReport again = importNameFile(*store, file, messages, false);
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(again.present, 3u);
    EXPECT_EQ(store->size(), 2u);
}

TEST(Import, AMissingFileIsAnErrorAndTouchesNothing)
{
    TempDir dir;
    auto store = openSqliteStore((dir.path() / "n.db").string(), false);
    std::ostringstream messages;
    EXPECT_THROW(importNameFile(*store, dir.path() / "absent.txt", messages, false), StoreError);
}

} // namespace
