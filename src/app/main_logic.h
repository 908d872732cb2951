// The main window's decisions that need no widgets: texts, layouts by body
// length, the context menu's captions, the saved settings.
#pragma once

#include "app/settings_store.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::app {

enum class GenerationMode { Auto1, Auto2, Combination };

// GBK texts shown by the main window.
namespace texts {
const std::string& ownerQuestion();          // empty owner name
const std::string& combinationFourRefusal(); // "四字" in combination mode
const std::string& listHint();               // status bar after a run / on selection
const std::string& regionHint();
const std::string& laterVersion(); // features that come later
const std::string& noCalculator();
const std::string& helpText(); // 31 lines joined by CR LF
const std::string& modeStatus(GenerationMode mode);
} // namespace texts

struct BodyLengthLayout {
    int visibleRestricted; // A1 .. A<n>
    int comboLeft;
    int hintLeft;
    std::string hintText; // GBK
};
// Row 0 "二字", 1 "三字", 2 "四字"; other rows lay out as "二字".
BodyLengthLayout bodyLengthLayout(int row);
inline int nextBodyLengthRow(int row)
{
    return row >= 0 && row < 2 ? row + 1 : 0;
}

// Shown only while the list is empty and the window has its design size.
inline constexpr int kDesignWidth = 754;
inline constexpr int kDesignHeight = 553;
inline bool placeholderVisible(bool listEmpty, int width, int height)
{
    return listEmpty && width == kDesignWidth && height == kDesignHeight;
}

struct ContextMenuState {
    std::string fullName, body; // GBK
    std::string copyCaption, evaluateCaption, duplicateCaption, searchCaption, shortlistCaption;
    std::array<std::string, 4> restrictCaption;
    std::array<bool, 4> restrictVisible{};
    std::array<std::string, 4> restrictChars; // restrictA .. restrictD
};
// Nothing when the row's full name is empty.
std::optional<ContextMenuState> buildContextMenu(std::string_view fullName, std::string_view body);

// The body for "测算公司名": the full name without the prefix, then the suffix.
std::string evaluationBody(std::string_view fullName, std::string_view prefix, std::string_view suffix);

// The display state as the settings file stores it.
inline constexpr int kWindowNormal = 0;
inline constexpr int kWindowMaximized = 3;

// What the main window saves and restores. Rows are selection rows (-1: none).
struct MainSettings {
    int bodyLengthRow = 0;
    std::string region, suffix; // GBK
    std::array<std::string, 5> restricted;
    int windowState = kWindowNormal;
    int yearRow = -1, monthRow = -1, dayRow = -1, hourRow = 0;
    int genderRow = 0;
    std::string surname, givenName;
};

struct BirthDefaults {
    int yearRow, monthRow, dayRow;
};
// Today's date as rows of the birthday boxes (year - first year, month - 1, day - 1).
BirthDefaults birthDefaultsFor(int year, int month, int day);

// `current` holds the controls' present values, used for missing keys.
MainSettings readMainSettings(const SettingsStore& store, const MainSettings& current,
                              const BirthDefaults& today);
// Through the key table; false when a key could not be written.
bool writeMainSettings(const SettingsStore& store, const MainSettings& s);
bool saveOwnerSettings(const SettingsStore& store, const MainSettings& s);

} // namespace corvanta::app
