#include "chart/calendar.h"

#include "charbase/gbk.h"
#include "chart/astro.h"
#include "embedded/chart.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace corvanta::chart {

using namespace literals;

namespace {

constexpr std::int64_t kDaySeconds = 86400;

int floorMod(std::int64_t a, int n)
{
    const auto r = static_cast<int>(a % n);
    return r < 0 ? r + n : r;
}

struct LunarYear {
    int year = 0;
    std::int64_t firstDay = 0; // days since 1970-01-01
    int leapMonth = 0;
    std::vector<int> monthLengths; // calendar order, a leap month after its namesake
};

int parseInt(std::string_view s)
{
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::vector<LunarYear> parseLunarTable(std::string_view text)
{
    std::vector<LunarYear> years;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // "1900 01-31 8 0100101101101"
        std::vector<std::string_view> fields;
        std::size_t f = 0;
        while (f < line.size()) {
            const std::size_t sp = line.find(' ', f);
            const std::size_t e = sp == std::string_view::npos ? line.size() : sp;
            if (e > f) fields.push_back(line.substr(f, e - f));
            f = e + 1;
        }
        if (fields.size() != 4 || fields[1].size() != 5) continue;
        LunarYear y;
        y.year = parseInt(fields[0]);
        y.firstDay =
            daysFromCivil(y.year, parseInt(fields[1].substr(0, 2)), parseInt(fields[1].substr(3, 2)));
        y.leapMonth = parseInt(fields[2]);
        for (char c : fields[3])
            y.monthLengths.push_back(c == '1' ? 30 : 29);
        years.push_back(std::move(y));
    }
    return years;
}

const std::vector<LunarYear>& lunarYears()
{
    static const std::vector<LunarYear> years = parseLunarTable(embedded::lunarMonths());
    return years;
}

std::string unitAt(const std::string& text, int index)
{
    return text.substr(static_cast<std::size_t>(index) * 2, 2);
}

const std::string& stemChars()
{
    static const std::string s = "甲乙丙丁戊己庚辛壬癸"_gbk;
    return s;
}

const std::string& branchChars()
{
    static const std::string s = "子丑寅卯辰巳午未申酉戌亥"_gbk;
    return s;
}

std::int64_t termSeconds(double jdUt)
{
    // Julian date 2440587.5 is 1970-01-01 00:00; Beijing is eight hours ahead.
    return static_cast<std::int64_t>(std::llround((jdUt - 2440587.5) * kDaySeconds)) + 8 * 3600;
}

std::array<std::int64_t, 12> computeSectionalTerms(int year)
{
    std::array<std::int64_t, 12> terms{};
    for (int k = 0; k < 12; ++k) {
        const double longitude = std::fmod(285.0 + 30.0 * k, 360.0);
        const double guess = astro::julianDate(year, 1, 6) + 30.44 * k;
        terms[static_cast<std::size_t>(k)] = termSeconds(astro::sunLongitudeMoment(longitude, guess));
    }
    return terms;
}

} // namespace

bool isValidDate(int year, int month, int day)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = month == 2 && leapYear ? 29 : lengths[month - 1];
    return day <= length;
}

std::int64_t daysFromCivil(int year, int month, int day)
{
    // Howard Hinnant's days_from_civil.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

int weekday(int year, int month, int day)
{
    // 1970-01-01 was a Thursday.
    return floorMod(daysFromCivil(year, month, day) + 4, 7);
}

std::int64_t secondsOf(const Moment& m)
{
    return daysFromCivil(m.year, m.month, m.day) * kDaySeconds + m.hour * 3600 + m.minute * 60 + m.second;
}

Moment momentOfSeconds(std::int64_t seconds)
{
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - (kDaySeconds - 1)) / kDaySeconds;
    const auto rest = static_cast<int>(seconds - days * kDaySeconds);
    const CivilDate d = civilFromDays(days);
    return {d.year, d.month, d.day, rest / 3600, rest / 60 % 60, rest % 60};
}

std::optional<LunarDate> lunarDate(int year, int month, int day)
{
    const std::int64_t target = daysFromCivil(year, month, day);
    const auto& years = lunarYears();
    for (std::size_t i = 0; i < years.size(); ++i) {
        const LunarYear& ly = years[i];
        std::int64_t start = ly.firstDay;
        int number = 0;
        for (std::size_t k = 0; k < ly.monthLengths.size(); ++k) {
            const bool leap =
                ly.leapMonth != 0 && number == ly.leapMonth && k == static_cast<std::size_t>(number);
            if (!leap) ++number;
            const int length = ly.monthLengths[k];
            if (target >= start && target < start + length) {
                return LunarDate{ly.year, number, static_cast<int>(target - start) + 1, leap};
            }
            start += length;
        }
    }
    return std::nullopt;
}

