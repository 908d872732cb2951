#include "updater/updater.h"

#include "app/file_io.h"
#include "app/paths.h"
#include "app/settings_store.h"
#include "charbase/gbk.h"
#include "online/curl_setup.h"
#include "online/version.h"
#include "updater/minisign.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvanta::updater {

using namespace corvanta::literals;
namespace fs = std::filesystem;

namespace {

// A signature file is a few hundred bytes.
constexpr std::int64_t kMaxSignatureBytes = 4096;
constexpr const char* kWorkPrefix = ".corvanta-update-";

bool noSpace(int err)
{
    return err == ENOSPC || err == EFBIG || err == EDQUOT;
}

struct Download {
    std::FILE* file = nullptr;
    int writeErrno = 0;
    const UpdateRequest* request = nullptr;
    std::int64_t cap = 0;
    std::int64_t written = 0;
    bool tooLarge = false;
    bool framed = false; // the reply said how long it is (a length, or chunks)
};

// Counted here, whatever length the server declared or left out: a chunked
// or close-delimited reply has none for CURLOPT_MAXFILESIZE to check.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* d = static_cast<Download*>(user);
    const std::size_t n = size * count;
    if (static_cast<std::int64_t>(n) > d->cap - d->written) {
        d->tooLarge = true;
        return 0;
    }
    d->written += static_cast<std::int64_t>(n);
    if (std::fwrite(data, 1, n, d->file) != n) {
        d->writeErrno = errno;
        return 0;
    }
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* d = static_cast<Download*>(user);
    const std::size_t n = size * count;
    std::string line(data, n);
    for (char& c : line)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (line.starts_with("http/")) d->framed = false; // a new reply (after a redirect)
    if (line.starts_with("content-length:") ||
        (line.starts_with("transfer-encoding:") && line.find("chunked") != std::string::npos))
        d->framed = true;
    return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto* d = static_cast<Download*>(user);
    if (d->request->stop.stop_requested()) return 1;
    if (d->request->onProgress) d->request->onProgress({now, total});
    return 0;
}

// Downloads `url` into `path`, at most `cap` bytes; Installed means "done"
// here. `framed` tells whether the reply carried its length.
UpdateResult download(const std::string& url, const std::string& path, const UpdateRequest& request,
                      std::int64_t cap, bool* framed = nullptr)
{
    UpdateResult r;
    Download d;
    d.request = &request;
    d.cap = cap;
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
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &d);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &d);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &d);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_cleanup(c);
    const bool closed = std::fclose(d.file) == 0;
    const int closeErrno = errno;
    r.detail = url + ": " + curl_easy_strerror(rc);
    if (framed) *framed = d.framed;
    if (d.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.outcome = Outcome::TooLarge;
        r.detail = url + ": larger than " + std::to_string(cap) + " bytes";
    } else if (d.writeErrno != 0 || (rc == CURLE_OK && !closed)) {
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

// At most `limit` bytes of a file.
std::string readText(const std::string& path, std::size_t limit = 64 * 1024)
{
    // readFile never blocks on a FIFO or device; a regular file over the
    // limit is cut to it, which the signature check then refuses.
    app::FileRead r = app::readFile(path, limit);
    if (r.ok()) return std::move(r.bytes);
    if (r.error != app::FileError::TooLarge) return {};
    std::ifstream in(path, std::ios::binary);
    std::string out(limit, '\0');
    in.read(out.data(), static_cast<std::streamsize>(limit));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

// Runs tar with an argument vector; its error output goes to `errFile`, its
// standard output to `outFile` when one is given.
// The null-terminated pointer array posix_spawn wants, into `strings`.
std::vector<char*> spawnArray(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

int runTar(const std::vector<std::string>& args, const std::string& errFile, const std::string& outFile = {})
{
    std::vector<std::string> copy = args;
    const std::vector<char*> argv = spawnArray(copy);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!outFile.empty())
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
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
    bool framed = true;
    UpdateResult r = download(req.handOver.remoteUrl, package, req, req.maxPackageBytes, &framed);
    if (r.outcome != Outcome::Installed) return r;
    const std::string sigPath = package + ".minisig";
    r = download(req.handOver.remoteUrl + ".minisig", sigPath, req, kMaxSignatureBytes);
    if (r.outcome == Outcome::Network) return fail(Outcome::BadSignature, "no signature: " + r.detail);
    if (r.outcome == Outcome::TooLarge) return fail(Outcome::BadSignature, "signature file: " + r.detail);
    if (r.outcome != Outcome::Installed) return r;
    const auto key = parsePublicKey(req.publicKey);
    if (!key) return fail(Outcome::NoKey, "no usable release key in this build");
    const Verified v = verifyFile(package, readText(sigPath, kMaxSignatureBytes), *key);
    // A reply without a length that ended early looks complete to the
    // transfer; it is an interrupted download, not a forgery.
    if (!v.ok && !framed)
        return fail(Outcome::Truncated, "the server sent no length and the package does not match its "
                                        "signature: " +
                                            v.problem);
    if (!v.ok) return fail(Outcome::BadSignature, v.problem);
    r = {};
    r.newVersion = trustedVersion(v.trustedComment);
    if (!online::isNewerVersion(r.newVersion, req.runningVersion))
        return r.outcome = Outcome::NotNewer, r.detail = "signed version \"" + r.newVersion + "\"", r;
    r.outcome = Outcome::Installed;
    return r;
}

// Only folders, files and links belong in an installation tree; a device
// node or FIFO from a package is refused before anything is unpacked.
bool listsOnlyPlainMembers(const std::string& listing, std::string& offending)
{
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] != '-' && line[0] != 'd' && line[0] != 'l' && line[0] != 'h') {
            offending = line;
            return false;
        }
    }
    return true;
}

