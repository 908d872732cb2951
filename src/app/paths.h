// Where the program keeps its files. Paths are GBK text ending with "/" where
// they name a directory; the file system sees them as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace corvanta::app {

inline constexpr std::string_view kProductName = "Corvanta";
inline constexpr std::string_view kAppVersion = "8.0";

std::string appVersion();
// "Corvanta v8.0"
std::string windowCaption();

struct AppPaths {
    std::string dataRoot;     // GBK, ends with "/"
    std::string dataDir;      // dataRoot + "Corvanta/"
    std::string settingsFile; // GBK
};

// The environment the paths are derived from (XDG base directories, HOME),
// as the UTF-8 bytes the process received.
struct PathEnvironment {
    std::string home, dataHome, cacheHome, configHome;
    static PathEnvironment fromProcess();
};

// HOME when set and not empty, else the account's home directory, else a
// new private (0700) directory under the temporary directory.
std::string homeDirectory(const std::string& envHome);
// A new directory of mode 0700 under $TMPDIR (or /tmp); empty on failure.
std::string privateTempDirectory();

// Decides the paths: writes the notice file into the data root (falling back
// to the cache home when that fails) and creates the data directory.
AppPaths resolveAppPaths(const PathEnvironment& env);

// The data directory start-up would use, found without writing anything:
// the one under the preferred data root when it exists, else the one under
// the fallback root when that exists, else the preferred one. For readers
// such as the command line that must see the files the desktop program sees.
std::string existingDataDir(const PathEnvironment& env);

// The paths of this run, decided at the first call (or set by start-up).
const AppPaths& appPaths();
void setAppPaths(AppPaths paths);
std::string dataRoot();
std::string dataDir();

// GBK path -> the UTF-8 name the file system uses, and back.
std::string toFileSystemName(std::string_view gbkPath);
std::string fromFileSystemName(std::string_view fsPath);

// Whole-file helpers working on GBK paths; contents are bytes as they are.
bool writeFileBytes(std::string_view gbkPath, std::string_view bytes);
std::string readFileBytes(std::string_view gbkPath);
void createDirectories(std::string_view gbkPath);

// The notice text written into the data root at every start (GBK).
const std::string& noticeText();

} // namespace corvanta::app
