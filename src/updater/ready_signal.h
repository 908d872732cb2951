#pragma once
// The hand-shake between the updater and the version it just installed: the
// updater names a file in the environment, the new program creates it once
// its window is up. Header-only, so the application needs no updater code.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace corvanta::updater {

inline constexpr const char* kReadyFileVariable = "CORVANTA_READY_FILE";

// Called by the application when it is ready for use; does nothing unless
// an updater started it.
inline void announceReady()
{
    const char* path = std::getenv(kReadyFileVariable);
    if (path == nullptr || *path == '\0') return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) ::close(fd);
    ::unsetenv(kReadyFileVariable); // not for the programs it starts in turn
}

} // namespace corvanta::updater
