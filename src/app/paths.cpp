#include "app/paths.h"

#include "app/file_io.h"

#include "charbase/gbk.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta::app {

using namespace corvanta::literals;

std::string appVersion()
{
    return std::string(kAppVersion);
}

std::string windowCaption()
{
    return std::string(kProductName) + " v" + appVersion();
}

const std::string& noticeText()
{
    static const std::string text =
        "本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错\r\n"_gbk;
    return text;
}

std::string displayPath(std::string_view fsPath)
{
    return toGbk(fsPath).value_or(std::string(fsPath));
}

namespace {

void createDirectories(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

std::string envValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An XDG variable counts only when it holds an absolute path.
std::string baseDir(const std::string& value, const std::string& home, const char* fallbackUnderHome)
{
    std::string dir = (!value.empty() && value.front() == '/') ? value : home + fallbackUnderHome;
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

bool writeNotice(const std::string& root)
{
    createDirectories(root);
    // The root may lie in a directory others can write to; a link planted
    // at the notice's name must not make us overwrite its target.
    // O_NONBLOCK: a FIFO there fails the open instead of hanging the start.
    const std::filesystem::path file = diskPath(root, "用户注意.txt"_gbk);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    const bool written =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0 && writeAll(fd, noticeText());
    return ::close(fd) == 0 && written;
}

std::optional<AppPaths>& current()
{
    static std::optional<AppPaths> paths;
    return paths;
}

std::mutex& currentMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

PathEnvironment PathEnvironment::fromProcess()
{
    return {envValue("HOME"), envValue("XDG_DATA_HOME"), envValue("XDG_CACHE_HOME"),
            envValue("XDG_CONFIG_HOME")};
}

std::string privateTempDirectory()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp && tmp[0] == '/') ? std::string(tmp) : std::string("/tmp");
    if (pattern.back() != '/') pattern += '/';
    pattern += "corvanta-XXXXXX";
    // mkdtemp creates the directory with mode 0700 and never reuses one.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

std::string homeDirectory(const std::string& envHome)
{
    if (!envHome.empty()) return envHome;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_dir && found->pw_dir[0] == '/') return found->pw_dir;
    // No account home: a shared directory such as /tmp would let another user
    // plant links where we write, so use a fresh private one.
    return privateTempDirectory();
}

AppPaths resolveAppPaths(const PathEnvironment& env)
{
    const std::string home = homeDirectory(env.home);
    const std::string preferred = baseDir(env.dataHome, home, "/.local/share") + "Velmara/";
    AppPaths paths;
    if (writeNotice(preferred)) {
        paths.dataRoot = preferred;
        paths.settingsFile = preferred + "Velmarasoft.p";
    } else {
        paths.dataRoot = baseDir(env.cacheHome, home, "/.cache") + "Velmara/";
        createDirectories(paths.dataRoot);
        const std::string config = baseDir(env.configHome, home, "/.config");
        createDirectories(config);
        paths.settingsFile = config + "Quillon.txt";
    }
    paths.dataDir = paths.dataRoot + std::string(kProductName) + "/";
    createDirectories(paths.dataDir);
    // Writers killed mid-write may have left temporaries where we write.
    sweepStaleTemporaries(paths.dataDir);
    sweepStaleTemporaries(std::filesystem::path(paths.settingsFile).parent_path());
    return paths;
}

std::string existingDataDir(const PathEnvironment& env)
{
    const std::string home = homeDirectory(env.home);
    const std::string product = std::string(kProductName) + "/";
    const std::string preferred = baseDir(env.dataHome, home, "/.local/share") + "Velmara/" + product;
    const std::string fallback = baseDir(env.cacheHome, home, "/.cache") + "Velmara/" + product;
    std::error_code ec;
    // The environment's bytes are the path already; GBK has no say in it.
    if (std::filesystem::is_directory(preferred, ec)) return preferred;
    if (std::filesystem::is_directory(fallback, ec)) return fallback;
    return preferred;
}

const AppPaths& appPaths()
{
    std::lock_guard lock(currentMutex());
    if (!current()) current() = resolveAppPaths(PathEnvironment::fromProcess());
    return *current();
}

void setAppPaths(AppPaths paths)
{
    std::lock_guard lock(currentMutex());
    current() = std::move(paths);
}

std::string dataRoot()
{
    return appPaths().dataRoot;
}
std::string dataDir()
{
    return appPaths().dataDir;
}

} // namespace corvanta::app
