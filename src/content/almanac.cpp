#include "content/almanac.h"

#include "chart/astro.h"
#include "chart/calendar.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

namespace corvanta::content {

namespace {

constexpr std::array<const char*, 24> kTermNames = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};
constexpr std::array<const char*, 10> kStems = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr std::array<const char*, 12> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                   "午", "未", "申", "酉", "戌", "亥"};
constexpr std::array<const char*, 12> kAnimals = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                  "马", "羊", "猴", "鸡", "狗", "猪"};
constexpr std::array<const char*, 12> kOfficers = {"建", "除", "满", "平", "定", "执",
                                                   "破", "危", "成", "收", "开", "闭"};
constexpr std::array<const char*, 12> kGods = {"青龙", "明堂", "天刑", "朱雀", "金匮", "天德",
                                               "白虎", "玉堂", "天牢", "玄武", "司命", "勾陈"};
constexpr std::array<bool, 12> kYellowPath = {true,  true, false, false, true, true,
                                              false, true, false, false, true, false};

int floorMod(std::int64_t a, int m)
{
    return static_cast<int>(((a % m) + m) % m);
}

std::int64_t dayNumber(const Day& d)
{
    return chart::daysFromCivil(d.year, d.month, d.day);
}

std::array<SolarTerm, 24> computeTerms(int year)
{
    std::array<SolarTerm, 24> terms;
    for (int k = 0; k < 24; ++k) {
        const double longitude = std::fmod(285.0 + 15.0 * k, 360.0);
        const double guess = astro::julianDate(year, 1, 6) + 15.22 * k;
        const double jd = astro::sunLongitudeMoment(longitude, guess);
        // Julian date 2440587.5 is 1970-01-01 00:00 UT; Beijing is eight hours ahead.
        const auto seconds = static_cast<std::int64_t>(std::llround((jd - 2440587.5) * 86400.0)) + 8 * 3600;
        terms[static_cast<std::size_t>(k)] = {kTermNames[static_cast<std::size_t>(k)], seconds, k % 2 == 0};
    }
    return terms;
}

std::int64_t dayOfMoment(std::int64_t seconds)
{
    return (seconds >= 0 ? seconds : seconds - 86399) / 86400;
}

} // namespace

std::array<SolarTerm, 24> solarTerms(int year)
{
    static std::mutex mutex;
    static std::map<int, std::array<SolarTerm, 24>> cache;
    const std::lock_guard lock(mutex);
    auto it = cache.find(year);
    if (it == cache.end()) it = cache.emplace(year, computeTerms(year)).first;
    return it->second;
}

std::string termOn(const Day& d)
{
    for (const SolarTerm& t : solarTerms(d.year))
        if (dayOfMoment(t.moment) == dayNumber(d)) return t.name;
    return {};
}

int dayCycleIndex(const Day& d)
{
    // 1901-01-01 was 己卯, index 15 of the cycle.
    return floorMod(15 + dayNumber(d) - chart::daysFromCivil(1901, 1, 1), 60);
}

std::string cycleName(int index)
{
    return std::string(kStems[static_cast<std::size_t>(index % 10)]) +
           kBranches[static_cast<std::size_t>(index % 12)];
}

int monthBranch(const Day& d)
{
    // Before 小寒 the 子 month begun by 大雪 of the year before still runs.
    int branch = 0;
    const std::int64_t today = dayNumber(d);
    const auto terms = solarTerms(d.year);
    for (int k = 0; k < 24; k += 2) {
        if (dayOfMoment(terms[static_cast<std::size_t>(k)].moment) <= today) branch = (1 + k / 2) % 12;
    }
    return branch;
}

std::string branchName(int branch)
{
    return kBranches[static_cast<std::size_t>(branch)];
}

int officerIndex(const Day& d)
{
    return floorMod(dayCycleIndex(d) % 12 - monthBranch(d), 12);
}

std::string officerName(int index)
{
    return kOfficers[static_cast<std::size_t>(index)];
}

int godIndex(const Day& d)
{
    // 青龙 falls on 子 in the 寅 and 申 months and moves two branches a month.
    const int qinglong = floorMod(2 * (monthBranch(d) - 2), 12);
    return floorMod(dayCycleIndex(d) % 12 - qinglong, 12);
}

std::string godName(int index)
{
    return kGods[static_cast<std::size_t>(index)];
}

bool godIsYellowPath(int index)
{
    return kYellowPath[static_cast<std::size_t>(index)];
}

bool goodForOpening(const Day& d)
{
    const int officer = officerIndex(d);
    return (officer == 2 || officer == 8 || officer == 10) && godIsYellowPath(godIndex(d));
}

std::string lunarText(const Day& d)
{
    const auto lunar = chart::lunarDate(d.year, d.month, d.day);
    if (!lunar) return {};
    static const char* months[] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
    static const char* tens[] = {"初", "十", "廿", "三"};
    static const char* units[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    std::string text = lunar->leap ? "闰" : "";
    text += months[lunar->month - 1];
    text += "月";
    if (lunar->day == 20)
        text += "二十";
    else if (lunar->day == 30)
        text += "三十";
    else
        text += std::string(tens[(lunar->day - 1) / 10]) + units[(lunar->day - 1) % 10];
    return text;
}

std::string lunarYearText(const Day& d)
{
    const auto lunar = chart::lunarDate(d.year, d.month, d.day);
    if (!lunar) return {};
    const int index = floorMod(lunar->year - 1901 + 37, 60);
    return cycleName(index) + "年（" + kAnimals[static_cast<std::size_t>(index % 12)] + "年）";
}

std::string weekdayName(const Day& d)
{
    static const char* names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    return names[chart::weekday(d.year, d.month, d.day)];
}

namespace {

bool festivalFalls(const Festival& f, const Day& d)
{
    int a = 0, b = 0, c = 0;
    if (f.kind == "节气") return termOn(d) == f.when;
    if (f.kind == "公历")
        return std::sscanf(f.when.c_str(), "%d-%d", &a, &b) == 2 && a == d.month && b == d.day;
    if (f.kind == "星期") {
        if (std::sscanf(f.when.c_str(), "%d-%d-%d", &a, &b, &c) != 3 || a != d.month) return false;
        return chart::weekday(d.year, d.month, d.day) == c && (d.day - 1) / 7 + 1 == b;
    }
    if (f.kind != "农历") return false;
    const auto lunar = chart::lunarDate(d.year, d.month, d.day);
    if (!lunar || lunar->leap) return false;
    if (f.when == "12-除夕") {
        const Day next = [&] {
            const auto c2 = chart::civilFromDays(dayNumber(d) + 1);
            return Day{c2.year, c2.month, c2.day};
        }();
        const auto after = chart::lunarDate(next.year, next.month, next.day);
        return lunar->month == 12 && after && after->month == 1 && after->day == 1;
    }
    return std::sscanf(f.when.c_str(), "%d-%d", &a, &b) == 2 && a == lunar->month && b == lunar->day;
}

} // namespace

std::vector<std::string> festivalsOn(const Day& d, const std::vector<Festival>& table)
{
    std::vector<std::string> names;
    for (const Festival& f : table)
        if (d.year >= f.since && festivalFalls(f, d)) names.push_back(f.name);
    return names;
}

int daysInMonth(int year, int month)
{
    int n = 28;
    while (n < 31 && chart::isValidDate(year, month, n + 1))
        ++n;
    return n;
}

} // namespace corvanta::content
