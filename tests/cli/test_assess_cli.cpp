#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"
#include "cli/cli.h"
#include "support/cli_runner.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

using corvanta::test::CliResult;
using corvanta::test::G;
using corvanta::test::runCli;

namespace {

const std::string kShortlist = CORVANTA_FIXTURES_DIR "/assess/shortlist_lanlu.txt";

} // namespace

// Needs the character tables.
TEST(AssessCli, EvaluateSummaryGivesBodyAndWholeSums)
{
    const CliResult r =
        runCli({"evaluate", "--prefix", "苏州", "--body", "澜鹭", "--suffix", "软件有限公司", "--summary"});
    ASSERT_EQ(r.code, 0) << r.err;
    // 蘇22 州6 瀾21 鷺23 軟11 件6 有6 限14 公4 司5: 118 folds to 38, 半吉.
    EXPECT_EQ(r.out, "part\tsum\tfolded\tscore\n"
                     "body\t44\t44\t98\n"
                     "whole\t118\t38\t99\n");
}

TEST(AssessCli, EvaluatePrintsTheReportPage)
{
    const CliResult general = runCli({"evaluate", "--general", "--body", "ABC123"});
    EXPECT_EQ(general.code, 0);
    EXPECT_EQ(general.out, "");
    const CliResult summary = runCli({"evaluate", "--general", "--body", "ABC123", "--summary"});
    EXPECT_EQ(summary.out, "part\tsum\tfolded\tscore\n");

    const CliResult page =
        runCli({"evaluate", "--prefix", "苏州", "--body", "澜鹭", "--suffix", "软件有限公司"});
    EXPECT_EQ(page.code, 0);
    EXPECT_TRUE(page.out.starts_with("<html>\n\n<head>\n"));
    EXPECT_NE(page.out.find("整体名称："), std::string::npos);
    EXPECT_NE(page.out.find(">苏州澜鹭软件有限公司</font>"), std::string::npos);

    const CliResult gbk = runCli({"--encoding", "gbk", "evaluate", "--general", "--body", "澜鹭"});
    EXPECT_TRUE(gbk.out.starts_with("<html>\r\n"));
    EXPECT_NE(gbk.out.find(G(">澜鹭</font>")), std::string::npos);
}

TEST(AssessCli, AttributesListOneRowPerName)
{
    const CliResult r = runCli({"attributes", "澜鹭", "ab"});
    ASSERT_EQ(r.code, 0);
    const auto lines = corvanta::splitAligned(r.out, "\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "name\tpinyin\tsimplified\tsimplifiedTotal\tkangxi\tkangxiTotal\telements");
    EXPECT_EQ(lines[2], "ab\tab()\tab(-1)\t-1\tab(0)\t0\tab(未)");
}

// Needs the character tables.
TEST(AssessCli, AttributesOfLanLu)
{
    const CliResult r = runCli({"attributes", "澜鹭"});
    EXPECT_NE(r.out.find("澜鹭\t澜(lan)鹭(lu)\t澜(15)鹭(18)\t33\t澜(21)鹭(23)\t44\t瀾(水)鷺(火)\n"),
              std::string::npos)
        << r.out;
}

TEST(AssessCli, ExportShortlistPrintsTheExportText)
{
    const CliResult bare = runCli({"export-shortlist", kShortlist});
    ASSERT_EQ(bare.code, 0) << bare.err;
    EXPECT_EQ(bare.out, "澜鹭\n金天诺\n苏州澜鹭\n");

    const CliResult gbk = runCli({"--encoding", "gbk", "export-shortlist", kShortlist, "--attributes"});
    ASSERT_EQ(gbk.code, 0);
    const auto lines = corvanta::splitAligned(gbk.out, "\r\n");
    ASSERT_EQ(lines.size(), 3u);
    // The first name has two characters: widths 10, 24, 20, 20, 20.
    EXPECT_TRUE(lines[0].starts_with(G("澜鹭      澜(")));
    EXPECT_EQ(lines[0].find(G("澜(")), 10u);
    EXPECT_EQ(lines[0].find(G("澜("), 12), 34u);
    EXPECT_EQ(lines[2].find(G("苏(")), 10u);
}

TEST(AssessCli, BadInvocationsAreUsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"evaluate", "--prefix", "苏州"},
        {"evaluate", "--body"},
        {"evaluate", "--body", "澜鹭", "extra"},
        {"attributes"},
        {"export-shortlist"},
        {"export-shortlist", "a", "b"},
        {"export-shortlist", kShortlist, "--widths", "3"},
    };
    for (const auto& args : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, corvanta::cli::kExitUsage) << args.size();
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(r.out, "");
    }
    const CliResult missing = runCli({"export-shortlist", "/nonexistent/list.txt"});
    EXPECT_EQ(missing.code, corvanta::cli::kExitFailure);
    EXPECT_NE(missing.err.find("/nonexistent/list.txt"), std::string::npos);
}
