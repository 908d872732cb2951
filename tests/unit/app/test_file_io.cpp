#include "app/file_io.h"
#include "app/settings_store.h"
#include "assess/shortlist.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvanta;
using namespace corvanta::app;
using corvanta::test::G;
namespace fs = std::filesystem;

namespace {

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corvanta-io-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path root;
};

// Runs `body` in a child process that is killed after `seconds`; returns the
// child's exit code, or -1 when it had to be killed or crashed.
int inChild(const std::function<int()>& body, unsigned seconds = 20)
{
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST_F(FileIoTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    const mode_t old = umask(027);
    EXPECT_EQ(writeFileAtomic(root / "new.txt", "a"), FileError::None);
    umask(old);
    EXPECT_EQ(modeOf(root / "new.txt"), 0640u);

    std::ofstream(root / "private.txt") << "old";
    fs::permissions(root / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(writeFileAtomic(root / "private.txt", "new"), FileError::None);
    EXPECT_EQ(modeOf(root / "private.txt"), 0600u);
    EXPECT_EQ(readFileBytes(root / "private.txt"), "new");
}

TEST_F(FileIoTest, ALinkIsWrittenThroughAndStaysALink)
{
    fs::create_directories(root / "lists");
    std::ofstream(root / "lists" / "real.txt") << G("澜鹭\r\n");
    fs::create_symlink("lists/real.txt", root / "link.txt");

    EXPECT_EQ(assess::addToShortlist(root / "link.txt", G("金石")), assess::AddOutcome::Added);
    EXPECT_TRUE(fs::is_symlink(root / "link.txt"));
    EXPECT_EQ(readFileBytes(root / "lists" / "real.txt"), G("澜鹭\r\n金石\r\n"));
    EXPECT_EQ(writeFileAtomic(root / "link.txt", "x"), FileError::None);
    EXPECT_TRUE(fs::is_symlink(root / "link.txt"));
    EXPECT_EQ(readFileBytes(root / "lists" / "real.txt"), "x");
}

TEST_F(FileIoTest, ALinkThatLeadsNowhereIsRefusedAndKept)
{
    // A loop of two links, and one that points at itself.
    fs::create_symlink("b.txt", root / "a.txt");
    fs::create_symlink("a.txt", root / "b.txt");
    fs::create_symlink("self.txt", root / "self.txt");
    for (const char* name : {"a.txt", "self.txt"}) {
        const fs::path p = root / name;
        EXPECT_EQ(writeFileAtomic(p, "x"), FileError::NotRegular) << name;
        EXPECT_EQ(assess::addToShortlist(p, G("澜鹭")), assess::AddOutcome::NotAFile) << name;
        EXPECT_TRUE(fs::is_symlink(p)) << name;
    }
    EXPECT_EQ(fs::read_symlink(root / "a.txt"), "b.txt");
    EXPECT_EQ(fs::read_symlink(root / "self.txt"), "self.txt");
}

TEST_F(FileIoTest, FifosDevicesAndOversizedFilesAreRefusedWithoutHanging)
{
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "zero");
    fs::create_directory(root / "dir");
    for (const char* name : {"fifo", "zero", "dir"}) {
        const fs::path p = root / name;
        const int code = inChild([&] {
            int bad = 0;
            bad += readFile(p).error != FileError::NotRegular;
            bad += assess::addToShortlist(p, G("澜鹭")) != assess::AddOutcome::NotAFile;
            bad += writeFileAtomic(p, "x") != FileError::NotRegular;
            return bad;
        });
        EXPECT_EQ(code, 0) << name;
    }
    EXPECT_TRUE(fs::is_fifo(root / "fifo"));
    EXPECT_TRUE(fs::is_symlink(root / "zero"));

    std::ofstream(root / "big") << std::string(1000, 'x');
    EXPECT_EQ(readFile(root / "big", 999).error, FileError::TooLarge);
    EXPECT_EQ(readFile(root / "big", 1000).bytes.size(), 1000u);
    EXPECT_EQ(readFile(root / "missing").error, FileError::NotFound);
}

TEST_F(FileIoTest, TwoProcessesAddingToOneShortlistKeepEveryName)
{
    const fs::path file = root / "list.txt";
    constexpr int kEach = 300;
    auto adder = [&](const char* tag) {
        return [&file, tag] {
            for (int i = 0; i < kEach; ++i)
                if (const auto o = assess::addToShortlist(file, G(tag) + std::to_string(i) + "x");
                    o != assess::AddOutcome::Added)
                    return 10 + static_cast<int>(o);
            return 0;
        };
    };
    const pid_t a = fork();
    if (a == 0) _exit(adder("甲")());
    const int b = inChild(adder("乙"), 120);
    int status = 0;
    waitpid(a, &status, 0);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(assess::readShortlist(file).size(), 600u);
    EXPECT_EQ(entries(), std::vector<std::string>{"list.txt"});
}

TEST_F(FileIoTest, TwoProcessesWritingSettingsKeepEveryKey)
{
    const std::string file = (root / "s.p").string();
    auto writer = [&](char tag) {
        return [&file, tag] {
            const SettingsStore store(file);
            for (int i = 0; i < 150; ++i)
                store.writeNumber("Corvanta", std::string(1, tag) + std::to_string(i), i);
            return 0;
        };
    };
    const pid_t a = fork();
    if (a == 0) _exit(writer('a')());
    EXPECT_EQ(inChild(writer('b'), 120), 0);
    waitpid(a, nullptr, 0);
    const SettingsStore store(file);
    int kept = 0;
    for (int i = 0; i < 150; ++i)
        kept += store.readNumber("Corvanta", "a" + std::to_string(i), -1) == i &&
                store.readNumber("Corvanta", "b" + std::to_string(i), -1) == i;
    EXPECT_EQ(kept, 150);
}

TEST_F(FileIoTest, ANulByteMarksTheSettingsFileDamagedAndItIsNeverRewritten)
{
    const std::string bytes =
        std::string("[Corvanta]\r\nA1=x\r\nA2=y", 22) + std::string(1, '\0') + "junk\r\nA3=z\r\n";
    std::ofstream(root / "s.p", std::ios::binary) << bytes;
    const SettingsStore store((root / "s.p").string());
    EXPECT_TRUE(settingsFileIsDamaged(store.filePath()));
    // What can be read is read, on both sides of the NUL.
    EXPECT_EQ(store.readSetting("Corvanta", "A1"), "x");
    EXPECT_EQ(store.readSetting("Corvanta", "A3"), "z");
    store.writeSetting("Corvanta", "A4", "new");
    store.removeSetting("Corvanta", "A1");
    EXPECT_EQ(readFileBytes(root / "s.p"), bytes);

    struct Case {
        const char* text;
        bool damaged;
    } cases[] = {{"", false},
                 {"[a]\r\nk=v\r\n; note\r\n# note\r\n\r\n  k2 = v \r\n", false},
                 {"\xEF\xBB\xBF[a]\nk=v", false},
                 {"[a]\r\nk=v\r\nno equals sign\r\n", true},
                 {"[a]\r\n=v\r\n", true},
                 {"[a=\r\nk=v\r\n", true},
                 {"[a\r]\nk=v\r\n", true}};
    for (const auto& c : cases) {
        std::ofstream(root / "t.p", std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(settingsFileIsDamaged((root / "t.p").string()), c.damaged) << c.text;
    }
    EXPECT_FALSE(settingsFileIsDamaged((root / "none.p").string()));
}

TEST_F(FileIoTest, AKilledWritersLeftoversAreSweptAndNoOthers)
{
    // A writer killed mid-write, many times over.
    const std::string big(8 << 20, 'x');
    for (int round = 0; round < 5; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (;;)
                writeFileAtomic(root / "list.txt", big);
        }
        usleep(30000);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    std::ofstream(root / (".corvanta-tmp-" + std::to_string(dead) + "-zz9zz9")) << "stale";
    // Files that look alike but are not a dead writer's temporaries stay.
    const std::string mine = ".corvanta-tmp-" + std::to_string(getpid()) + "-abc123";
    for (const std::string& name : {mine, std::string(".corvanta-tmp-x-abc123"), std::string("notes.txt")})
        std::ofstream(root / name) << "keep";
    EXPECT_GE(sweepStaleTemporaries(root), 1);
    std::vector<std::string> expected = {mine, ".corvanta-tmp-x-abc123", "list.txt", "notes.txt"};
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left = entries();
    // The killed writer may not have finished a single write.
    std::erase(left, std::string("list.txt"));
    std::erase(expected, std::string("list.txt"));
    EXPECT_EQ(left, expected);
}
