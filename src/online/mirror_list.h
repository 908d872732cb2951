#pragma once
// The three mirror servers. Their addresses come from "mirrors.ini"
// (section [mirrors], keys mirror1..mirror3): a base URL ending in "/", or
// "local" for the server the desktop application runs in-process.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace corvanta::online {

inline constexpr const char* kLocalMirror = "local";

struct MirrorList {
    // As written in the file: a base URL or "local". Never empty.
    std::array<std::string, 3> entries{kLocalMirror, kLocalMirror, kLocalMirror};
};

// The first file of `candidates` that can be read wins (one that is missing,
// no regular file or over 1 MiB is passed over); a missing or unusable key
// (not http(s), not ending in "/") falls back to "local".
MirrorList loadMirrorList(const std::vector<std::string>& candidates);

// The data root's "mirrors.ini", then the installed default beside the
// program (<dir of the executable>/../share/corvanta/mirrors.ini). UTF-8 paths.
std::vector<std::string> defaultMirrorListPaths(const std::string& dataRootUtf8);

// Starts the in-process mirror (once) and returns its base; installed by the
// desktop application. Without a starter "local" resolves to empty.
using LocalMirrorStarter = std::function<std::string()>;
void setLocalMirrorStarter(LocalMirrorStarter starter);

// A base URL stays as it is; "local" becomes the in-process mirror's base.
std::string resolveMirror(const std::string& entry);

// The directory of the running executable, ending with "/" (UTF-8).
std::string programDirectory();

} // namespace corvanta::online
