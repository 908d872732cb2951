// The settings store: a written value reads back, a damaged file is never
// rewritten, and what the writer leaves always parses completely.
#include "app/file_io.h"
#include "app/settings_store.h"
#include "fuzz_support.h"

using namespace corvanta;

namespace {

bool blankAtEnds(std::string_view s)
{
    return !s.empty() && (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t');
}

bool plainLine(std::string_view s)
{
    for (const char c : s)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return !blankAtEnds(s);
}

// What an INI line can carry as it is.
bool storable(const std::string& section, const std::string& key, const std::string& value)
{
    if (section.empty() || key.empty() || !plainLine(section) || !plainLine(key) || !plainLine(value))
        return false;
    if (section.find_first_of("[]") != std::string::npos || key.find('=') != std::string::npos) return false;
    if (key.front() == ';' || key.front() == '#' || key.front() == '[') return false;
    return !value.starts_with("<<<");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto f = fuzz::fields(data, size, 4);
    const std::string& section = f[0];
    const std::string& key = f[1];
    const std::string& value = f[2];
    const std::string& file = f[3];
    const std::filesystem::path path = fuzz::scratchDir() / "settings.p";
    FUZZ_CHECK(app::writeFileAtomic(path, file) == app::FileError::None);

    const app::SettingsStore store(path.string());
    const bool damaged = app::settingsFileIsDamaged(store.filePath());
    store.readSetting(section, key, "d");
    store.writeSetting(section, key, value);
    if (damaged) {
        FUZZ_CHECK(app::readFileBytes(path) == file);
        return 0;
    }
    FUZZ_CHECK(!app::settingsFileIsDamaged(store.filePath()));
    if (storable(section, key, value)) {
        FUZZ_CHECK(store.readSetting(section, key, "\x01") == value);
        store.removeSetting(section, key);
        FUZZ_CHECK(store.readSetting(section, key, "\x01") == "\x01");
    }
    return 0;
}
