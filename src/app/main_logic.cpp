#include "app/main_logic.h"

#include "app/settings_keys.h"
#include "charbase/gbk.h"
#include "chart/birth_chart.h"

#include <vector>

namespace corvanta::app {

using namespace corvanta::literals;

namespace texts {

const std::string& ownerQuestion()
{
    static const std::string t = "公司老板姓名未设置完整,是否继续？"_gbk;
    return t;
}
const std::string& combinationFourRefusal()
{
    static const std::string t = "组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！"_gbk;
    return t;
}
const std::string& listHint()
{
    static const std::string t = "提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。"_gbk;
    return t;
}
const std::string& regionHint()
{
    static const std::string t = "您可以自行输入地区名称,或在以下列表中选择"_gbk;
    return t;
}
const std::string& laterVersion()
{
    static const std::string t = "此功能将在以后的版本中提供，敬请期待。"_gbk;
    return t;
}
const std::string& noCalculator()
{
    static const std::string t =
        "没有找到计算器程序。请安装 gnome-calculator、kcalc、galculator 或 xcalc 之一。"_gbk;
    return t;
}

const std::string& helpText()
{
    static const std::string t = [] {
        const std::string sep = [] {
            std::string s;
            for (int i = 0; i < 41; ++i)
                s += "┄"_gbk;
            return s;
        }();
        const std::string lines[] = {
            "『Namvero - 使用帮助』"_gbk,
            std::string(),
            sep,
            std::string(),
            "地区前缀┊如『苏州澜鹭软件有限公司』的『苏州』，代表的是公司所在地区"_gbk,
            std::string(),
            "字词限定┊如『苏州澜鹭软件有限公司』的『澜』或『鹭』，如不限制任何字可留空"_gbk,
            std::string(),
            "行业后缀┊如『苏州澜鹭软件有限公司』的『软件有限公司』，代表的是公司类别"_gbk,
            std::string(),
            sep,
            std::string(),
            "生成┊按您的设置，软件将生成1000个左右的公司名称，每点一次生成，产生的结果都不同"_gbk,
            std::string(),
            "从结果里筛选┊对生成的结果进行筛选，有五行、笔画、拼音、文字等多种筛选方式"_gbk,
            std::string(),
            "查看各名称属性┊查看剩余的公司名称，五行、笔画、拼音等属性，还可查看字词解释"_gbk,
            std::string(),
            sep,
            std::string(),
            "自选列表┊点查看各名称属性后，可以将选中的公司名称加入自选列表，方便统一查看、导出"_gbk,
            std::string(),
            "五行平衡取名法┊根据公司老板姓名、生日给出取名建议，在筛选时可以采用此建议"_gbk,
            std::string(),
            sep,
            std::string(),
            "如有任何疑问，欢迎拨打客服热线：400-820-5566"_gbk,
            std::string(),
            sep,
            std::string(),
            "【使用方法】请在设置完相关信息后,点击软件右下角的“生成”按钮"_gbk,
        };
        std::string text;
        for (const std::string& line : lines) {
            if (!text.empty() || &line != &lines[0]) text += "\r\n";
            text += line;
        }
        return text;
    }();
    return t;
}

const std::string& modeStatus(GenerationMode mode)
{
    static const std::string auto1 =
        "智慧模式一：由软件根据您设置每次智能生成2000多个公司名；觉得不满意可重复生成，名称总量达到一百多万个。"_gbk;
    static const std::string auto2 =
        "智慧模式二：由软件根据您设置每次智能生成300来个公司名；觉得不满意可重复生成，名称总量达到五十多万个。"_gbk;
    static const std::string combination =
        "组合模式：将您自行输入的汉字组合生成公司名，比如输入‘美达易’将产生‘美达、美易、易达’等组合。"_gbk;
    switch (mode) {
    case GenerationMode::Auto2:
        return auto2;
    case GenerationMode::Combination:
        return combination;
    case GenerationMode::Auto1:
        break;
    }
    return auto1;
}

} // namespace texts

BodyLengthLayout bodyLengthLayout(int row)
{
    switch (row) {
    case 1:
        return {3, 253, 318, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,如不限制请留空"_gbk};
    case 2:
        return {4, 304, 369, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,可留空"_gbk};
    default:
        return {2, 207, 272, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,如不限制任何字请留空"_gbk};
    }
}

std::optional<ContextMenuState> buildContextMenu(std::string_view fullName, std::string_view body)
{
    if (fullName.empty()) return std::nullopt;
    static const std::string copy = "复制公司名["_gbk, evaluate = "测算公司名["_gbk,
                             duplicate = "公司重名查询["_gbk, search = "百度搜索["_gbk, open = "将["_gbk,
                             longWording = "]设置为限定词"_gbk, shortWording = "]设为限定词"_gbk,
                             shortlist = "]加入自选列表"_gbk;
    ContextMenuState m;
    m.fullName = fullName;
    m.body = body;
    m.copyCaption = copy + m.fullName + "]";
    m.evaluateCaption = evaluate + m.fullName + "]";
    m.duplicateCaption = duplicate + m.body + "]";
    m.searchCaption = search + m.fullName + "]";
    const auto chars = cutUnits(body, 2);
    const std::size_t used = chars.size() >= 2 && chars.size() <= 4 ? chars.size() : 0;
    const std::string& wording = used == 4 ? shortWording : longWording;
    for (std::size_t i = 0; i < used; ++i) {
        m.restrictChars[i] = chars[i];
        m.restrictVisible[i] = true;
        m.restrictCaption[i] = open + chars[i] + wording + std::to_string(i + 1);
    }
    m.shortlistCaption = open + m.body + shortlist;
    return m;
}

std::string evaluationBody(std::string_view fullName, std::string_view prefix, std::string_view suffix)
{
    return replaceAllAligned(replaceAllAligned(fullName, prefix, ""), suffix, "");
}

BirthDefaults birthDefaultsFor(int year, int month, int day)
{
    return {year - chart::kFirstBirthYear, month - 1, day - 1};
}

namespace {

enum class Group { Shutdown, Owner };

// Which field of MainSettings each key holds, and when it is written.
struct Binding {
    SettingKey key;
    Group group;
    std::string MainSettings::*text = nullptr;
    int MainSettings::*number = nullptr;
    int restrictedIndex = -1; // "A1".."A5"
};

const std::vector<Binding>& bindings()
{
    using enum SettingKey;
    using G = Group;
    using S = MainSettings;
    static const std::vector<Binding> b = {
        {BodyLength, G::Shutdown, nullptr, &S::bodyLengthRow},
        {Region, G::Shutdown, &S::region},
        {Suffix, G::Shutdown, &S::suffix},
        {Restricted1, G::Shutdown, nullptr, nullptr, 0},
        {Restricted2, G::Shutdown, nullptr, nullptr, 1},
        {Restricted3, G::Shutdown, nullptr, nullptr, 2},
        {Restricted4, G::Shutdown, nullptr, nullptr, 3},
        {Restricted5, G::Shutdown, nullptr, nullptr, 4},
        {WindowState, G::Shutdown, nullptr, &S::windowState},
        {BirthYear, G::Owner, nullptr, &S::yearRow},
        {BirthMonth, G::Owner, nullptr, &S::monthRow},
        {BirthDay, G::Owner, nullptr, &S::dayRow},
        {BirthHour, G::Owner, nullptr, &S::hourRow},
        {Surname, G::Owner, &S::surname},
        {GivenName, G::Owner, &S::givenName},
        {Gender, G::Owner, nullptr, &S::genderRow},
    };
    return b;
}

std::string& textOf(MainSettings& s, const Binding& b)
{
    return b.text ? s.*b.text : s.restricted[static_cast<std::size_t>(b.restrictedIndex)];
}

bool writeGroup(const SettingsStore& store, const MainSettings& s, Group group)
{
    bool ok = true;
    MainSettings copy = s;
    for (const Binding& b : bindings()) {
        if (b.group != group) continue;
        ok &= b.number ? writeKey(store, b.key, copy.*b.number) : writeKey(store, b.key, textOf(copy, b));
    }
    return ok;
}

} // namespace

MainSettings readMainSettings(const SettingsStore& store, const MainSettings& current,
                              const BirthDefaults& today)
{
    MainSettings withToday = current;
    withToday.yearRow = today.yearRow;
    withToday.monthRow = today.monthRow;
    withToday.dayRow = today.dayRow;
    MainSettings s = current;
    for (const Binding& b : bindings()) {
        if (b.number)
            s.*b.number = readKey(store, b.key, withToday.*b.number);
        else
            textOf(s, b) = readKey(store, b.key, textOf(withToday, b));
    }
    return s;
}

bool writeMainSettings(const SettingsStore& store, const MainSettings& s)
{
    return writeGroup(store, s, Group::Shutdown);
}

bool saveOwnerSettings(const SettingsStore& store, const MainSettings& s)
{
    return writeGroup(store, s, Group::Owner);
}

} // namespace corvanta::app
