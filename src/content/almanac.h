// Calendar facts of one day for the calendar pages: solar terms, lunar date,
// day pillar, the twelve officers and the twelve gods of the traditional
// almanac, festivals. All texts UTF-8.
#pragma once

#include "chart/calendar.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvanta::content {

using Day = chart::CivilDate;

// The 24 solar terms of a Gregorian year in date order, 小寒 first, with
// their moments (seconds since 1970 on the Beijing civil clock).
struct SolarTerm {
    std::string name;
    std::int64_t moment = 0;
    bool sectional = false; // one of the twelve 节 that begin a month
};
std::array<SolarTerm, 24> solarTerms(int year);
// The term falling on a day, or empty.
std::string termOn(const Day& d);

int dayCycleIndex(const Day& d);  // 0..59, 0 = 甲子
std::string cycleName(int index); // "甲子"
int monthBranch(const Day& d);    // 0 = 子 .. 11 = 亥; changes on the day of a 节
std::string branchName(int branch);

// 建除十二值星: (day branch - month branch) mod 12 in 建除满平定执破危成收开闭.
int officerIndex(const Day& d);
std::string officerName(int index);
// 黄道/黑道 gods: 青龙 on a branch fixed by the month branch, the twelve
// following in order; six of them are 黄道.
int godIndex(const Day& d);
std::string godName(int index);
bool godIsYellowPath(int index);
// Opening a business: an officer of 满, 成 or 开 on a 黄道 day.
bool goodForOpening(const Day& d);

std::string lunarText(const Day& d);     // "腊月廿五", empty outside the table
std::string lunarYearText(const Day& d); // "丙午年（马年）"
std::string weekdayName(const Day& d);   // "星期日"

// Festival rules of content/tables/festivals.tsv: kind "公历" (M-D), "农历"
// (M-D, or 12-除夕 for the last day of the twelfth month), "星期" (M-n-w: the
// n-th weekday w of month M, 0 = Sunday) or "节气" (a term's name).
struct Festival {
    std::string kind;
    std::string when;
    std::string name;
    std::string note;
    int since = 0; // the first year it is kept; 0 for an old tradition
};
std::vector<std::string> festivalsOn(const Day& d, const std::vector<Festival>& table);
int daysInMonth(int year, int month);

} // namespace corvanta::content
