#include "assess/export.h"
#include "assess/name_attributes.h"
#include "assess_test_support.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace corvanta;
using namespace corvanta::assess;
using corvanta::test::G;

TEST(Export, PadRightAppendsSpacesAndNeverCuts)
{
    struct Case {
        std::string text;
        std::size_t width;
        std::string out;
    };
    const Case cases[] = {
        {"", 3, "   "},
        {"ab", 5, "ab   "},
        {"abcde", 5, "abcde"},
        {"abcdef", 5, "abcdef"},
        {G("澜鹭"), 10, G("澜鹭      ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(padRight(c.text, c.width), c.out) << c.text;
}

TEST(Export, BareNamesOneALine)
{
    EXPECT_EQ(shortlistExportText({}, false), "");
    EXPECT_EQ(shortlistExportText({}, true), "");
    EXPECT_EQ(shortlistExportText({G("澜鹭"), G("金天诺")}, false), G("澜鹭\r\n金天诺\r\n"));
}

TEST(Export, FirstNameDecidesTheFieldWidths)
{
    struct Case {
        std::vector<std::string> names;
        std::size_t w;
    };
    const Case cases[] = {
        {{G("澜鹭"), G("金天诺")}, 20},
        {{G("金天诺"), G("澜鹭")}, 20},
        {{G("苏州澜鹭"), G("澜鹭")}, 26},
        // A short first name keeps the narrow widths for the long ones after it.
        {{G("澜鹭"), G("苏州澜鹭")}, 20},
    };
    for (const Case& c : cases) {
        const auto lines = splitAligned(shortlistExportText(c.names, true), "\r\n");
        ASSERT_EQ(lines.size(), c.names.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& name = c.names[i];
            const NameAttributeTexts t = nameAttributeTexts(name);
            const std::string expected = padRight(name, 10) + padRight(t.pinyin, c.w + 4) +
                                         padRight(t.simplified, c.w) + padRight(t.kangxi, c.w) +
                                         padRight(t.elements, c.w);
            EXPECT_EQ(test::Gbk{lines[i]}, test::Gbk{expected}) << test::U(name);
            EXPECT_GE(lines[i].size(), 10 + c.w * 4 + 4);
        }
    }
}

// Needs the character tables.
TEST(Export, AttributeLineOfLanLu)
{
    const std::string text = shortlistExportText({G("澜鹭"), G("苏州澜鹭")}, true);
    EXPECT_TRUE(text.starts_with(G("澜鹭      澜(lan)鹭(lu)" + std::string(11, ' ') + "澜(15)鹭(18)")));
    const std::string first = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(first.substr(10, 24), padRight(G("澜(lan)鹭(lu)"), 24));
    EXPECT_EQ(first.substr(34, 20), padRight(G("澜(15)鹭(18)"), 20));
    EXPECT_EQ(first.substr(54, 20), padRight(G("澜(21)鹭(23)"), 20));
    EXPECT_TRUE(first.ends_with(padRight(G("瀾(水)鷺(火)"), 20)));
    EXPECT_EQ(first.size(), 94u);
}

TEST(Export, ShortlistExportWritesTheFileAndHandsItOver)
{
    test::ScratchDir dir;
    const auto list = dir.path() / "list.txt";
    std::filesystem::create_directories(dir.path());
    std::ofstream(list, std::ios::binary) << G("澜鹭\r\n金天诺\r\n");

    std::vector<std::filesystem::path> opened;
    const auto opener = [&](const std::filesystem::path& p) { opened.push_back(p); };
    const auto file = exportShortlist(dir.path(), list, false, opener);
    EXPECT_EQ(file.filename().string(), "导出列表.txt");
    EXPECT_EQ(dir.read(G("导出列表.txt")), G("澜鹭\r\n金天诺\r\n"));

    exportShortlist(dir.path(), list, true, opener);
    EXPECT_EQ(dir.read(G("导出列表.txt")), shortlistExportText({G("澜鹭"), G("金天诺")}, true));

    // An empty or missing shortlist still writes (an empty file) and opens it.
    exportShortlist(dir.path(), dir.path() / "missing.txt", true, opener);
    EXPECT_EQ(dir.read(G("导出列表.txt")), "");
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{file, file, file}));
}

TEST(Export, AllNamesAreWrittenAsTheyStand)
{
    test::ScratchDir dir;
    std::filesystem::path opened;
    const std::string names = G("苏州澜鹭软件有限公司\r\n苏州天诺软件有限公司\r\n");
    const auto file = exportAllNames(dir.path(), names, [&](const std::filesystem::path& p) { opened = p; });
    EXPECT_EQ(file.filename().string(), "本次生成的所有公司名.txt");
    EXPECT_EQ(opened, file);
    EXPECT_EQ(dir.read(G("本次生成的所有公司名.txt")), names);
    exportAllNames(dir.path(), "", {});
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(Export, AFailedWriteOpensNothing)
{
    // A data "directory" that is a plain file cannot take the export; an older
    // export must not be shown as if it were this one.
    test::ScratchDir dir;
    std::filesystem::create_directories(dir.path());
    const auto notADir = dir.path() / "plain-file";
    std::ofstream(notADir, std::ios::binary) << "x";
    int opened = 0;
    const auto opener = [&](const std::filesystem::path&) { ++opened; };
    EXPECT_TRUE(exportAllNames(notADir, G("苏州澜鹭软件有限公司\r\n"), opener).empty());
    const auto list = dir.path() / "list.txt";
    std::ofstream(list, std::ios::binary) << G("澜鹭\r\n");
    EXPECT_TRUE(exportShortlist(notADir, list, false, opener).empty());
    EXPECT_EQ(opened, 0);
}
