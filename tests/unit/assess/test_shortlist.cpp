#include "app/file_io.h"
#include "assess/shortlist.h"
#include "assess_test_support.h"
#include "charbase/gbk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

using namespace corvanta;
using namespace corvanta::assess;
using corvanta::app::readFileBytes;
using corvanta::test::G;

namespace {

void writeRaw(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

TEST(Shortlist, FileNameJoinsSuffixAndPrefix)
{
    struct Case {
        const char* suffix;
        const char* prefix;
        const char* name;
    };
    const Case cases[] = {
        {"软件有限公司", "苏州", "软件有限公司_苏州__Name.txt"},
        {"科技有限公司", "苏州", "科技有限公司_苏州__Name.txt"},
        {"软件有限公司", "", "软件有限公司___Name.txt"},
        // Anything that could lead out of the data directory is neutralised, readably.
        {"../../etc", "x/y", "______etc_x_y__Name.txt"},
        {"a\\b", "c\td\n", "a_b_c_d___Name.txt"},
        {"...", "v1.0", "__._v1.0__Name.txt"},
    };
    for (const Case& c : cases)
        EXPECT_GBK_EQ(shortlistFileName(G(c.suffix), G(c.prefix)), c.name);
}

TEST(Shortlist, PathAlwaysLiesInTheDataDirectoryUnderItsUtf8Name)
{
    const std::filesystem::path dir = "/data/Corvanta";
    const std::pair<const char*, const char*> inputs[] = {
        {"软件有限公司", "苏州"}, {"/../../", ".."}, {"..", "/"}, {"a/../../b", "../c"}};
    for (const auto& [suffix, prefix] : inputs) {
        const auto path = shortlistPath(dir, G(suffix), G(prefix));
        EXPECT_EQ(path.parent_path(), dir) << suffix << " " << prefix;
        EXPECT_EQ(path.lexically_normal().parent_path(), dir) << suffix << " " << prefix;
    }
    // On disk the name is UTF-8, as the desktop expects.
    EXPECT_EQ(shortlistPath(dir, G("软件有限公司"), G("苏州")).filename().string(),
              "软件有限公司_苏州__Name.txt");
}

TEST(Shortlist, AddsOnlyNamesNotAlreadyContainedAnywhere)
{
    test::ScratchDir dir;
    const auto file = shortlistPath(dir.path(), G("软件有限公司"), G("苏州"));
    EXPECT_TRUE(readShortlist(file).empty());

    EXPECT_EQ(addToShortlist(file, G("天诺")), AddOutcome::Added);
    EXPECT_EQ(addToShortlist(file, G("金天诺")), AddOutcome::Added);
    EXPECT_EQ(addToShortlist(file, G("澜鹭")), AddOutcome::Added);
    const std::string before = readFileBytes(file);
    EXPECT_EQ(before, G("天诺\r\n金天诺\r\n澜鹭\r\n"));

    // Substring search: 天诺 inside 金天诺 counts as listed; so does a repeat.
    EXPECT_EQ(addToShortlist(file, G("天诺")), AddOutcome::AlreadyListed);
    EXPECT_EQ(addToShortlist(file, G("金天")), AddOutcome::AlreadyListed);
    EXPECT_EQ(readFileBytes(file), before);
    EXPECT_GBK_EQ(addOutcomeText(AddOutcome::Added), " 成功加入到自选列表");
    EXPECT_GBK_EQ(addOutcomeText(AddOutcome::AlreadyListed), " 已存在于自选列表中！");

    // The search steps over whole characters: 天诺 is CCEC C5B5, so the
    // character ECC5 sits across its boundary without being listed.
    const std::string straddling = "\xEC\xC5";
    EXPECT_EQ(addToShortlist(file, straddling), AddOutcome::Added);

    const auto names = readShortlist(file);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_GBK_EQ(names[1], "金天诺");
    EXPECT_EQ(names[3], straddling);
}

TEST(Shortlist, AppendingNeverGluesOntoALineWithoutItsEnd)
{
    test::ScratchDir dir;
    const auto file = dir.path() / "list.txt";
    writeRaw(file, G("澜鹭\r\n天诺"));
    EXPECT_EQ(addToShortlist(file, G("金石")), AddOutcome::Added);
    EXPECT_EQ(readFileBytes(file), G("澜鹭\r\n天诺\r\n金石\r\n"));
}

TEST(Shortlist, RemovesOnlyLinesEqualToTheName)
{
    test::ScratchDir dir;
    const auto file = dir.path() / "list.txt";
    writeRaw(file, G("天诺\r\n金天诺\r\n澜鹭\r\n天诺\r\n"));
    EXPECT_EQ(removeFromShortlist(file, G("天诺")), RemoveOutcome::Removed);
    EXPECT_EQ(readFileBytes(file), G("金天诺\r\n澜鹭\r\n"));
    EXPECT_EQ(removeFromShortlist(file, G("澜鹭")), RemoveOutcome::Removed);
    EXPECT_EQ(removeFromShortlist(file, G("不在")), RemoveOutcome::NotListed);
    EXPECT_EQ(readFileBytes(file), G("金天诺\r\n"));

    writeRaw(file, G("金天诺\r\n天诺"));
    removeFromShortlist(file, G("天诺"));
    EXPECT_EQ(readFileBytes(file), G("金天诺\r\n"));
}

TEST(Shortlist, AStrayByteBeforeALineEndKeepsTheLineEnd)
{
    test::ScratchDir dir;
    const auto file = dir.path() / "list.txt";
    // 0x80 (a one-byte euro sign elsewhere), 0xFF and a lone lead 0x81 pair
    // with nothing: the CR after them still ends the line.
    for (const std::string stray : {"\x80", "\xFF", "\x81"}) {
        const std::string text = G("天诺") + stray + "\r\n" + G("澜鹭\r\n金石\r\n");
        writeRaw(file, text);
        EXPECT_EQ(readShortlist(file), (std::vector<std::string>{G("天诺") + stray, G("澜鹭"), G("金石")}));
        EXPECT_EQ(addToShortlist(file, G("澜鹭")), AddOutcome::AlreadyListed);
        EXPECT_EQ(removeFromShortlist(file, G("澜鹭")), RemoveOutcome::Removed);
        EXPECT_EQ(readFileBytes(file), G("天诺") + stray + "\r\n" + G("金石\r\n"));
        EXPECT_EQ(removeFromShortlist(file, G("天诺") + stray), RemoveOutcome::Removed);
        EXPECT_EQ(readFileBytes(file), G("金石\r\n"));
    }
}

TEST(Shortlist, ClearLeavesAnEmptyFile)
{
    test::ScratchDir dir;
    const auto file = dir.path() / "list.txt";
    writeRaw(file, G("天诺\r\n"));
    EXPECT_TRUE(clearShortlist(file));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    EXPECT_TRUE(readShortlist(file).empty());
}

TEST(Shortlist, SplitsAtCrLfOnly)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\nb\r\n", {"a\nb"}},
    };
    for (const auto& [text, names] : cases)
        EXPECT_EQ(splitCrLf(text), names) << text;
}

