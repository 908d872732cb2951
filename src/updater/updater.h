#pragma once
// corvanta-updater's work without any window: read the hand-over, download
// the package and its signature, verify both against the built-in key,
// refuse anything not newer than the running version, unpack beside the
// installed tree and switch over in one rename, then start the new version.
// Any failure leaves the installed tree as it was.
#include "updater/ready_signal.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace corvanta::updater {

// Marks a self-contained installation tree (bin/, share/) that the updater
// may replace as a whole; release packages carry it at their top.
inline constexpr const char* kInstallMarker = ".corvanta-install";

struct HandOver {
    std::string title;      // "窗口标题" (UTF-8)
    std::string programDir; // "文件保存": the installed bin directory, UTF-8, ends with "/"
    std::string remoteUrl;  // "远程文件"
};
// Section "软件升级" of the hand-over file (a GBK path); nullopt-like empty
// remoteUrl when the file or a key is missing.
HandOver readHandOver(const std::string& handOverFileGbk);

enum class Outcome {
    Installed,
    NoHandOver,    // nothing to do: no hand-over, or an unusable one
    NoKey,         // this build carries no release key
    Network,       // the server could not be reached or refused the file
    Truncated,     // the transfer ended early
    BadSignature,  // signature missing, malformed or not matching
    NotNewer,      // signed version not newer than the running one
    DiskFull,      // no space (or file-size limit) while writing
    CannotInstall, // the install tree cannot be replaced (rights, layout)
    Stopped,
    TooLarge,   // the package (or its signature) is larger than allowed
    BadPackage, // correctly signed, but not an installation tree
    NotStarted, // the new version did not start: the old one is back
};

struct Progress {
    std::int64_t done = 0;
    std::int64_t total = 0; // 0 while unknown
};

struct UpdateRequest {
    HandOver handOver;
    std::string publicKey;      // minisign public key text
    std::string runningVersion; // e.g. "8.0"
    std::function<void(const Progress&)> onProgress;
    std::stop_token stop;
    long connectTimeoutMs = 10000;
    std::int64_t maxPackageBytes = std::int64_t{1} << 30;
};

struct UpdateResult {
    Outcome outcome = Outcome::NoHandOver;
    std::string detail;     // technical detail (file names, server error)
    std::string newVersion; // from the signed trusted comment
    std::string installRoot;
};

UpdateResult runUpdate(const UpdateRequest& request);

// Starts <installRoot>/bin/corvanta without waiting; false when it could not.
bool startInstalled(const std::string& installRoot);

// Starts the version just installed and waits until it says it is up (it
// writes the file named by kReadyFileVariable) or `wait` passes. When it
// does not, the previous tree is switched back and started instead, and the
// result becomes NotStarted.
UpdateResult startAndConfirm(UpdateResult installed,
                             std::chrono::milliseconds wait = std::chrono::seconds(10));

// The message the user reads for an outcome (UTF-8).
std::string outcomeMessage(const UpdateResult& result, const std::string& runningVersion);

} // namespace corvanta::updater
