#include "online/version.h"

#include "charbase/gbk.h"
#include "online/ini_text.h"

#include <charconv>
#include <mutex>

namespace corvanta::online {

using namespace corvanta::literals;

namespace {

struct Shared {
    std::mutex mutex;
    VersionInfo info;
    std::size_t textLength = 0;
};

Shared& shared()
{
    static Shared s;
    return s;
}

} // namespace

bool isValidVersionFile(std::string_view text)
{
    static const std::string software = "软件"_gbk;
    static const std::string latest = "最新版本号"_gbk;
    if (containsAligned(text, software) || containsAligned(text, latest)) return true;
    constexpr std::string_view quillon = "quillon";
    for (std::size_t i = 0; i + quillon.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < quillon.size() && (text[i + k] | 0x20) == quillon[k])
            ++k;
        if (k == quillon.size()) return true;
    }
    return false;
}

VersionInfo parseVersionInfo(std::string_view text, std::string_view section)
{
    VersionInfo info;
    info.latestVersion = iniValue(text, section, "最新版本号"_gbk);
    info.downloadUrl = iniValue(text, section, "最新版下载地址"_gbk);
    info.forcedVersions = iniValue(text, section, "强制升级的版本号"_gbk);
    info.kangxiOverride = iniValue(text, section, "kang");
    return info;
}

VersionInfo versionInfo()
{
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    return s.info;
}

void setVersionInfo(VersionInfo info)
{
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    s.info = std::move(info);
}

std::size_t versionTextLength()
{
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    return s.textLength;
}

void setVersionTextLength(std::size_t length)
{
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    s.textLength = length;
}

double versionNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    (void)end;
    return ec == std::errc() ? value : 0.0;
}

bool isNewerVersion(std::string_view latest, std::string_view current)
{
    return versionNumber(latest) - versionNumber(current) > 0.0000001;
}

bool isForcedVersion(std::string_view forcedVersions, std::string_view version)
{
    const std::string key = "/" + std::string(version) + "/";
    return forcedVersions.find(key) != std::string_view::npos;
}

} // namespace corvanta::online