TEST(Shortlist, WritesReplaceTheFileWholeAndLeaveNoTemporaries)
{
    test::ScratchDir dir;
    const auto file = dir.path() / "list.txt";
    for (int i = 0; i < 3; ++i)
        addToShortlist(file, G("名") + std::to_string(i));
    removeFromShortlist(file, G("名1"));
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"list.txt"});
    EXPECT_EQ(readFileBytes(file), G("名0\r\n名2\r\n"));
}

TEST(Shortlist, AFileThatCannotBeWrittenIsReportedNotClaimedAsAdded)
{
    test::ScratchDir dir;
    // The "data directory" is a plain file, so nothing can be created in it.
    writeRaw(dir.path() / "blocked", "x");
    const auto file = dir.path() / "blocked" / "list.txt";
    EXPECT_EQ(addToShortlist(file, G("澜鹭")), AddOutcome::WriteFailed);
    EXPECT_GBK_EQ(addOutcomeText(AddOutcome::WriteFailed), " 未能写入自选列表！");
    EXPECT_FALSE(clearShortlist(file));
}

TEST(Shortlist, AListThatCannotBeReadIsLeftAloneByAddAndRemove)
{
    test::ScratchDir dir;
    // A directory where the list file should be cannot be read, also by root.
    const auto file = dir.path() / "list.txt";
    std::filesystem::create_directories(file);
    writeRaw(file / "inside", "keep");
    EXPECT_EQ(addToShortlist(file, G("澜鹭")), AddOutcome::NotAFile);
    EXPECT_EQ(removeFromShortlist(file, G("澜鹭")), RemoveOutcome::Failed);
    ASSERT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(readFileBytes(file / "inside"), "keep");
    EXPECT_EQ(app::readFile(file).error, app::FileError::NotRegular);
    EXPECT_EQ(app::readFile(dir.path() / "missing.txt").error, app::FileError::NotFound);
}

TEST(Shortlist, EuroSignDoesNotHideASlashFromTheFileName)
{
    test::ScratchDir dir;
    const std::string suffix = G("软件") + "\x80/\x80/x";
    EXPECT_EQ(test::Gbk{shortlistFileName(suffix, "\x80..")},
              test::Gbk{G("软件") + "\x80_\x80_x_\x80____Name.txt"});
    const auto file = shortlistPath(dir.path(), suffix, "");
    EXPECT_EQ(file.parent_path(), dir.path());
    EXPECT_EQ(addToShortlist(file, G("澜鹭")), AddOutcome::Added);
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        entries.push_back(entry.path());
    EXPECT_EQ(entries, std::vector<std::filesystem::path>{file});
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(Shortlist, AddedNameIsItsOwnLineAfterADamagedEnding)
{
    test::ScratchDir dir;
    const auto file = dir.path() / "list.txt";
    // Endings a crash or another program can leave: no line end, half a
    // character, half a character before the line end.
    const std::string endings[] = {G("天诺"), G("天诺") + "\x81", G("天诺\r\n") + "\x81\r\n", "x"};
    for (const std::string& ending : endings) {
        writeRaw(file, ending);
        ASSERT_EQ(addToShortlist(file, G("澜鹭")), AddOutcome::Added);
        const auto names = readShortlist(file);
        ASSERT_FALSE(names.empty());
        EXPECT_GBK_EQ(names.back(), "澜鹭");
        EXPECT_TRUE(readFileBytes(file).starts_with(ending));
    }
    // A malformed name of its own must not take the line end with it either.
    writeRaw(file, G("天诺\r\n"));
    ASSERT_EQ(addToShortlist(file, "\x81"), AddOutcome::Added);
    ASSERT_EQ(addToShortlist(file, G("澜鹭")), AddOutcome::Added);
    const auto names = readShortlist(file);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_GBK_EQ(names.back(), "澜鹭");
}
