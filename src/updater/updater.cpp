#include "updater/updater.h"

#include "app/file_io.h"
#include "app/paths.h"
#include "app/settings_store.h"
#include "charbase/gbk.h"
#include "online/curl_setup.h"
#include "online/version.h"
#include "updater/minisign.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvanta::updater {

using namespace corvanta::literals;
namespace fs = std::filesystem;

namespace {

constexpr curl_off_t kMaxPackageBytes = curl_off_t{1} << 30;

bool noSpace(int err)
{
    return err == ENOSPC || err == EFBIG || err == EDQUOT;
}

struct Download {
    std::FILE* file = nullptr;
    int writeErrno = 0;
    const UpdateRequest* request = nullptr;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* d = static_cast<Download*>(user);
    const std::size_t n = size * count;
    if (std::fwrite(data, 1, n, d->file) != n) {
        d->writeErrno = errno;
        return 0;
    }
    return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto* d = static_cast<Download*>(user);
    if (d->request->stop.stop_requested()) return 1;
    if (d->request->onProgress) d->request->onProgress({now, total});
    return 0;
}

// Downloads `url` into `path`; Installed means "done" here.
UpdateResult download(const std::string& url, const std::string& path, const UpdateRequest& request)
{
    UpdateResult r;
    Download d;
    d.request = &request;
    d.file = std::fopen(path.c_str(), "wb");
    if (d.file == nullptr)
        return r.outcome = noSpace(errno) ? Outcome::DiskFull : Outcome::CannotInstall,
               r.detail = path + ": " + std::strerror(errno), r;
    online::initialiseCurl();
    CURL* c = curl_easy_init();
    if (c == nullptr) {
        std::fclose(d.file);
        return r.outcome = Outcome::Network, r.detail = "no HTTP client", r;
    }
    online::applyTransferDefaults(c, request.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // A stalled transfer ends after a minute below 16 bytes a second.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 16L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, kMaxPackageBytes);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &d);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &d);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_cleanup(c);
    const bool closed = std::fclose(d.file) == 0;
    const int closeErrno = errno;
    r.detail = url + ": " + curl_easy_strerror(rc);
    if (d.writeErrno != 0 || (rc == CURLE_OK && !closed)) {
        const int err = d.writeErrno != 0 ? d.writeErrno : closeErrno;
        r.outcome = noSpace(err) ? Outcome::DiskFull : Outcome::CannotInstall;
        r.detail = path + ": " + std::strerror(err);
    } else if (rc == CURLE_ABORTED_BY_CALLBACK && request.stop.stop_requested()) {
        r.outcome = Outcome::Stopped;
    } else if (rc == CURLE_PARTIAL_FILE || rc == CURLE_RECV_ERROR || rc == CURLE_OPERATION_TIMEDOUT) {
        r.outcome = Outcome::Truncated;
    } else {
        r.outcome = rc == CURLE_OK ? Outcome::Installed : Outcome::Network;
    }
    return r;
}

std::string readText(const std::string& path)
{
    return app::readFileBytes(path);
}

// Runs tar with an argument vector; its error output goes to `errFile`.
int runTar(const std::vector<std::string>& args, const std::string& errFile)
{
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The working directory beside the install tree, removed with everything in
// it when the update ends, however it ends.
struct WorkDir {
    std::string path;
    ~WorkDir()
    {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

} // namespace

HandOver readHandOver(const std::string& handOverFileGbk)
{
    const app::SettingsStore file(handOverFileGbk);
    const std::string section = "软件升级"_gbk;
    HandOver h;
    h.title = toUtf8(file.readSetting(section, "窗口标题"_gbk));
    // Stored as the directory's file-system bytes, taken as they are.
    h.programDir = file.readSetting(section, "文件保存"_gbk);
    h.remoteUrl = file.readSetting(section, "远程文件"_gbk);
    return h;
}

namespace {

UpdateResult fail(Outcome o, std::string detail)
{
    UpdateResult r;
    r.outcome = o;
    r.detail = std::move(detail);
    return r;
}

// The tree holding bin/: the parent of the program's directory. Only a tree
// of its own, marked by kInstallMarker, is ever replaced: a build tree, or
// a program installed into /usr or /usr/local among other software, is not.
std::string installRootOf(const HandOver& h, Outcome& outcome, std::string& problem)
{
    outcome = Outcome::NoHandOver;
    if (h.programDir.empty() || h.remoteUrl.empty())
        return problem = "the hand-over names no package", std::string();
    if (!h.remoteUrl.starts_with("http://") && !h.remoteUrl.starts_with("https://"))
        return problem = "not an http(s) address: " + h.remoteUrl, std::string();
    outcome = Outcome::CannotInstall;
    std::error_code ec;
    const fs::path bin = fs::weakly_canonical(fs::path(h.programDir), ec);
    const fs::path root = bin.parent_path();
    if (ec || root.empty() || root == root.root_path() || !fs::is_regular_file(bin / "corvanta", ec))
        return problem = "no installed program in " + h.programDir, std::string();
    if (!fs::exists(root / kInstallMarker, ec))
        return problem = root.string() + " is not a self-contained installation (no " + kInstallMarker + ")",
               std::string();
    return root.string();
}

UpdateResult fetchAndVerify(const UpdateRequest& req, const std::string& package)
{
    UpdateResult r = download(req.handOver.remoteUrl, package, req);
    if (r.outcome != Outcome::Installed) return r;
    const std::string sigPath = package + ".minisig";
    r = download(req.handOver.remoteUrl + ".minisig", sigPath, req);
    if (r.outcome == Outcome::Network) return fail(Outcome::BadSignature, "no signature: " + r.detail);
    if (r.outcome != Outcome::Installed) return r;
    const auto key = parsePublicKey(req.publicKey);
    if (!key) return fail(Outcome::NoKey, "no usable release key in this build");
    const Verified v = verifyFile(package, readText(sigPath), *key);
    if (!v.ok) return fail(Outcome::BadSignature, v.problem);
    r = {};
    r.newVersion = trustedVersion(v.trustedComment);
    if (!online::isNewerVersion(r.newVersion, req.runningVersion))
        return r.outcome = Outcome::NotNewer, r.detail = "signed version \"" + r.newVersion + "\"", r;
    r.outcome = Outcome::Installed;
    return r;
}

UpdateResult unpack(const std::string& package, const std::string& staged, const std::string& workDir)
{
    std::error_code ec;
    fs::create_directory(staged, ec);
    if (ec)
        return fail(noSpace(ec.value()) ? Outcome::DiskFull : Outcome::CannotInstall,
                    staged + ": " + ec.message());
    const std::string errFile = workDir + "/tar.err";
    const int rc = runTar({"tar", "-xzf", package, "-C", staged, "--no-same-owner"}, errFile);
    if (rc == 0) {
        if (!fs::is_regular_file(fs::path(staged) / "bin" / "corvanta", ec) ||
            !fs::exists(fs::path(staged) / kInstallMarker, ec))
            return fail(Outcome::BadSignature, "the package is not a Corvanta installation tree");
        return {Outcome::Installed, {}, {}, {}};
    }
    const std::string err = readText(errFile);
    const bool full = err.find("No space left") != std::string::npos ||
                      err.find("File too large") != std::string::npos ||
                      err.find("quota") != std::string::npos;
    return fail(full ? Outcome::DiskFull : Outcome::CannotInstall, "tar: " + err);
}

// One rename exchanges the two trees; the old one is kept as ".previous".
UpdateResult switchOver(const std::string& staged, const std::string& root)
{
    const std::string previous = root + ".previous";
    std::error_code ec;
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, root.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(previous, ec);
        ::rename(staged.c_str(), previous.c_str()); // what fails stays in the work dir and goes with it
        return {Outcome::Installed, {}, {}, root};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fail(Outcome::CannotInstall, root + ": " + std::strerror(errno));
    // A file system without exchange: two renames, undone on failure.
    fs::remove_all(previous, ec);
    if (::rename(root.c_str(), previous.c_str()) != 0)
        return fail(Outcome::CannotInstall, root + ": " + std::strerror(errno));
    if (::rename(staged.c_str(), root.c_str()) != 0) {
        const int err = errno;
        ::rename(previous.c_str(), root.c_str());
        return fail(Outcome::CannotInstall, root + ": " + std::strerror(err));
    }
    return {Outcome::Installed, {}, {}, root};
}

} // namespace

UpdateResult runUpdate(const UpdateRequest& req)
{
    std::string problem;
    Outcome refusal = Outcome::NoHandOver;
    const std::string root = installRootOf(req.handOver, refusal, problem);
    if (root.empty()) return fail(refusal, problem);
    if (!parsePublicKey(req.publicKey)) return fail(Outcome::NoKey, "no usable release key in this build");
    // Beside the tree, so the final rename stays on one file system.
    WorkDir work;
    std::string tmpl = fs::path(root).parent_path().string() + "/.corvanta-update-XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr)
        return fail(noSpace(errno) ? Outcome::DiskFull : Outcome::CannotInstall,
                    tmpl + ": " + std::strerror(errno));
    work.path = tmpl;
    const std::string package = work.path + "/package.tar.gz";
    UpdateResult r = fetchAndVerify(req, package);
    if (r.outcome != Outcome::Installed) return r;
    const std::string version = r.newVersion;
    const std::string staged = work.path + "/tree";
    r = unpack(package, staged, work.path);
    if (r.outcome == Outcome::Installed) r = switchOver(staged, root);
    r.newVersion = version;
    return r;
}

bool startInstalled(const std::string& installRoot)
{
    std::string program = installRoot + "/bin/corvanta";
    char* argv[] = {program.data(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

std::string outcomeMessage(const UpdateResult& r, const std::string& running)
{
    const std::string kept = "\n\n原来的版本没有任何改动，可以继续使用。";
    switch (r.outcome) {
    case Outcome::Installed:
        return "已升级到 V" + r.newVersion + "，正在启动新版本。";
    case Outcome::NoHandOver:
        return "没有找到有效的升级信息，请从软件里选择“软件升级”。" + kept;
    case Outcome::NoKey:
        return "本程序没有配置用于验证升级包的公钥，无法安全升级。" + kept;
    case Outcome::Network:
        return "无法从服务器下载升级包，请检查网络连接后重试。" + kept;
    case Outcome::Truncated:
        return "升级包下载中断，文件不完整，已放弃安装。请稍后重试。" + kept;
    case Outcome::BadSignature:
        return "升级包的签名验证失败，文件可能已损坏或被篡改，已拒绝安装。" + kept;
    case Outcome::NotNewer:
        return "升级包的版本 V" + r.newVersion + " 不比正在使用的 V" + running + " 新，已拒绝安装。" + kept;
    case Outcome::DiskFull:
        return "磁盘空间不足，无法完成升级。请清理磁盘后重试。" + kept;
    case Outcome::CannotInstall:
        return "无法替换安装目录，升级未完成（没有写入权限，或本程序由系统的软件包管理器安装，请用它升级）"
               "。" +
               kept;
    case Outcome::Stopped:
        return "升级已取消。" + kept;
    }
    return kept;
}

} // namespace corvanta::updater