// After unpacking: no special file, and no setuid, setgid or sticky bit,
// whoever runs the updater.
bool plainTree(const fs::path& tree, std::string& offending)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(tree, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) return offending = it->path().string(), false;
        if (S_ISLNK(st.st_mode)) continue;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return offending = it->path().string(), false;
        if ((st.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) != 0 &&
            ::chmod(it->path().c_str(), st.st_mode & 0777) != 0)
            return offending = it->path().string(), false;
    }
    return !ec;
}

UpdateResult unpack(const std::string& package, const std::string& staged, const std::string& workDir)
{
    std::error_code ec;
    fs::create_directory(staged, ec);
    if (ec)
        return fail(noSpace(ec.value()) ? Outcome::DiskFull : Outcome::CannotInstall,
                    staged + ": " + ec.message());
    const std::string errFile = workDir + "/tar.err";
    const std::string listFile = workDir + "/tar.list";
    std::string offending;
    if (runTar({"tar", "-tvzf", package}, errFile, listFile) != 0)
        return fail(Outcome::BadPackage, "tar: " + readText(errFile));
    // The listing is read whole: it is bounded by the package, which is signed.
    std::ifstream listing(listFile, std::ios::binary);
    std::ostringstream text;
    text << listing.rdbuf();
    if (!listsOnlyPlainMembers(text.str(), offending))
        return fail(Outcome::BadPackage, "the package holds a special file: " + offending);
    const int rc =
        runTar({"tar", "-xzf", package, "-C", staged, "--no-same-owner", "--no-same-permissions"}, errFile);
    if (rc == 0) {
        if (!plainTree(staged, offending))
            return fail(Outcome::BadPackage, "the package holds a special file: " + offending);
        struct stat program {};
        const fs::path bin = fs::path(staged) / "bin" / "corvanta";
        if (::lstat(bin.c_str(), &program) != 0 || !S_ISREG(program.st_mode) ||
            (program.st_mode & S_IXUSR) == 0 || !fs::exists(fs::path(staged) / kInstallMarker, ec))
            return fail(Outcome::BadPackage,
                        "the package is not a Corvanta installation tree with an executable "
                        "bin/corvanta");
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

// A work folder with its owner's process id inside.
int makeWorkDir(const std::string& parent, std::string& path)
{
    std::string tmpl = parent + "/" + kWorkPrefix + "XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) return errno;
    path = tmpl;
    std::ofstream(path + "/owner") << ::getpid() << "\n";
    return 0;
}

// Work folders of updates that were killed: their owner is gone (or never
// wrote itself in, a while ago). A new one is made each try, so without this
// they would pile up beside the tree.
void sweepStaleWork(const std::string& parent)
{
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        if (!name.starts_with(kWorkPrefix) || !it->is_directory(entryError) || it->is_symlink(entryError))
            continue;
        std::ifstream owner(it->path() / "owner");
        long pid = 0;
        bool stale = false;
        if (owner >> pid && pid > 0) {
            stale = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        } else {
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(it->path(), entryError);
            stale = !entryError && age > std::chrono::minutes(10);
        }
        std::error_code ignored;
        if (stale) fs::remove_all(it->path(), ignored);
    }
}

// Puts the kept tree back in place of the one that would not start.
bool switchBack(const std::string& root)
{
    const std::string previous = root + ".previous";
    std::error_code ec;
    if (::renameat2(AT_FDCWD, previous.c_str(), AT_FDCWD, root.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(previous, ec);
        return true;
    }
    const std::string failed = root + ".failed";
    fs::remove_all(failed, ec);
    if (::rename(root.c_str(), failed.c_str()) != 0) return false;
    if (::rename(previous.c_str(), root.c_str()) != 0) {
        ::rename(failed.c_str(), root.c_str());
        return false;
    }
    fs::remove_all(failed, ec);
    return true;
}

pid_t spawnProgram(const std::string& installRoot, const std::string& readyFile)
{
    std::string program = installRoot + "/bin/corvanta";
    char* argv[] = {program.data(), nullptr};
    std::vector<std::string> env;
    const std::string prefix = std::string(kReadyFileVariable) + "=";
    for (char** e = environ; *e != nullptr; ++e)
        if (!std::string_view(*e).starts_with(prefix)) env.emplace_back(*e);
    if (!readyFile.empty()) env.push_back(prefix + readyFile);
    const std::vector<char*> envp = spawnArray(env);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, envp.data());
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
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
    const std::string parent = fs::path(root).parent_path().string();
    sweepStaleWork(parent);
    WorkDir work;
    if (const int err = makeWorkDir(parent, work.path); err != 0)
        return fail(noSpace(err) ? Outcome::DiskFull : Outcome::CannotInstall,
                    parent + "/" + kWorkPrefix + "XXXXXX: " + std::strerror(err));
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
    return spawnProgram(installRoot, {}) > 0;
}

UpdateResult startAndConfirm(UpdateResult r, std::chrono::milliseconds wait)
{
    if (r.outcome != Outcome::Installed) return r;
    const std::string root = r.installRoot;
    WorkDir work;
    std::string why;
    if (makeWorkDir(fs::path(root).parent_path().string(), work.path) != 0) {
        why = "no place for the ready file";
    } else {
        const std::string ready = work.path + "/ready";
        const pid_t pid = spawnProgram(root, ready);
        if (pid <= 0) {
            why = "bin/corvanta could not be run";
        } else {
            const auto until = std::chrono::steady_clock::now() + wait;
            bool exited = false;
            int status = 0;
            std::error_code ec;
            while (true) {
                if (fs::exists(ready, ec)) break;
                if (!exited && ::waitpid(pid, &status, WNOHANG) == pid) exited = true;
                if (exited && !fs::exists(ready, ec)) {
                    why = "the new version ended before it was ready (status " +
                          std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
                    break;
                }
                if (std::chrono::steady_clock::now() >= until) {
                    why =
                        "the new version was not ready within " + std::to_string(wait.count() / 1000) + " s";
                    ::kill(-pid, SIGTERM);
                    for (int i = 0; i < 20 && ::waitpid(pid, &status, WNOHANG) != pid; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    ::kill(-pid, SIGKILL);
                    ::waitpid(pid, &status, WNOHANG);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    if (why.empty()) return r;
    UpdateResult back = r;
    back.outcome = Outcome::NotStarted;
    back.detail = why;
    if (!switchBack(root)) {
        back.outcome = Outcome::CannotInstall;
        back.detail = why + "; switching back failed: " + std::strerror(errno);
        return back;
    }
    if (!startInstalled(root)) back.detail += "; the old version did not start either";
    return back;
}

std::string outcomeMessage(const UpdateResult& r, const std::string& running)
{
    const std::string kept = "\n\n原来的版本没有任何改动，可以继续使用。";
    switch (r.outcome) {
    case Outcome::Installed:
        return "已升级到 V" + r.newVersion + "，新版本已经启动。";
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
    case Outcome::TooLarge:
        return "升级包超过了允许的大小，已停止下载并拒绝安装。" + kept;
    case Outcome::BadPackage:
        return "升级包不是完整的 Corvanta 安装目录，已拒绝安装。" + kept;
    case Outcome::NotStarted:
        return "新版本 V" + r.newVersion + " 无法启动，已恢复并重新启动原来的版本 V" + running + "。";
    }
    return kept;
}

} // namespace corvanta::updater
