// The name check on the command line, --clean, and the spreadsheet exports
// read back the way a spreadsheet program would read them.
#include "charbase/gbk.h"
#include "check/word_lists.h"
#include "support/cli_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvanta::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

std::string verdictOf(const std::string& tsv, const std::string& rule)
{
    for (const auto& l : lines(tsv))
        if (l.rfind(rule + "\t", 0) == 0) {
            const auto a = l.find('\t', rule.size() + 1);
            return l.substr(a + 1, l.find('\t', a + 1) - a - 1);
        }
    return "(missing)";
}

TEST(CheckCli, AnArticleTwelveWordFailsWithExitOne)
{
    const auto r = runCli({"check", "--prefix", "苏州", "--body", "中华", "--suffix", "科技有限公司"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lines(r.out).front(), "rule\tarticle\tverdict\tdetail");
    EXPECT_EQ(verdictOf(r.out, "national-words"), "fail");
    EXPECT_NE(r.out.find("第十二条"), std::string::npos);
    EXPECT_NE(r.err.find("不构成法律意见"), std::string::npos) << "the disclaimer is said once";
}

TEST(CheckCli, AGoodNamePassesEveryRuleWithExitZero)
{
    const auto r = runCli({"check", "--body", "澜鹭", "--prefix", "苏州", "--suffix", "软件有限公司"});
    EXPECT_EQ(r.code, 0) << r.out;
    const auto rows = lines(r.out);
    ASSERT_EQ(rows.size(), 19u); // the header, 17 rules and the sound-alike row
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_NE(rows[i].find("\tpass\t"), std::string::npos) << rows[i];
}

TEST(CheckCli, TheCasesOfTheReviewComeOutRight)
{
    const auto good = runCli({"check", "--prefix", "晋中", "--body", "国泰", "--suffix", "科技有限公司"});
    EXPECT_EQ(good.code, 0) << good.out;
    EXPECT_EQ(verdictOf(good.out, "national-words"), "pass");
    const auto wude = runCli({"check", "--prefix", "苏州", "--body", "吴德", "--suffix", "科技有限公司"});
    EXPECT_EQ(verdictOf(wude.out, "homophone"), "warn");
    EXPECT_NE(wude.out.find("无德"), std::string::npos);
    const auto zisha = runCli({"check", "--prefix", "苏州", "--body", "紫砂", "--suffix", "科技有限公司"});
    EXPECT_EQ(verdictOf(zisha.out, "homophone"), "pass");
}

TEST(CheckCli, TheEvaluationOfAStandardCharacterDoesNotSayItMayFail)
{
    // 璟 has a GBK lead byte of 0xAD, the range symbols share.
    const auto r = runCli({"evaluate", "--body", "璟瑞"});
    EXPECT_EQ(r.out.find("可能无法通过</font>"), std::string::npos);
    EXPECT_NE(runCli({"evaluate", "--body", "龍騰"}).out.find("可能无法通过</font>"), std::string::npos);
}

TEST(CheckCli, StdinGivesOneTsvRowABodyWithTheWorstVerdictAndExitZero)
{
    const auto r = runCli({"check", "--stdin", "--prefix", "晋中", "--suffix", "科技有限公司"},
                          "国泰\r\n吴德\n\n中华\n九泉\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto rows = lines(r.out);
    const std::vector<std::string> expected = {"body\tverdict\trules", "国泰\tpass\t",
                                               "吴德\twarn\thomophone", "中华\tfail\tnational-words",
                                               "九泉\twarn\tpublic-order"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(runCli({"check", "--stdin", "--body", "国泰"}).code, 2);
}

TEST(CheckCli, WarningsAloneKeepExitZeroAndNameTheSoundAlike)
{
    const auto r = runCli({"check", "--prefix", "苏州", "--body", "杜子腾", "--suffix", "软件有限公司"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(verdictOf(r.out, "homophone"), "warn");
    EXPECT_NE(r.out.find("肚子疼"), std::string::npos);
}

TEST(CheckCli, RefusesAMissingBodyAndTextGbkCannotHold)
{
    EXPECT_EQ(runCli({"check", "--prefix", "苏州"}).code, 2);
    EXPECT_EQ(runCli({"check", "--body", "澜\xF0\x9F\x98\x80"}).code, 2);
}

TEST(CheckCli, CleanKeepsOnlyNamesWithoutFailuresOrSoundAlikes)
{
    const auto r = runCli({"filter", "--clean"}, "澜鹭\n中华\n杜子腾\n美达\n宏达博彩\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "澜鹭\n美达\n");
    const auto g = runCli({"generate", "--mode", "combination", "--chars", "中华美达", "--prefix", "苏州",
                           "--suffix", "软件有限公司", "--length", "2", "--clean"});
    EXPECT_EQ(g.code, 0) << g.err;
    EXPECT_EQ(g.out.find("中华\t"), std::string::npos) << g.out;
    EXPECT_NE(g.out.find("美达"), std::string::npos) << g.out;
}

TEST(CheckCli, NoAutoMode2BodyOfTenThousandHoldsABlocklistedWord)
{
    int bodies = 0;
    for (int seed = 1; bodies < 10000; ++seed) {
        const std::string length = std::to_string(2 + seed % 3);
        const auto r =
            runCli({"generate", "--mode", "auto2", "--length", length, "--seed", std::to_string(seed)});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto rows = lines(r.out);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const std::string body = rows[i].substr(rows[i].rfind('\t') + 1);
            ASSERT_FALSE(check::isScreenedOut(toGbk(body).value_or(""))) << body;
            ++bodies;
        }
    }
}

struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "corvanta-sheet-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string unzipped(const fs::path& xlsx, const std::string& member)
{
    const std::string cmd = "unzip -p '" + xlsx.string() + "' " + member;
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST(SheetExport, GenerateWritesAnXlsxWithEveryColumnAndTheCheck)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path out = dir.path / "名单.xlsx";
    const auto r = runCli({"generate", "--mode", "combination", "--chars", "澜鹭博彩", "--length", "2",
                           "--format", "xlsx", "--output", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string strings = unzipped(out, "xl/sharedStrings.xml");
    for (const char* column :
         {"编号", "公司名", "简体笔画", "繁体字", "康熙笔画", "五行属性", "评分", "主体", "检查", "提示"})
        EXPECT_NE(strings.find(column), std::string::npos) << column;
    EXPECT_NE(strings.find("苏州澜鹭软件有限公司"), std::string::npos);
    EXPECT_NE(strings.find("不合规"), std::string::npos) << "博彩 fails art. 11(5)";
    const std::string sheet = unzipped(out, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<v>1</v>"), std::string::npos) << "numbers stay numbers";
    EXPECT_EQ(runCli({"generate", "--mode", "auto1", "--format", "xlsx"}).code, 2) << "xlsx needs --output";
}

TEST(SheetExport, AShortlistBecomesCsvWithABomOrXlsx)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path list = dir.path / "list.txt";
    std::ofstream(list, std::ios::binary) << toGbk("澜鹭\r\n中华\r\n").value();
    const fs::path csv = dir.path / "list.csv";
    ASSERT_EQ(runCli({"export-sheet", list.string(), "--format", "csv", "--output", csv.string(), "--prefix",
                      "苏州", "--suffix", "软件有限公司"})
                  .code,
              0);
    std::ifstream in(csv, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("苏州澜鹭软件有限公司,澜鹭,苏(su)州(zhou)澜(lan)鹭(lu)软(ruan)"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n苏州中华软件有限公司,中华,"), std::string::npos);
    EXPECT_NE(text.find("不合规"), std::string::npos);

    const fs::path xlsx = dir.path / "list.xlsx";
    ASSERT_EQ(runCli({"export-sheet", list.string(), "--output", xlsx.string()}).code, 0);
    EXPECT_NE(unzipped(xlsx, "xl/sharedStrings.xml").find("澜(lan)鹭(lu)"), std::string::npos);
}

TEST(SheetExport, AnUnwritableTargetIsReportedAndLeavesNothing)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path list = dir.path / "list.txt";
    std::ofstream(list, std::ios::binary) << "x\r\n";
    const auto r =
        runCli({"export-sheet", list.string(), "--output", (dir.path / "no" / "such.xlsx").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("无法写入文件"), std::string::npos) << r.err;
    EXPECT_EQ(runCli({"export-sheet", (dir.path / "none.txt").string(), "--output", "x.xlsx"}).code, 1);
}

TEST(SheetExport, FileNamesKeepCharactersGbkLacks)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    for (const std::string name : {"한국", "jörg", "Zoë"}) {
        const fs::path folder = dir.path / name;
        fs::create_directories(folder);
        const fs::path list = folder / (name + ".txt");
        std::ofstream(list, std::ios::binary) << toGbk("澜鹭\r\n").value();
        const fs::path csv = folder / (name + ".csv");
        const auto r = runCli({"export-sheet", list.string(), "--format", "csv", "--output", csv.string()});
        EXPECT_EQ(r.code, 0) << name << ": " << r.err;
        EXPECT_TRUE(fs::is_regular_file(csv)) << name;
        const fs::path xlsx = folder / (name + ".xlsx");
        EXPECT_EQ(runCli({"export-sheet", list.string(), "--output=" + xlsx.string()}).code, 0) << name;
        EXPECT_TRUE(fs::is_regular_file(xlsx)) << name;
        const fs::path generated = folder / ("名单" + name + ".xlsx");
        const auto g =
            runCli({"generate", "--mode", "combination", "--chars", "澜鹭", "--length", "2", "--format",
                    "xlsx", "--output", generated.string(), "--data-dir", folder.string()});
        EXPECT_EQ(g.code, 0) << name << ": " << g.err;
        EXPECT_TRUE(fs::is_regular_file(generated)) << name;
    }
    // Texts are still GBK: a prefix GBK lacks is refused by name.
    const fs::path list = dir.path / "l.txt";
    std::ofstream(list, std::ios::binary) << "x\r\n";
    const auto bad = runCli({"export-sheet", list.string(), "--output", (dir.path / "o.csv").string(),
                             "--format", "csv", "--prefix", "한국"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("한국"), std::string::npos) << bad.err;
}

TEST(SheetExport, ALinkLoopIsRefusedAndKeptAndStaleTemporariesBesideTheFileSwept)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path list = dir.path / "list.txt";
    std::ofstream(list, std::ios::binary) << "x\r\n";
    fs::create_symlink("b.xlsx", dir.path / "a.xlsx");
    fs::create_symlink("a.xlsx", dir.path / "b.xlsx");
    EXPECT_EQ(runCli({"export-sheet", list.string(), "--output", (dir.path / "a.xlsx").string()}).code, 1);
    EXPECT_TRUE(fs::is_symlink(dir.path / "a.xlsx"));
    EXPECT_EQ(fs::read_symlink(dir.path / "a.xlsx"), "b.xlsx");

    // What a writer killed mid-export leaves: a temporary of a process gone.
    const pid_t gone = [] {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }();
    const fs::path stale = dir.path / (".corvanta-tmp-" + std::to_string(gone) + "-abc123");
    std::ofstream(stale) << "half";
    ASSERT_EQ(runCli({"export-sheet", list.string(), "--output", (dir.path / "out.xlsx").string()}).code, 0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::is_regular_file(dir.path / "out.xlsx"));
}

} // namespace
} // namespace corvanta::test
