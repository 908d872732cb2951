#include "app/settings_store.h"

#include "app/paths.h"
#include "charbase/gbk.h"

// The Debian header keeps the template bodies behind this switch; this is the
// one file that instantiates them.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace corvanta::app {

using namespace corvanta::literals;

const std::string& productSection()
{
    static const std::string section = "Corvanta";
    return section;
}

namespace {

enum class LoadResult { Loaded, Missing, Failed };

LoadResult load(CSimpleIniCaseA& ini, const std::string& path)
{
    ini.SetSpaces(false);
    ini.SetMultiKey(false);
    const std::string onDisk = toFileSystemName(path);
    std::error_code ec;
    if (!std::filesystem::exists(onDisk, ec)) return LoadResult::Missing;
    return ini.LoadFile(onDisk.c_str()) < 0 ? LoadResult::Failed : LoadResult::Loaded;
}

// Every load-change-save of this process goes through here, so two windows
// (or threads) changing different keys never drop each other's change.
std::mutex& fileMutex()
{
    static std::mutex m;
    return m;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool save(CSimpleIniCaseA& ini, const std::string& path)
{
    // Written to a fresh file next to it and renamed over it, so a crash or a
    // full disk never leaves a half-written settings file behind, and no
    // other writer's temporary file is ever reused.
    std::string text;
    if (ini.Save(text, false) < 0) return false;
    const std::filesystem::path onDisk(toFileSystemName(path));
    const std::filesystem::path dir = onDisk.parent_path();
    std::string temp = (dir.empty() ? std::string(".") : dir.string()) + "/.settings-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0644);
    const bool written = writeAll(fd, text);
    if (::close(fd) != 0 || !written || std::rename(temp.c_str(), onDisk.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string SettingsStore::readSetting(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const
{
    if (path_.empty()) return std::string(defaultValue);
    std::lock_guard lock(fileMutex());
    CSimpleIniCaseA ini;
    if (load(ini, path_) != LoadResult::Loaded) return std::string(defaultValue);
    const std::string s(section), k(key);
    const char* value = ini.GetValue(s.c_str(), k.c_str(), nullptr);
    return value ? std::string(value) : std::string(defaultValue);
}

bool SettingsStore::writeSetting(std::string_view section, std::string_view key, std::string_view value) const
{
    if (path_.empty()) return false;
    std::lock_guard lock(fileMutex());
    CSimpleIniCaseA ini;
    // A file that exists but cannot be read is left alone rather than replaced
    // by one holding a single key.
    if (load(ini, path_) == LoadResult::Failed) return false;
    const std::string s(section), k(key), v(value);
    ini.SetValue(s.c_str(), k.c_str(), v.c_str());
    return save(ini, path_);
}

bool SettingsStore::removeSetting(std::string_view section, std::string_view key) const
{
    if (path_.empty()) return false;
    std::lock_guard lock(fileMutex());
    CSimpleIniCaseA ini;
    const LoadResult loaded = load(ini, path_);
    // Nothing to remove from a missing file; a damaged one is left alone.
    if (loaded != LoadResult::Loaded) return loaded == LoadResult::Missing;
    const std::string s(section), k(key);
    return !ini.Delete(s.c_str(), k.c_str()) || save(ini, path_);
}

int parseSettingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

int SettingsStore::readNumber(std::string_view section, std::string_view key, int defaultValue) const
{
    static const std::string absent = "\x01";
    const std::string text = readSetting(section, key, absent);
    if (text == absent) return defaultValue;
    return parseSettingNumber(text);
}

bool SettingsStore::writeNumber(std::string_view section, std::string_view key, int value) const
{
    return writeSetting(section, key, std::to_string(value));
}

} // namespace corvanta::app
