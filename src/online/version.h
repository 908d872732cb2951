#pragma once
// The version file of a mirror: the latest version, where to get it, the
// versions that must upgrade, and stroke-count corrections for the lookups.
#include <cstddef>
#include <string>
#include <string_view>

namespace corvanta::online {

struct VersionInfo {
    std::string latestVersion;  // "最新版本号", e.g. "8.1"
    std::string downloadUrl;    // "最新版下载地址"
    std::string forcedVersions; // "强制升级的版本号", e.g. "/7.0/7.5/"
    std::string kangxiOverride; // "kang": "字-数/" entries
};

// Contains "软件" or "最新版本号", or "quillon" in any case (GBK text).
bool isValidVersionFile(std::string_view text);

// The four keys of `section`; missing keys read as empty text.
VersionInfo parseVersionInfo(std::string_view text, std::string_view section);

// The values of this run, replaced whole by the mirror selection's completion.
VersionInfo versionInfo();
void setVersionInfo(VersionInfo info);
// Byte length of the version file of the mirror in use (0 when none answered).
std::size_t versionTextLength();
void setVersionTextLength(std::size_t length);

// The leading decimal number of a text; text that is not a number reads as 0.
double versionNumber(std::string_view text);
bool isNewerVersion(std::string_view latest, std::string_view current);
// The forced list holds "/" + version + "/".
bool isForcedVersion(std::string_view forcedVersions, std::string_view version);

} // namespace corvanta::online
