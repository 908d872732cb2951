#include "app/file_io.h"

#include "charbase/gbk.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta::app {

namespace fs = std::filesystem;

std::string_view describe(FileError error)
{
    switch (error) {
    case FileError::None:
        return "no error";
    case FileError::NotFound:
        return "no such file";
    case FileError::NotRegular:
        return "not a regular file";
    case FileError::TooLarge:
        return "file too large";
    case FileError::ReadFailed:
        return "cannot be read";
    case FileError::WriteFailed:
        return "cannot be written";
    }
    return "unknown error";
}

fs::path diskPath(const fs::path& dir, std::string_view gbkName)
{
    return dir / fs::path(toUtf8(gbkName));
}

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and tells whether the close succeeded.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

FileRead readOpen(int fd, std::size_t cap)
{
    FileRead result;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {{}, FileError::ReadFailed};
    if (!S_ISREG(st.st_mode)) return {{}, FileError::NotRegular};
    if (static_cast<std::size_t>(st.st_size) > cap) return {{}, FileError::TooLarge};
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return {{}, FileError::ReadFailed};
        }
        // The file may grow while it is read.
        if (result.bytes.size() + static_cast<std::size_t>(n) > cap) return {{}, FileError::TooLarge};
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

// Temporary names carry the writer's process id, so a sweep can tell a
// killed writer's leftovers from a running writer's file.
constexpr std::string_view kTempPrefix = ".corvanta-tmp-";

std::string tempName()
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = std::string(kTempPrefix) + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 6; ++i)
        name.push_back(kAlphabet[rng() % (sizeof kAlphabet - 1)]);
    return name;
}

void syncDirectory(const fs::path& dir)
{
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a directory; the rename has happened.
    if (d.get() >= 0) ::fsync(d.get());
}

// Fills and syncs an open temporary file, giving it the mode of the file it
// replaces (a new file keeps the mode the umask gave it at creation).
bool fillTemp(int fd, std::string_view bytes, const struct stat* existing)
{
    if (existing && ::fchmod(fd, existing->st_mode & 07777) != 0) return false;
    return writeAll(fd, bytes) && ::fsync(fd) == 0;
}

// The unnamed-file route: a killed writer leaves nothing behind until the
// file has its content and gets a name for the instant before the rename.
std::optional<FileError> writeViaUnnamed(const fs::path& dir, const fs::path& target, std::string_view bytes,
                                         const struct stat* existing)
{
    Fd fd(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0) return std::nullopt; // not supported here: use a named temporary
    if (!fillTemp(fd.get(), bytes, existing)) return FileError::WriteFailed;
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path temp = dir / tempName();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        if (std::rename(temp.c_str(), target.c_str()) != 0) {
            ::unlink(temp.c_str());
            return FileError::WriteFailed;
        }
        return fd.close() ? FileError::None : FileError::WriteFailed;
    }
    return FileError::WriteFailed;
}

FileError writeViaNamed(const fs::path& dir, const fs::path& target, std::string_view bytes,
                        const struct stat* existing)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path temp = dir / tempName();
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            if (errno == EEXIST) continue;
            return FileError::WriteFailed;
        }
        const bool ok = fillTemp(fd.get(), bytes, existing);
        if (!fd.close() || !ok || std::rename(temp.c_str(), target.c_str()) != 0) {
            ::unlink(temp.c_str());
            return FileError::WriteFailed;
        }
        return FileError::None;
    }
    return FileError::WriteFailed;
}

// A link at the path is followed to the file it names, so the link stays. A
// link that names nothing reachable (a loop, too many levels) gives nullopt:
// writing "through" it would replace the link itself.
std::optional<fs::path> writeTarget(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
    const fs::path resolved = fs::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    return resolved;
}

} // namespace

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

FileRead readFile(const fs::path& file, std::size_t cap)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return {{}, errno == ENOENT ? FileError::NotFound : FileError::ReadFailed};
    return readOpen(fd.get(), cap);
}

std::string readFileBytes(const fs::path& file)
{
    FileRead r = readFile(file);
    return r.ok() ? std::move(r.bytes) : std::string();
}

FileError writeFileAtomic(const fs::path& file, std::string_view bytes)
{
    const std::optional<fs::path> resolved = writeTarget(file);
    if (!resolved) return FileError::NotRegular;
    const fs::path& target = *resolved;
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return FileError::NotRegular;
    const struct stat* existing = exists ? &st : nullptr;

    std::optional<FileError> result = writeViaUnnamed(dir, target, bytes, existing);
    if (!result) result = writeViaNamed(dir, target, bytes, existing);
    if (*result == FileError::None) syncDirectory(dir);
    return *result;
}

FileError updateFileLocked(const fs::path& file, const FileChange& change)
{
    const std::optional<fs::path> resolved = writeTarget(file);
    if (!resolved) return FileError::NotRegular;
    const fs::path& target = *resolved;
    // Each retry means another writer finished a change, so this ends.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        Fd fd(::open(target.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            if (errno == EISDIR) return FileError::NotRegular;
            // A file we may read but not write still must not be replaced.
            return errno == EACCES || errno == EROFS ? FileError::WriteFailed : FileError::ReadFailed;
        }
        struct stat held {};
        if (::fstat(fd.get(), &held) != 0) return FileError::ReadFailed;
        if (!S_ISREG(held.st_mode)) return FileError::NotRegular;
        while (::flock(fd.get(), LOCK_EX) != 0)
            if (errno != EINTR) return FileError::ReadFailed;
        // Another writer may have renamed a new file into place while we
        // waited; the lock then guards a file nobody reads any more.
        struct stat now {};
        if (::stat(target.c_str(), &now) != 0 || now.st_ino != held.st_ino || now.st_dev != held.st_dev)
            continue;
        const FileRead current = readOpen(fd.get(), kMaxFileSize);
        if (!current.ok()) return current.error;
        const std::optional<std::string> next = change(current.bytes);
        if (!next) return FileError::None;
        return writeFileAtomic(target, *next);
    }
    return FileError::WriteFailed;
}

int sweepStaleTemporaries(const fs::path& dir)
{
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kTempPrefix)) continue;
        const std::string rest = name.substr(kTempPrefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash > 10 || dash == std::string::npos || rest.size() - dash - 1 != 6) continue;
        if (rest.find_first_not_of("0123456789") != dash) continue;
        const long pid = std::stol(rest.substr(0, dash));
        // A live writer's file is left alone, even when the id is reused.
        if (pid <= 0 || pid > 0x3FFFFFFF || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

} // namespace corvanta::app
