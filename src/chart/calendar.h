// The Chinese calendar as the birth chart needs it: lunar dates, the Spring
// Festival, the moments of the twelve sectional solar terms and the four
// pillars of a moment. Moments are civil times in Beijing (UTC+8). Lunar dates
// come from an embedded table of lunar years 1900-2100 (lunar_months.txt).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::chart {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const CivilDate&) const = default;
};

struct Moment {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The Gregorian years every operation answers for.
inline constexpr int kFirstChartYear = 1901;
inline constexpr int kLastChartYear = 2048;

bool isValidDate(int year, int month, int day);
// Days since 1970-01-01 (proleptic Gregorian), and back.
std::int64_t daysFromCivil(int year, int month, int day);
CivilDate civilFromDays(std::int64_t days);
// 0 = Sunday.
int weekday(int year, int month, int day);
// Seconds since 1970-01-01 00:00 on the same civil clock.
std::int64_t secondsOf(const Moment& m);
Moment momentOfSeconds(std::int64_t seconds);

struct LunarDate {
    int year = 0; // the Gregorian year in which the lunar year begins
    int month = 0;
    int day = 0;
    bool leap = false;
    bool operator==(const LunarDate&) const = default;
};
// Empty outside the lunar years of the table.
std::optional<LunarDate> lunarDate(int year, int month, int day);
// The first day of the first month of lunar year `year`; empty outside the table.
std::optional<CivilDate> springFestival(int year);

// The twelve sectional terms of a Gregorian year, 小寒 (January) to 大雪
// (December), to the second, in Beijing time. Computed once per year.
std::array<std::int64_t, 12> sectionalTerms(int year);

// Pillars as indexes 0..59 of the sixty-cycle (0 = 甲子).
struct PillarIndexes {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
};
PillarIndexes pillarIndexes(const Moment& m);
// The GBK text of pillar 0..59, e.g. "甲子".
std::string pillarText(int index);

struct FourPillars {
    std::string year; // GBK, two characters each
    std::string month;
    std::string day;
    std::string hour;
};
FourPillars fourPillars(const Moment& m);

// Expands %Y (year pillar), %M (lunar month name), %D (lunar day name) and
// %S (zodiac animal of the year pillar) in a GBK pattern; other text is copied.
std::string lunarText(const Moment& m, std::string_view pattern);
std::string lunarMonthName(int month, bool leap);
std::string lunarDayName(int day);

} // namespace corvanta::chart
