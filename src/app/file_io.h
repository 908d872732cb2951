// Whole-file reads and writes of the program's own files (settings, the
// shortlists, pages, exports). Paths are file-system paths as they are; only
// names the core builds as GBK are converted, by diskPath, when they are
// joined to a directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::app {

enum class FileError {
    None,
    NotFound,    // nothing at the path (reads only)
    NotRegular,  // a directory, FIFO, device or socket
    TooLarge,    // over the size cap
    ReadFailed,  // exists but could not be read
    WriteFailed, // could not be created, written, synced or renamed into place
};

// A short UTF-8 description for messages ("not a regular file", ...).
std::string_view describe(FileError error);

// No file of ours comes near this; a larger one is not ours to load whole.
inline constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

struct FileRead {
    std::string bytes;
    FileError error = FileError::None;
    bool ok() const { return error == FileError::None; }
    // Missing reads as empty: the caller may create the file.
    bool usable() const { return ok() || error == FileError::NotFound; }
};

// dir / (the GBK name as UTF-8): the one place a name the core built in GBK
// meets a file-system path.
std::filesystem::path diskPath(const std::filesystem::path& dir, std::string_view gbkName);

// Reads a regular file whole, never blocking on a FIFO or device and never
// reading more than `cap` bytes.
FileRead readFile(const std::filesystem::path& file, std::size_t cap = kMaxFileSize);
// The bytes, or empty on any error.
std::string readFileBytes(const std::filesystem::path& file);

// Replaces the file's content so that a crash leaves the old or the new
// content and never a half-written file or a stray temporary. The data is
// synced before the rename and the directory after it. A new file gets the
// umask's mode, an existing one keeps its own; a symbolic link is written
// through to its target. Creates the directory when missing.
FileError writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// Read-modify-write under an exclusive advisory lock on the file, so two
// processes changing it at once keep both changes. `change` gets the current
// content (empty for a new file) and returns the new content, or nullopt to
// leave the file alone. A file that cannot be read is never rewritten. The
// directory must exist.
using FileChange = std::function<std::optional<std::string>(const std::string& current)>;
FileError updateFileLocked(const std::filesystem::path& file, const FileChange& change);

// Removes temporary files that a killed writer of this program left in `dir`
// (only names this module makes, only of processes no longer running).
int sweepStaleTemporaries(const std::filesystem::path& dir);

// Writes all bytes to an open descriptor, retrying short writes.
bool writeAll(int fd, std::string_view bytes);

} // namespace corvanta::app
