#include "app/settings_store.h"

#include "app/file_io.h"

// The Debian header keeps the template bodies behind this switch; this is the
// one file that instantiates them.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <climits>
#include <functional>
#include <mutex>

namespace corvanta::app {

const std::string& productSection()
{
    static const std::string section = "Corvanta";
    return section;
}

namespace {

// Every line must be blank, a comment, a section or a key: anything else
// (a NUL byte, binary junk) means the file is damaged, and writing back what
// the reader understood would drop the rest.
bool parsesCompletely(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos) return false;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        // The reader ends a line at a lone CR as well; the writer would not.
        if (line.find('\r') != std::string_view::npos) return false;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') continue;
        if (line.front() == '[') return false; // a section line the reader cannot close
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) return false;
    }
    return true;
}

void prepare(CSimpleIniCaseA& ini)
{
    ini.SetSpaces(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
}

// What can be read of the file: a NUL ends a line rather than the file.
bool loadForReading(CSimpleIniCaseA& ini, const std::string& path)
{
    prepare(ini);
    FileRead read = readFile(path);
    if (!read.ok()) return false;
    for (char& c : read.bytes)
        if (c == '\0') c = '\n';
    return ini.LoadData(read.bytes.data(), read.bytes.size()) >= 0;
}

// Every load-change-save of this process goes through here; the file lock
// keeps other processes out.
std::mutex& fileMutex()
{
    static std::mutex m;
    return m;
}

using IniChange = std::function<bool(CSimpleIniCaseA&)>;

// Applies `change` under the lock and writes the result back; a damaged or
// unreadable file is never rewritten. False when the change did not reach the
// disk. A change that returns false has nothing to do.
bool updateSettings(const std::string& path, const IniChange& change)
{
    std::lock_guard lock(fileMutex());
    bool refused = false;
    const FileError error =
        updateFileLocked(path, [&](const std::string& current) -> std::optional<std::string> {
            CSimpleIniCaseA ini;
            prepare(ini);
            if (!parsesCompletely(current) || ini.LoadData(current.data(), current.size()) < 0) {
                refused = true;
                return std::nullopt;
            }
            if (!change(ini)) return std::nullopt;
            std::string text;
            // A key or value that cannot stand on an INI line (an empty key,
            // a line break) would leave a file that reads as damaged.
            if (ini.Save(text, false) < 0 || !parsesCompletely(text)) {
                refused = true;
                return std::nullopt;
            }
            return text;
        });
    return !refused && error == FileError::None;
}

// Whether the names and value stand on their INI lines as themselves. A
// line break would let the rest of a value read as keys and sections of
// their own; a "=" in a key, a "]" in a section, a key that reads as a
// comment or section, or blanks the reader trims would land the value on
// another key. Such a write is refused.
bool writableNames(std::string_view section, std::string_view key, std::string_view value)
{
    for (const std::string_view part : {section, key, value})
        if (part.find_first_of("\r\n") != std::string_view::npos) return false;
    const auto blankEnds = [](std::string_view s) {
        return !s.empty() && (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t');
    };
    if (blankEnds(section) || blankEnds(key)) return false;
    if (section.find_first_of("[]") != std::string_view::npos) return false;
    if (key.find('=') != std::string_view::npos) return false;
    return key.empty() || (key.front() != ';' && key.front() != '#' && key.front() != '[');
}

} // namespace

bool settingsFileIsDamaged(const std::string& path)
{
    const FileRead read = readFile(path);
    if (read.error == FileError::NotFound) return false;
    return !read.ok() || !parsesCompletely(read.bytes);
}

std::string SettingsStore::readSetting(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const
{
    if (path_.empty()) return std::string(defaultValue);
    std::lock_guard lock(fileMutex());
    CSimpleIniCaseA ini;
    if (!loadForReading(ini, path_)) return std::string(defaultValue);
    const std::string s(section), k(key);
    const char* value = ini.GetValue(s.c_str(), k.c_str(), nullptr);
    return value ? std::string(value) : std::string(defaultValue);
}

bool SettingsStore::writeSetting(std::string_view section, std::string_view key, std::string_view value) const
{
    if (path_.empty()) return false;
    if (!writableNames(section, key, value)) return false;
    const std::string s(section), k(key), v(value);
    return updateSettings(path_, [&](CSimpleIniCaseA& ini) {
        ini.SetValue(s.c_str(), k.c_str(), v.c_str());
        return true;
    });
}

bool SettingsStore::removeSetting(std::string_view section, std::string_view key) const
{
    if (path_.empty()) return false;
    const std::string s(section), k(key);
    return updateSettings(path_, [&](CSimpleIniCaseA& ini) { return ini.Delete(s.c_str(), k.c_str()); });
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
