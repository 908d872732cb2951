#include "assess/files.h"

#include "charbase/gbk.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta::assess {

std::filesystem::path diskPath(const std::filesystem::path& dataDir, std::string_view gbkName)
{
    return dataDir / std::filesystem::path(toUtf8(gbkName));
}

std::string readFileBytes(const std::filesystem::path& file)
{
    return tryReadFileBytes(file).value_or(std::string());
}

std::optional<std::string> tryReadFileBytes(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::string();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes)
{
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);

    std::string tmpl = (dir.empty() ? std::filesystem::path(".") : dir).string() + "/.corvanta-XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    // mkstemp creates the file private; these are ordinary user documents.
    ::fchmod(fd, 0644);
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || std::rename(tmpl.c_str(), file.c_str()) != 0) {
        std::remove(tmpl.c_str());
        return false;
    }
    return true;
}

} // namespace corvanta::assess
