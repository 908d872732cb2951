// corvanta-cli lookup, luck and query, run in-process.
#include "support/cli_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvanta::test::CliResult;
using corvanta::test::runCli;

TEST(CliCharbase, LookupPrintsOneRowPerUnit)
{
    const CliResult r = runCli({"lookup", "苏州澜鹭垚"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "char\tsimplified\tkangxi\tpinyin\telement\ttraditional\n"
                     "苏\t7\t22\tsu\t木\t蘇\n"
                     "州\t6\t6\tzhou\t金\t州\n"
                     "澜\t15\t21\tlan\t水\t瀾\n"
                     "鹭\t18\t23\tlu\t火\t鷺\n"
                     "垚\t-1\t9\t\t土\t垚\n");
}

TEST(CliCharbase, LookupOfAnAsciiLedUnitKnowsNothing)
{
    // "1号" cuts into the unit of "1" and the lead byte of 号 (shown as U+FFFD),
    // which no table holds; the lone trail byte is no unit.
    const CliResult r = runCli({"lookup", "1号"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "char\tsimplified\tkangxi\tpinyin\telement\ttraditional\n"
                     "1\uFFFD\t-1\t0\t\t未\t1\uFFFD\n");
}

TEST(CliCharbase, LuckPrintsFoldedClassAndScore)
{
    const CliResult r = runCli({"luck", "26", "82", "161", "482", "0", "-3"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "number\tfolded\tclass\tscore\n"
                     "26\t26\t半吉\t99\n"
                     "82\t2\t凶\t98\n"
                     "161\t81\t吉\t100\n"
                     "482\t82\t\t0\n"
                     "0\t0\t\t0\n"
                     "-3\t-3\t\t0\n");
}

TEST(CliCharbase, QueryPrintsTheResultBox)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"query", "--tab", "2", "澜"}, "瀾(21)\n"},
        {{"query", "--tab", "1", "中 国"}, "中(4) 国(8)\n"},
        {{"query", "--tab=0", "苏州"}, "苏(木)州(金)\n"},
        {{"query", "--tab", "3", "中"}, "中(zhong)\n"},
    };
    for (const auto& [args, out] : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, 0) << args.back() << ": " << r.err;
        EXPECT_EQ(r.out, out) << args.back();
    }
}

TEST(CliCharbase, QueryWithoutChineseText)
{
    const CliResult r = runCli({"query", "--tab", "1", "ab，\n"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "，(-1)\n");
}

TEST(CliCharbase, RefusalsAndBadInputExitWithUsageCode)
{
    std::string longText;
    for (int i = 0; i < 101; ++i)
        longText += "中";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"query", "--tab", "1", ""}, "请输入至少一个字"},
        {{"query", "--tab", "1", longText}, "输入的文字不能超过100个"},
        {{"query", "--tab", "4", "中"}, "--tab"},
        {{"query", "--tab", "x", "中"}, "--tab"},
        {{"query", "中"}, "--tab"},
        {{"query", "--tab", "1"}, "TEXT"},
        {{"query", "--tab", "1", "中", "国"}, "TEXT"},
        {{"luck", "26", "abc"}, "abc"},
        {{"luck", "99999999999"}, "99999999999"},
        {{"luck", "2.5"}, "2.5"},
        {{"luck"}, "number"},
        {{"lookup"}, "TEXT"},
        {{"lookup", "😀"}, "GBK"},
        {{"query", "--tab", "0", "€😀"}, "GBK"},
        // GBK's single byte for € would swallow the 澜 after it.
        {{"lookup", "€澜"}, "GBK"},
    };
    for (const auto& [args, needle] : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_TRUE(r.out.empty()) << args.back() << ": " << r.out;
        EXPECT_NE(r.err.find(needle), std::string::npos) << args.back() << ": " << r.err;
    }
}

TEST(CliCharbase, GbkOutputOnRequest)
{
    const CliResult r = runCli({"--encoding", "gbk", "query", "--tab", "1", "，"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "\xA3\xAC(-1)\r\n");
}

TEST(CliProgram, VersionAndHelpGoToStandardOutputWithExitZero)
{
    for (const char* flag : {"--version", "-V"}) {
        const CliResult r = runCli({flag});
        EXPECT_EQ(r.code, 0) << flag;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "corvanta-cli (Corvanta) 8.0") << flag;
        EXPECT_EQ(r.err, "") << flag;
    }
    for (const char* flag : {"--help", "-h", "help"}) {
        const CliResult r = runCli({flag});
        EXPECT_EQ(r.code, 0) << flag;
        EXPECT_EQ(r.out.rfind("Usage: corvanta-cli", 0), 0u) << r.out;
        for (const char* part : {"--version", "lookup TEXT", "export-sheet FILE", "Report bugs to"})
            EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
    // No command at all is a usage error, on standard error.
    const CliResult none = runCli({});
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("usage: corvanta-cli"), std::string::npos);
}
