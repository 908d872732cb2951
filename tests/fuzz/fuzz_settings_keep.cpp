// A settings write or removal changes its own key and nothing else: every
// other key of the file reads the same afterwards, and no key appears.
#include "app/file_io.h"
#include "app/settings_store.h"
#include "fuzz_support.h"

// The template bodies, as in the store itself.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <map>
#include <utility>

using namespace corvanta;

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Every section and key the file holds, read back through the store.
std::map<std::pair<std::string, std::string>, std::string> allValues(const app::SettingsStore& store)
{
    std::map<std::pair<std::string, std::string>, std::string> values;
    const app::FileRead read = app::readFile(store.filePath());
    if (!read.ok()) return values;
    CSimpleIniCaseA ini;
    ini.SetSpaces(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    std::string text = read.bytes;
    for (char& c : text)
        if (c == '\0') c = '\n';
    if (ini.LoadData(text.data(), text.size()) < 0) return values;
    CSimpleIniCaseA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& s : sections) {
        CSimpleIniCaseA::TNamesDepend keys;
        ini.GetAllKeys(s.pItem, keys);
        for (const auto& k : keys)
            values[{s.pItem, k.pItem}] = store.readSetting(s.pItem, k.pItem, "\x01missing");
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool remove = data[0] & 1;
    const auto f = fuzz::fields(data + 1, size - 1, 4);
    const std::string& section = f[0];
    const std::string& key = f[1];
    const std::string& value = f[2];
    const std::string& file = f[3];
    const std::filesystem::path path = fuzz::scratchDir() / "keep.p";
    FUZZ_CHECK(app::writeFileAtomic(path, file) == app::FileError::None);

    const app::SettingsStore store(path.string());
    const auto before = allValues(store);
    const bool written = remove ? store.removeSetting(section, key) : store.writeSetting(section, key, value);
    const auto after = allValues(store);
    if (!written) {
        FUZZ_CHECK(app::readFileBytes(path) == file);
        return 0;
    }
    const auto isTarget = [&](const std::pair<std::string, std::string>& sk) {
        return sameName(sk.first, section) && sameName(sk.second, key);
    };
    for (const auto& [sk, v] : before) {
        if (isTarget(sk)) continue;
        const auto it = after.find(sk);
        FUZZ_CHECK(it != after.end());
        FUZZ_CHECK(it->second == v);
    }
    for (const auto& [sk, v] : after)
        FUZZ_CHECK(isTarget(sk) || before.count(sk) == 1);
    return 0;
}
