// The settings file: an INI text in GBK, opened and closed by every operation
// so that a value written is seen at once by the next read, from any window.
// Writes lock the file, so other processes' writes are kept too. A damaged
// file (one that does not parse completely) is read as far as it can be and
// never rewritten.
#pragma once

#include <string>
#include <string_view>

namespace corvanta::app {

// The section of every key unless a caller names another.
const std::string& productSection();

class SettingsStore {
public:
    SettingsStore() = default;
    // filePath is a file-system path, used as it is.
    explicit SettingsStore(std::string filePath) : path_(std::move(filePath)) {}

    const std::string& filePath() const { return path_; }

    // A missing key, an unreadable or damaged file all read as the default.
    std::string readSetting(std::string_view section, std::string_view key,
                            std::string_view defaultValue = {}) const;
    // Both return false when the file could not be written (a file that
    // exists but cannot be read is never replaced).
    bool writeSetting(std::string_view section, std::string_view key, std::string_view value) const;
    bool removeSetting(std::string_view section, std::string_view key) const;

    // Numbers are decimal text; text that is not a number reads as 0 (leading
    // digits count, as profile readers do), a missing key as the default.
    int readNumber(std::string_view section, std::string_view key, int defaultValue) const;
    bool writeNumber(std::string_view section, std::string_view key, int value) const;

private:
    std::string path_;
};

// True when the file exists but cannot be read or does not parse completely,
// so that writes to it are refused.
bool settingsFileIsDamaged(const std::string& path);

// Leading optional sign and digits; anything else reads as 0.
int parseSettingNumber(std::string_view text);

} // namespace corvanta::app
