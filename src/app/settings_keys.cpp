#include "app/settings_keys.h"

#include "charbase/gbk.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

namespace corvanta::app {

using namespace corvanta::literals;

const std::vector<SettingKeyInfo>& settingKeys()
{
    using enum SettingKey;
    using T = SettingType;
    using D = SettingDefault;
    const std::string& product = productSection();
    static const std::vector<SettingKeyInfo> keys = {
        {BodyLength, product, "名称字数"_gbk, T::Number, D::Current, {}},
        {Region, product, "地区名"_gbk, T::Text, D::Current, {}},
        {Suffix, product, "类别名"_gbk, T::Text, D::Current, {}},
        {Restricted1, product, "A1", T::Text, D::Current, {}},
        {Restricted2, product, "A2", T::Text, D::Current, {}},
        {Restricted3, product, "A3", T::Text, D::Current, {}},
        {Restricted4, product, "A4", T::Text, D::Current, {}},
        {Restricted5, product, "A5", T::Text, D::Current, {}},
        {WindowState, product, "位置A"_gbk, T::Number, D::Fixed, "0"},
        {BirthYear, product, "选项18"_gbk, T::Number, D::Today, {}},
        {BirthMonth, product, "选项21"_gbk, T::Number, D::Today, {}},
        {BirthDay, product, "选项22"_gbk, T::Number, D::Today, {}},
        {BirthHour, product, "选项23"_gbk, T::Number, D::Fixed, "0"},
        {Gender, product, "选项sx"_gbk, T::Number, D::Current, {}},
        {Surname, product, "老板姓名1"_gbk, T::Text, D::Current, {}},
        {GivenName, product, "老板姓名2"_gbk, T::Text, D::Current, {}},
        {Province, product, "地区1"_gbk, T::Number, D::Current, {}},
        {City, product, "地区2"_gbk, T::Number, D::Current, {}},
        {Knowledge, product, "取名知识"_gbk, T::Number, D::Fixed, "0"},
        {MirrorSite, "最佳速度的站点"_gbk, "站点地址"_gbk, T::Text, D::Fixed, {}},
        {RatingSort, product, "按推荐度排序"_gbk, T::Number, D::Fixed, "0"},
    };
    return keys;
}

const SettingKeyInfo& settingKeyInfo(SettingKey id)
{
    const auto& keys = settingKeys();
    // Every enumerator has its row; the table is tested for it.
    return *std::find_if(keys.begin(), keys.end(), [id](const SettingKeyInfo& k) { return k.id == id; });
}

std::string readKey(const SettingsStore& store, SettingKey id, std::string_view callerDefault)
{
    const SettingKeyInfo& k = settingKeyInfo(id);
    const std::string_view fallback = k.defaultFrom == SettingDefault::Fixed ? k.fixedValue : callerDefault;
    return store.readSetting(k.section, k.key, fallback);
}

int readKey(const SettingsStore& store, SettingKey id, int callerDefault)
{
    const SettingKeyInfo& k = settingKeyInfo(id);
    const int fallback =
        k.defaultFrom == SettingDefault::Fixed ? parseSettingNumber(k.fixedValue) : callerDefault;
    return store.readNumber(k.section, k.key, fallback);
}

namespace {

std::mutex& failureMutex()
{
    static std::mutex m;
    return m;
}

SettingsWriteFailure& failureHandler()
{
    static SettingsWriteFailure handler;
    return handler;
}

bool reported(const SettingsStore& store, bool ok)
{
    if (ok) return true;
    SettingsWriteFailure handler;
    {
        std::lock_guard lock(failureMutex());
        handler = failureHandler();
    }
    if (handler) handler(store.filePath());
    return false;
}

} // namespace

SettingsWriteFailure setSettingsWriteFailureHandler(SettingsWriteFailure handler)
{
    std::lock_guard lock(failureMutex());
    return std::exchange(failureHandler(), std::move(handler));
}

bool writeKey(const SettingsStore& store, SettingKey id, std::string_view value)
{
    const SettingKeyInfo& k = settingKeyInfo(id);
    return reported(store, store.writeSetting(k.section, k.key, value));
}

bool writeKey(const SettingsStore& store, SettingKey id, int value)
{
    return writeKey(store, id, std::to_string(value));
}

bool removeKey(const SettingsStore& store, SettingKey id)
{
    const SettingKeyInfo& k = settingKeyInfo(id);
    return reported(store, store.removeSetting(k.section, k.key));
}

SettingKey restrictedKey(int index)
{
    static constexpr SettingKey keys[] = {SettingKey::Restricted1, SettingKey::Restricted2,
                                          SettingKey::Restricted3, SettingKey::Restricted4,
                                          SettingKey::Restricted5};
    return keys[std::clamp(index, 0, 4)];
}

} // namespace corvanta::app