std::optional<CivilDate> springFestival(int year)
{
    for (const LunarYear& ly : lunarYears()) {
        if (ly.year == year) return civilFromDays(ly.firstDay);
    }
    return std::nullopt;
}

std::array<std::int64_t, 12> sectionalTerms(int year)
{
    static std::mutex mutex;
    static std::map<int, std::array<std::int64_t, 12>> cache;
    {
        const std::lock_guard lock(mutex);
        if (auto it = cache.find(year); it != cache.end()) return it->second;
    }
    const auto terms = computeSectionalTerms(year);
    const std::lock_guard lock(mutex);
    cache.emplace(year, terms);
    return terms;
}

PillarIndexes pillarIndexes(const Moment& m)
{
    const std::int64_t at = secondsOf(m);
    const auto terms = sectionalTerms(m.year);

    // 1901 is 辛丑, index 37; the pillar year turns at 立春 (the second term).
    int yearIndex = floorMod(m.year - 1901 + 37, 60);
    if (at < terms[1]) yearIndex = floorMod(yearIndex - 1, 60);

    // Month counted from the 寅 month (0) to the 丑 month (11). Before 小寒
    // the 子 month begun by 大雪 of the year before still runs.
    int monthFromYin = 10;
    for (int k = 11; k >= 0; --k) {
        if (at >= terms[static_cast<std::size_t>(k)]) {
            monthFromYin = k == 0 ? 11 : k - 1;
            break;
        }
    }
    const int yinStem = (yearIndex % 10 % 5) * 2 + 2;
    const int monthStem = (yinStem + monthFromYin) % 10;
    const int monthBranch = (2 + monthFromYin) % 12;

    // 1901-01-01 is 己卯, index 15; from 23:00 the next day's pillar applies.
    std::int64_t days = daysFromCivil(m.year, m.month, m.day) - daysFromCivil(1901, 1, 1);
    if (m.hour >= 23) ++days;
    const int dayIndex = floorMod(15 + days, 60);

    const int hourBranch = (m.hour + 1) / 2 % 12;
    const int hourStem = (dayIndex % 10 * 2 + hourBranch) % 10;

    auto indexOf = [](int stem, int branch) {
        // The cycle index whose stem and branch these are.
        for (int i = 0; i < 60; ++i) {
            if (i % 10 == stem && i % 12 == branch) return i;
        }
        return 0;
    };
    return {yearIndex, indexOf(monthStem, monthBranch), dayIndex, indexOf(hourStem, hourBranch)};
}

std::string pillarText(int index)
{
    return unitAt(stemChars(), index % 10) + unitAt(branchChars(), index % 12);
}

FourPillars fourPillars(const Moment& m)
{
    const PillarIndexes p = pillarIndexes(m);
    return {pillarText(p.year), pillarText(p.month), pillarText(p.day), pillarText(p.hour)};
}

std::string lunarMonthName(int month, bool leap)
{
    static const std::string digits = "正二三四五六七八九十"_gbk;
    std::string name = leap ? "闰"_gbk : std::string();
    if (month >= 1 && month <= 10) return name + unitAt(digits, month - 1) + "月"_gbk;
    if (month == 11) return name + "冬月"_gbk;
    if (month == 12) return name + "腊月"_gbk;
    return {};
}

std::string lunarDayName(int day)
{
    static const std::string tens = "初十廿三"_gbk;
    static const std::string units = "一二三四五六七八九十"_gbk;
    if (day < 1 || day > 30) return {};
    // The twentieth is 二十: "廿十" would read "twenty ten".
    if (day == 20) return "二十"_gbk;
    if (day == 30) return "三十"_gbk;
    return unitAt(tens, (day - 1) / 10) + unitAt(units, (day - 1) % 10);
}

std::string lunarText(const Moment& m, std::string_view pattern)
{
    static const std::string animals = "鼠牛虎兔龙蛇马羊猴鸡狗猪"_gbk;
    const std::optional<LunarDate> lunar = lunarDate(m.year, m.month, m.day);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (isLeadByte(static_cast<unsigned char>(c)) && i + 1 < pattern.size()) {
            out += pattern.substr(i, 2);
            ++i;
            continue;
        }
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        switch (pattern[i + 1]) {
        case 'Y':
            out += pillarText(pillarIndexes(m).year);
            break;
        case 'M':
            if (lunar) out += lunarMonthName(lunar->month, lunar->leap);
            break;
        case 'D':
            if (lunar) out += lunarDayName(lunar->day);
            break;
        case 'S':
            out += unitAt(animals, pillarIndexes(m).year % 12);
            break;
        default:
            out += pattern.substr(i, 2);
            break;
        }
        ++i;
    }
    return out;
}

} // namespace corvanta::chart
