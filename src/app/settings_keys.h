// Every key the program keeps in the settings file, in one table: section,
// GBK key, type and default. Windows read and write keys only through
// readKey / writeKey, so a key is spelled once.
#pragma once

#include "app/settings_store.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::app {

enum class SettingKey {
    BodyLength,  // "名称字数": row of "组合框1"
    Region,      // "地区名": text of "编辑框1"
    Suffix,      // "类别名": text of "编辑框2"
    Restricted1, // "A1" .. "A5": texts of "编辑框A1" .. "编辑框A5"
    Restricted2,
    Restricted3,
    Restricted4,
    Restricted5,
    WindowState, // "位置A": 0 normal, 3 maximized
    BirthYear,   // "选项18": year - 1949
    BirthMonth,  // "选项21": month - 1
    BirthDay,    // "选项22": day - 1
    BirthHour,   // "选项23": hour 0..23, 24 unknown
    Gender,      // "选项sx": 0 male, 1 female
    Surname,     // "老板姓名1"
    GivenName,   // "老板姓名2"
    Province,    // "地区1": row of the region picker's province list
    City,        // "地区2": row of its city list
    Knowledge,   // "取名知识": last row of the knowledge viewer's index
    MirrorSite,  // "站点地址" in "最佳速度的站点": base URL of the mirror in use
    RatingSort,  // "按推荐度排序": 1 sorts the result list by rating after each run
};

enum class SettingType { Text, Number };

// Where the value of a missing key comes from.
enum class SettingDefault {
    Current, // the control's present value, given by the caller
    Today,   // today's date or time, given by the caller
    Fixed,   // `fixedValue` of the table
};

struct SettingKeyInfo {
    SettingKey id;
    std::string section; // GBK
    std::string key;     // GBK
    SettingType type;
    SettingDefault defaultFrom;
    std::string fixedValue; // for SettingDefault::Fixed
};

// The table, in file order.
const std::vector<SettingKeyInfo>& settingKeys();
const SettingKeyInfo& settingKeyInfo(SettingKey id);

// The one read path. `callerDefault` stands for a missing key unless the table
// fixes the default. Numbers read as profile readers do (text that is not a
// number is 0).
std::string readKey(const SettingsStore& store, SettingKey id, std::string_view callerDefault = {});
int readKey(const SettingsStore& store, SettingKey id, int callerDefault);

// The one write path; false when the file could not be written.
bool writeKey(const SettingsStore& store, SettingKey id, std::string_view value);
bool writeKey(const SettingsStore& store, SettingKey id, int value);
bool removeKey(const SettingsStore& store, SettingKey id);

// Called with the settings file's path (GBK) whenever writeKey or removeKey
// fails, on the writing thread. Returns the previous handler.
using SettingsWriteFailure = std::function<void(const std::string& filePath)>;
SettingsWriteFailure setSettingsWriteFailureHandler(SettingsWriteFailure handler);

// The restricted-character keys by box index 0..4.
SettingKey restrictedKey(int index);

} // namespace corvanta::app
