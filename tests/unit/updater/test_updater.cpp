// corvanta-updater end to end: a package signed with the tests' key, served
// by a real corvanta-mirror on loopback, installed into a scratch tree.
// Every refusal must leave the installed tree exactly as it was.
#include "../online/loopback_server.h"
#include "app/settings_store.h"
#include "support/gbk_test.h"
#include "support/mirror_process.h"
#include "updater/minisign.h"
#include "updater/updater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace corvanta;
using corvanta::test::G;
using corvanta::test::MirrorProcess;

namespace {

namespace fs = std::filesystem;

const std::string kUpdater = CORVANTA_BINARY_DIR "/test-bin/corvanta-updater-testkey";
const std::string kSign = CORVANTA_SOURCE_DIR "/tools/sign-release.sh";
const std::string kKey = CORVANTA_FIXTURES_DIR "/updater/test.key";

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeScript(const fs::path& p, const std::string& body)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

class Updater : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::access(kUpdater.c_str(), X_OK) != 0) GTEST_SKIP() << "not built: " << kUpdater;
        // A directory name GBK cannot spell: the hand-over must keep it.
        char tmpl[] = "/tmp/updater-jörg-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        root_ = dir_ / "mirror-root";
        installed_ = dir_ / "inst" / "corvanta";
        fs::create_directories(root_);
        writeScript(installed_ / "bin" / "corvanta", "echo old");
        std::ofstream(installed_ / "VERSION") << "8.0\n";
        std::ofstream(installed_ / ".corvanta-install");
    }
    void TearDown() override
    {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // A release tree whose program leaves a mark when started and says it
    // is ready, as the application does, packed and signed by the release
    // script into the mirror's root. `program` replaces the program.
    void makePackage(const std::string& version, const std::string& name, std::size_t padding = 0,
                     const std::string& program = {})
    {
        const fs::path tree = makeTree(version, name, program);
        if (padding > 0) {
            std::mt19937 gen(7);
            std::string noise(padding, '\0');
            for (auto& c : noise)
                c = static_cast<char>(gen());
            std::ofstream(tree / "share.bin", std::ios::binary) << noise;
        }
        ASSERT_EQ(test::runProgram(
                      {"/bin/bash", kSign, "-k", kKey, version, (root_ / name).string(), tree.string()}),
                  0);
    }

    fs::path makeTree(const std::string& version, const std::string& name, const std::string& program = {})
    {
        const fs::path tree = dir_ / ("tree-" + name);
        writeScript(tree / "bin" / "corvanta",
                    program.empty()
                        ? "echo " + version + " > '" + (dir_ / "started").string() +
                              "'\n[ -n \"$CORVANTA_READY_FILE\" ] && : > \"$CORVANTA_READY_FILE\"\nexit 0"
                        : program);
        std::ofstream(tree / "VERSION") << version << "\n";
        return tree;
    }

    // Signs a package made by hand (not from an installation tree).
    void signOnly(const std::string& version, const fs::path& package)
    {
        ASSERT_EQ(test::runProgram({"/bin/bash", kSign, "-k", kKey, version, package.string()}), 0);
    }

    // Runs the updater with a data root of its own, as the application
    // would have left it: the hand-over names the installed bin directory.
    int runUpdater(const std::string& remote, const std::vector<std::string>& prefix = {})
    {
        const fs::path data = dir_ / "data";
        fs::create_directories(data / "Velmara");
        const app::SettingsStore handOver((data / "Velmara" / "Quillon.txt").string());
        handOver.writeSetting(G("软件升级"), G("窗口标题"), "Corvanta");
        handOver.writeSetting(G("软件升级"), G("文件保存"), (installed_ / "bin").string() + "/");
        handOver.writeSetting(G("软件升级"), G("远程文件"), remote);
        std::vector<std::string> args = prefix;
        args.insert(args.end(), {"/usr/bin/env", "XDG_DATA_HOME=" + data.string(), "HOME=" + dir_.string(),
                                 kUpdater, "--no-dialogs"});
        return test::runProgram(args);
    }

    void expectOldVersionUntouched()
    {
        EXPECT_EQ(readAll(installed_ / "bin" / "corvanta"), "#!/bin/sh\necho old\n");
        EXPECT_EQ(readAll(installed_ / "VERSION"), "8.0\n");
        EXPECT_FALSE(fs::exists(dir_ / "inst" / "corvanta.previous"));
        EXPECT_FALSE(fs::exists(dir_ / "started"));
        for (const auto& e : fs::directory_iterator(dir_ / "inst"))
            EXPECT_EQ(e.path().filename(), "corvanta") << "left behind: " << e.path();
    }

    bool waitForStart()
    {
        for (int i = 0; i < 500 && !fs::exists(dir_ / "started"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(dir_ / "started");
    }

    fs::path dir_, root_, installed_;
};

// Exit codes of --no-dialogs: 10 + the outcome's number.
constexpr int kNetwork = 13, kTruncated = 14, kBadSignature = 15, kNotNewer = 16, kDiskFull = 17,
              kCannotInstall = 18, kBadPackage = 21, kNotStarted = 22;

class UpdaterWithMirror : public Updater {
protected:
    void SetUp() override
    {
        if (!test::mirrorAvailable()) GTEST_SKIP() << "corvanta-mirror is not built";
        Updater::SetUp();
    }
};

} // namespace

TEST_F(UpdaterWithMirror, GoodPackageInstallsAndStarts)
{
    makePackage("8.01", "corvanta-8.01.tar.gz");
    MirrorProcess mirror(root_);
    ASSERT_EQ(runUpdater(mirror.base() + "corvanta-8.01.tar.gz"), 0);
    EXPECT_EQ(readAll(installed_ / "VERSION"), "8.01\n");
    EXPECT_EQ(readAll(dir_ / "inst" / "corvanta.previous" / "VERSION"), "8.0\n");
    ASSERT_TRUE(waitForStart());
    EXPECT_EQ(readAll(dir_ / "started"), "8.01\n");
}

TEST_F(UpdaterWithMirror, RefusalsLeaveTheOldVersionRunning)
{
    makePackage("8.01", "good.tar.gz", 64 * 1024);
    makePackage("8.0", "same.tar.gz");
    makePackage("7.5", "older.tar.gz");
    makePackage("8.01", "tampered.tar.gz");
    std::ofstream(root_ / "tampered.tar.gz", std::ios::app | std::ios::binary) << '\0';
    fs::copy_file(root_ / "good.tar.gz", root_ / "unsigned.tar.gz");
    MirrorProcess mirror(root_);
    const struct {
        std::string remote;
        int code;
        std::vector<std::string> prefix;
    } cases[] = {
        {test::deadBase() + "good.tar.gz", kNetwork, {}},
        {mirror.base() + "missing.tar.gz", kNetwork, {}},
        {mirror.base() + "tampered.tar.gz", kBadSignature, {}},
        {mirror.base() + "unsigned.tar.gz", kBadSignature, {}},
        {mirror.base() + "same.tar.gz", kNotNewer, {}},
        {mirror.base() + "older.tar.gz", kNotNewer, {}},
        // A full disk, as the process sees it: writes fail past 16 KiB.
        {mirror.base() + "good.tar.gz", kDiskFull, {"/usr/bin/prlimit", "--fsize=16384", "--"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        EXPECT_EQ(runUpdater(c.remote, c.prefix), c.code);
        expectOldVersionUntouched();
    }
}

TEST_F(UpdaterWithMirror, TreeNotMarkedAsItsOwnIsNeverReplaced)
{
    // As in /usr/local: the program's parent directory holds other software.
    fs::remove(installed_ / ".corvanta-install");
    makePackage("8.01", "good.tar.gz");
    MirrorProcess mirror(root_);
    EXPECT_EQ(runUpdater(mirror.base() + "good.tar.gz"), kCannotInstall);
    EXPECT_EQ(readAll(installed_ / "VERSION"), "8.0\n");
    EXPECT_FALSE(fs::exists(dir_ / "started"));
}

TEST_F(Updater, TruncatedDownloadIsRefused)
{
    makePackage("8.01", "good.tar.gz");
    const std::string package = readAll(root_ / "good.tar.gz");
    test::LoopbackServer server([&](int fd, const std::string&) {
        // The connection drops halfway through the promised length.
        test::LoopbackServer::sendAll(fd,
                                      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(package.size()) +
                                          "\r\n\r\n" + package.substr(0, package.size() / 2));
    });
    EXPECT_EQ(runUpdater(server.base() + "good.tar.gz"), kTruncated);
    expectOldVersionUntouched();
}

// A signed package that is not an installation tree, or whose program is
// not executable, or that carries a device node or FIFO, is refused before
// anything is switched.
TEST_F(UpdaterWithMirror, SignedPackagesThatAreNotInstallationTreesAreRefused)
{
    {
        const fs::path tree = makeTree("8.01", "bare");
        ASSERT_EQ(test::runProgram({"/usr/bin/env", "tar", "-czf", (root_ / "bare.tar.gz").string(), "-C",
                                    tree.string(), "."}),
                  0);
        signOnly("8.01", root_ / "bare.tar.gz");
    }
    {
        const fs::path tree = makeTree("8.01", "noexec");
        std::ofstream(tree / ".corvanta-install");
        fs::permissions(tree / "bin" / "corvanta", fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(test::runProgram({"/usr/bin/env", "tar", "-czf", (root_ / "noexec.tar.gz").string(), "-C",
                                    tree.string(), "."}),
                  0);
        signOnly("8.01", root_ / "noexec.tar.gz");
    }
    {
        const fs::path tree = makeTree("8.01", "fifo");
        ASSERT_EQ(::mkfifo((tree / "share.pipe").c_str(), 0644), 0);
        ASSERT_EQ(test::runProgram({"/bin/bash", kSign, "-k", kKey, "8.01", (root_ / "fifo.tar.gz").string(),
                                    tree.string()}),
                  0);
    }
    MirrorProcess mirror(root_);
    for (const char* name : {"bare.tar.gz", "noexec.tar.gz", "fifo.tar.gz"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runUpdater(mirror.base() + name), kBadPackage);
        expectOldVersionUntouched();
    }
}

// The new version must come up; when it does not, the old tree is put back
// and the updater says so.
TEST_F(UpdaterWithMirror, ANewVersionThatCannotStartIsRolledBack)
{
    makePackage("8.01", "broken.tar.gz", 0, "exit 3");
    MirrorProcess mirror(root_);
    EXPECT_EQ(runUpdater(mirror.base() + "broken.tar.gz"), kNotStarted);
    expectOldVersionUntouched();
}

// Setuid bits in a package do not survive the unpacking, and work folders
// of killed updates are swept.
TEST_F(UpdaterWithMirror, PermissionsAreTamedAndStaleWorkIsSwept)
{
    const fs::path tree = makeTree("8.01", "suid");
    writeScript(tree / "bin" / "helper", "exit 0");
    ASSERT_EQ(::chmod((tree / "bin" / "helper").c_str(), 04755), 0);
    ASSERT_EQ(test::runProgram(
                  {"/bin/bash", kSign, "-k", kKey, "8.01", (root_ / "suid.tar.gz").string(), tree.string()}),
              0);
    // A work folder whose updater was killed: its owner no longer runs.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const fs::path stale = dir_ / "inst" / ".corvanta-update-KILLED";
    fs::create_directories(stale);
    std::ofstream(stale / "owner") << gone << "\n";
    std::ofstream(stale / "package.tar.gz") << "half";
    MirrorProcess mirror(root_);
    ASSERT_EQ(runUpdater(mirror.base() + "suid.tar.gz"), 0);
    struct stat st {};
    ASSERT_EQ(::stat((installed_ / "bin" / "helper").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & (S_ISUID | S_ISGID), 0u);
    EXPECT_FALSE(fs::exists(stale));
}

namespace {

// Sends an endless chunked body until the client stops reading.
void endlessChunks(int fd)
{
    test::LoopbackServer::sendAll(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    for (int i = 0; i < 64 * 1024; ++i) // at most 4 GiB
        if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) return;
}

} // namespace

// The size cap holds for replies that declare no length: the download stops
// at the cap, for the package and for its signature.
TEST_F(Updater, ChunkedRepliesStopAtTheCap)
{
    makePackage("8.01", "good.tar.gz");
    const std::string package = readAll(root_ / "good.tar.gz");
    const std::string signature = readAll(root_ / "good.tar.gz.minisig");
    std::atomic<bool> endlessSignature{false};
    test::LoopbackServer server([&](int fd, const std::string& request) {
        const bool wantsSignature = request.find(".minisig ") != std::string::npos;
        // First the package never ends, then its signature.
        if (wantsSignature == endlessSignature.load()) return endlessChunks(fd);
        const std::string& body = wantsSignature ? signature : package;
        test::LoopbackServer::sendAll(
            fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    });
    updater::UpdateRequest req;
    req.handOver = {"Corvanta", (installed_ / "bin").string() + "/", server.base() + "good.tar.gz"};
    req.publicKey = readAll(CORVANTA_FIXTURES_DIR "/updater/test.pub");
    req.runningVersion = "8.0";
    req.maxPackageBytes = 4 * 1024 * 1024;
    std::int64_t most = 0;
    req.onProgress = [&](const updater::Progress& p) { most = std::max(most, p.done); };
    const updater::UpdateResult big = updater::runUpdate(req);
    EXPECT_EQ(big.outcome, updater::Outcome::TooLarge) << big.detail;
    EXPECT_LE(most, req.maxPackageBytes);
    expectOldVersionUntouched();

    endlessSignature = true;
    const updater::UpdateResult sig = updater::runUpdate(req);
    EXPECT_EQ(sig.outcome, updater::Outcome::BadSignature) << sig.detail;
    expectOldVersionUntouched();
}

// A reply without any length that ends early is an interrupted download,
// not a forged package.
TEST_F(Updater, ADownloadThatLostItsLengthIsTruncatedNotForged)
{
    makePackage("8.01", "good.tar.gz");
    const std::string package = readAll(root_ / "good.tar.gz");
    const std::string signature = readAll(root_ / "good.tar.gz.minisig");
    test::LoopbackServer server([&](int fd, const std::string& request) {
        if (request.find(".minisig ") != std::string::npos)
            return test::LoopbackServer::sendAll(
                fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(signature.size()) + "\r\n\r\n" +
                        signature);
        test::LoopbackServer::sendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                                              package.substr(0, package.size() / 2));
    });
    EXPECT_EQ(runUpdater(server.base() + "good.tar.gz"), kTruncated);
    expectOldVersionUntouched();
}

// A file to sign in a folder of its own, removed with the object.
struct Payload {
    fs::path dir;
    fs::path file;
    Payload()
    {
        char tmpl[] = "/tmp/sign-test-XXXXXX";
        dir = ::mkdtemp(tmpl);
        file = dir / "p.tar.gz";
        std::ofstream(file) << "payload";
    }
    ~Payload() { fs::remove_all(dir); }
    Payload(const Payload&) = delete;
    Payload& operator=(const Payload&) = delete;
};

TEST(SignRelease, RefusesVersionsTheUpdaterCannotCompare)
{
    const Payload payload;
    const fs::path& file = payload.file;
    for (const char* bad : {"8.0.1", "8.", "v8.1", "8,1", ""})
        EXPECT_EQ(test::runProgram({"/bin/bash", kSign, "-k", kKey, bad, file.string()}), 2) << bad;
    EXPECT_FALSE(fs::exists(file.string() + ".minisig"));
    EXPECT_EQ(test::runProgram({"/bin/bash", kSign, "-k", kKey, "8.01", file.string()}), 0);
}

TEST(Minisign, RefusesLegacySignatures)
{
    const Payload payload;
    const fs::path& file = payload.file;
    ASSERT_EQ(test::runProgram({"/usr/bin/env", "minisign", "-S", "-l", "-s", kKey, "-m", file.string(), "-t",
                                "corvanta-version:8.2"}),
              0);
    const auto key = updater::parsePublicKey(readAll(CORVANTA_FIXTURES_DIR "/updater/test.pub"));
    ASSERT_TRUE(key.has_value());
    const auto v = updater::verifyFile(file.string(), readAll(file.string() + ".minisig"), *key);
    EXPECT_FALSE(v.ok);
    EXPECT_NE(v.problem.find("legacy"), std::string::npos) << v.problem;
}

TEST(Minisign, VerifiesWhatTheReleaseScriptSigns)
{
    const Payload payload;
    const fs::path& file = payload.file;
    ASSERT_EQ(test::runProgram({"/bin/bash", kSign, "-k", kKey, "8.2", file.string()}), 0);
    const auto key = updater::parsePublicKey(readAll(CORVANTA_FIXTURES_DIR "/updater/test.pub"));
    ASSERT_TRUE(key.has_value());
    const auto v = updater::verifyFile(file.string(), readAll(file.string() + ".minisig"), *key);
    ASSERT_TRUE(v.ok) << v.problem;
    EXPECT_EQ(updater::trustedVersion(v.trustedComment), "8.2");

    // The trusted comment is signed too: changing the version breaks it.
    std::string sig = readAll(file.string() + ".minisig");
    sig.replace(sig.find("corvanta-version:8.2"), 20, "corvanta-version:9.2");
    EXPECT_FALSE(updater::verifyFile(file.string(), sig, *key).ok);
    EXPECT_FALSE(updater::parsePublicKey("untrusted comment: x\nnot base64!\n").has_value());
}
