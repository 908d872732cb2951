// Files of the data directory. Names are GBK inside the core and UTF-8 on
// disk; diskPath is the one place where they are converted. Contents stay the
// bytes they are (GBK text).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::assess {

// dataDir / (the GBK file name as UTF-8).
std::filesystem::path diskPath(const std::filesystem::path& dataDir, std::string_view gbkName);

// The whole file; empty when it is missing or unreadable.
std::string readFileBytes(const std::filesystem::path& file);
// The whole file; empty when it does not exist, nullopt when it exists (or
// may exist) but could not be read. Callers that rewrite the file use this so
// a read failure never turns into an overwrite with less content.
std::optional<std::string> tryReadFileBytes(const std::filesystem::path& file);

// Replaces the file by `bytes` through a temporary file in the same directory
// and a rename, so a crash leaves either the old or the new content. Creates
// the directory when it is missing. False when the file could not be written.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);

} // namespace corvanta::assess
