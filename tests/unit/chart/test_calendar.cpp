/*
 * Tests the calendar layer under the birth chart. It checks day counts on the Gregorian calendar,
 * date validity, Spring Festival dates and lunar dates including leap months, and the twelve
 * sectional terms of each year. It also checks the four pillars of a moment and the names and
 * patterns used in lunar text. Sectional terms come back as second counts, which secondsOf and
 * momentOfSeconds convert to and from calendar moments.
 */
#include "chart/calendar.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::chart;
using corvanta::test::G;

namespace corvanta::chart {
// gtest finds these through argument-dependent lookup, so they must stay in the namespace of the
// types they print.
void PrintTo(const CivilDate& d, std::ostream* os)
{
    *os << d.year << "-" << d.month << "-" << d.day;
}
void PrintTo(const LunarDate& d, std::ostream* os)
{
    *os << "lunar " << d.year << " " << (d.leap ? "leap " : "") << d.month << "/" << d.day;
}
} // namespace corvanta::chart

TEST(Calendar, CivilDayArithmetic)
{
    // Day 0 is 1970-01-01. From 1901 to 2000 there are 99 years with 24 leap days, and 99 × 365 +
    // 24 = 36159.
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(2000, 1, 1) - daysFromCivil(1901, 1, 1), 36159);
    // The round trip covers days before and after the epoch, including negative counts.
    for (std::int64_t d : {-25567, 0, 11016, 14132, 28854}) {
        const CivilDate c = civilFromDays(d);
        EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), d);
    }
    // Wednesday gives 3 and Tuesday 2.
    EXPECT_EQ(weekday(2008, 9, 10), 3);
    EXPECT_EQ(weekday(1901, 1, 1), 2);

    struct Case {
        int y, m, d;
        bool valid;
    };
    // 1900 is not a leap year because it divides by 100, but 2000 is because it divides by 400.
    // Month 13 and day 0 are rejected.
    const Case dates[] = {{2007, 2, 29, false}, {2008, 2, 29, true},  {1900, 2, 29, false},
                          {2000, 2, 29, true},  {2008, 4, 31, false}, {2008, 12, 31, true},
                          {2008, 13, 1, false}, {2008, 1, 0, false}};
    for (const auto& c : dates)
        EXPECT_EQ(isValidDate(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
}

// Published Spring Festival dates, among them the years where calendars built
// on approximate new moons go wrong (1954, 2027 and 2030 have the new moon
// minutes before midnight).
TEST(Calendar, SpringFestivals)
{
    struct Case {
        int year;
        CivilDate date;
    };
    const Case cases[] = {{1901, {1901, 2, 19}}, {1949, {1949, 1, 29}}, {1954, {1954, 2, 3}},
                          {1985, {1985, 2, 20}}, {2000, {2000, 2, 5}},  {2008, {2008, 2, 7}},
                          {2020, {2020, 1, 25}}, {2023, {2023, 1, 22}}, {2025, {2025, 1, 29}},
                          {2027, {2027, 2, 6}},  {2030, {2030, 2, 3}},  {2033, {2033, 1, 31}},
                          {2050, {2050, 1, 23}}, {2100, {2100, 2, 9}}};
    for (const auto& c : cases) {
        const auto got = springFestival(c.year);
        ASSERT_TRUE(got.has_value()) << c.year;
        EXPECT_EQ(*got, c.date) << c.year;
    }
    // Years outside the table's 1900–2100 range give no value rather than a computed date.
    EXPECT_FALSE(springFestival(1899).has_value());
    EXPECT_FALSE(springFestival(2101).has_value());
}

// The first day of known leap months, the famous 2033 one included.
TEST(Calendar, LeapMonths)
{
    struct Case {
        CivilDate date;
        LunarDate lunar;
    };
    // A leap month repeats the number of the month before it, and only the flag tells them apart.
    // For example, 2020-05-22 ends the ordinary 4th month and the next day opens the leap 4th.
    const Case cases[] = {{{2020, 5, 23}, {2020, 4, 1, true}},   {{2020, 5, 22}, {2020, 4, 30, false}},
                          {{2023, 3, 22}, {2023, 2, 1, true}},   {{2025, 7, 25}, {2025, 6, 1, true}},
                          {{2033, 12, 22}, {2033, 11, 1, true}}, {{2034, 2, 19}, {2034, 1, 1, false}},
                          {{2008, 9, 10}, {2008, 8, 11, false}}, {{2000, 1, 1}, {1999, 11, 25, false}}};
    for (const auto& c : cases) {
        const auto got = lunarDate(c.date.year, c.date.month, c.date.day);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.lunar) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
}

// Every lunar year of the table runs into the next without gap or overlap and
// has a sensible length; a broken table line would show up here.
TEST(Calendar, LunarYearsChain)
{
    for (int y = 1900; y < 2100; ++y) {
        const auto first = springFestival(y);
        const auto next = springFestival(y + 1);
        ASSERT_TRUE(first && next) << y;
        // Common lunar years run 353–355 days and years with a leap month 383–385, so any other
        // length means a bad table line.
        const std::int64_t length = daysFromCivil(next->year, next->month, next->day) -
                                    daysFromCivil(first->year, first->month, first->day);
        EXPECT_TRUE((length >= 353 && length <= 355) || (length >= 383 && length <= 385))
            << y << ": " << length;
        // The day before next year's festival must be the 29th or 30th of month 12 of this same
        // lunar year.
        const auto lastDay = civilFromDays(daysFromCivil(next->year, next->month, next->day) - 1);
        const auto lunarLast = lunarDate(lastDay.year, lastDay.month, lastDay.day);
        ASSERT_TRUE(lunarLast.has_value()) << y;
        EXPECT_EQ(lunarLast->year, y);
        EXPECT_EQ(lunarLast->month, 12);
        EXPECT_GE(lunarLast->day, 29);
    }
}

TEST(Calendar, SectionalTermsOfAYear)
{
    // 立春 2008 is published as 2008-02-04 19:00:21 Beijing time.
    const auto terms2008 = sectionalTerms(2008);
    // Terms are second counts on Beijing time. Index 1 is 立春 and index 8 is 白露, matched within ten
    // seconds and one minute.
    const std::int64_t lichun = secondsOf({2008, 2, 4, 19, 0, 21});
    EXPECT_NEAR(static_cast<double>(terms2008[1]), static_cast<double>(lichun), 10.0);
    // 白露 2008: 2008-09-07 14:14 Beijing time.
    EXPECT_NEAR(static_cast<double>(terms2008[8]), static_cast<double>(secondsOf({2008, 9, 7, 14, 14, 0})),
                60.0);

    // For each chart year, 小寒, 立春 and 大雪 must fall in their usual days of January, February and
    // December. Consecutive terms must lie 29.4 to 31.6 days apart.
    for (int y = kFirstChartYear; y <= kLastChartYear; ++y) {
        const auto t = sectionalTerms(y);
        const Moment xiaohan = momentOfSeconds(t[0]);
        const Moment lichunMoment = momentOfSeconds(t[1]);
        const Moment daxue = momentOfSeconds(t[11]);
        EXPECT_TRUE(xiaohan.month == 1 && xiaohan.day >= 4 && xiaohan.day <= 7) << y;
        EXPECT_TRUE(lichunMoment.month == 2 && lichunMoment.day >= 3 && lichunMoment.day <= 5) << y;
        EXPECT_TRUE(daxue.month == 12 && daxue.day >= 6 && daxue.day <= 8) << y;
        for (std::size_t k = 1; k < t.size(); ++k) {
            const double gapDays = static_cast<double>(t[k] - t[k - 1]) / 86400.0;
            EXPECT_TRUE(gapDays > 29.4 && gapDays < 31.6) << y << " term " << k;
        }
    }
}

TEST(Calendar, FourPillars)
{
    struct Case {
        Moment m;
        const char* year;
        const char* month;
        const char* day;
        const char* hour;
    };
    const Case cases[] = {
        {{2008, 9, 10, 15}, "戊子", "辛酉", "癸丑", "庚申"},
        {{2000, 1, 1, 12}, "己卯", "丙子", "戊午", "戊午"},
        // From 23:00 the next day's pillar, and the 子 hour of that day.
        {{2008, 9, 10, 23}, "戊子", "辛酉", "甲寅", "甲子"},
        {{2008, 9, 10, 0}, "戊子", "辛酉", "癸丑", "壬子"},
        // 立春 2008 falls at 19:00:21: 19:00 is still the old pillar year.
        {{2008, 2, 4, 19}, "丁亥", "癸丑", "甲戌", "甲戌"},
        {{2008, 2, 4, 20}, "戊子", "甲寅", "甲戌", "甲戌"},
        // Before 小寒 the 子 month of the year before runs on; after it the 丑 month.
        {{2009, 1, 3, 10}, "戊子", "甲子", "戊申", "丁巳"},
        {{2009, 1, 10, 10}, "戊子", "乙丑", "乙卯", "辛巳"},
        {{1901, 1, 1, 1}, "庚子", "戊子", "己卯", "乙丑"},
    };
    for (const auto& c : cases) {
        const FourPillars p = fourPillars(c.m);
        const std::string where = std::to_string(c.m.year) + "-" + std::to_string(c.m.month) + "-" +
                                  std::to_string(c.m.day) + " " + std::to_string(c.m.hour);
        EXPECT_GBK_EQ(p.year, c.year) << where;
        EXPECT_GBK_EQ(p.month, c.month) << where;
        EXPECT_GBK_EQ(p.day, c.day) << where;
        EXPECT_GBK_EQ(p.hour, c.hour) << where;
    }
}

TEST(Calendar, LunarNames)
{
    // Days 21–29 are written with 廿, while 20 and 30 are written out in full.
    const std::pair<int, const char*> days[] = {{1, "初一"},  {10, "初十"}, {11, "十一"}, {19, "十九"},
                                                {20, "二十"}, {21, "廿一"}, {29, "廿九"}, {30, "三十"}};
    for (const auto& [d, name] : days)
        EXPECT_GBK_EQ(lunarDayName(d), name) << d;

    // Months 11 and 12 take their own names, and a leap month gets the 闰 prefix.
    EXPECT_GBK_EQ(lunarMonthName(1, false), "正月");
    EXPECT_GBK_EQ(lunarMonthName(10, false), "十月");
    EXPECT_GBK_EQ(lunarMonthName(11, false), "冬月");
    EXPECT_GBK_EQ(lunarMonthName(12, false), "腊月");
    EXPECT_GBK_EQ(lunarMonthName(4, true), "闰四月");
    EXPECT_GBK_EQ(lunarMonthName(11, true), "闰冬月");
}

TEST(Calendar, LunarTextPattern)
{
    // %Y gives the year pillar, %M the month name, %D the day name and %S the animal.
    EXPECT_GBK_EQ(lunarText({2008, 9, 10, 15}, G("%Y年%M%D")), "戊子年八月十一");
    EXPECT_GBK_EQ(lunarText({2008, 9, 10, 15}, "%S"), "鼠");
    // The year pillar and animal turn at 立春, not at the Spring Festival.
    EXPECT_GBK_EQ(lunarText({2008, 2, 5, 0}, G("%Y %S %M%D")), "戊子 鼠 腊月廿九");
    EXPECT_GBK_EQ(lunarText({2020, 5, 23, 8}, G("%M%D日")), "闰四月初一日");
    // Neither %% nor the unknown %Q is rewritten; both come back exactly as written.
    EXPECT_GBK_EQ(lunarText({2008, 9, 10, 15}, "100%% %Q"), "100%% %Q");
}
