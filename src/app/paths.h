// Where the program keeps its files. Paths are file-system paths exactly as
// the environment gave them (never passed through GBK: a home directory may
// hold characters GBK lacks), ending with "/" where they name a directory.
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
    std::string dataRoot; // ends with "/"
    std::string dataDir;  // dataRoot + "Corvanta/"
    std::string settingsFile;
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

// A file-system path shown inside a GBK message: converted where GBK can
// spell it, else left as its bytes. Only for display: paths themselves stay
// bytes everywhere they are stored or handed over.
std::string displayPath(std::string_view fsPath);

// The notice text written into the data root at every start (GBK).
const std::string& noticeText();

} // namespace corvanta::app
