// Writes the lunar month table (lunar years 1900-2100) to stdout from
// astronomical new moons and principal terms, by the rules of the present
// Chinese calendar:
//   - a month begins on the civil day, in Beijing time, that holds the new moon;
//   - the month that holds the winter solstice is the eleventh;
//   - when thirteen months run from one eleventh month to the next, the first
//     of them without a principal term is the leap month, named after the
//     month before it.
// Days before 1929 are reckoned in the local mean time of Beijing
// (UTC+7:45:40), later ones in UTC+8. New moons and principal terms that fall
// within a few minutes of midnight (terms only next to a month start) are
// listed on stderr: the day they fall on
// is worth checking against a published calendar.
//
// Build: cmake --build build --target corvanta-lunar-table
// Run:   build/bin/corvanta-lunar-table > data/chart/lunar_months.txt
#include "chart/astro.h"

#include <erfa.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace corvanta::astro;

constexpr double kSynodicMonth = 29.530589;
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
constexpr double kCloseToMidnightMinutes = 5.0;

double zoneDays(double jdUt)
{
    static const double switchover = julianDate(1929, 1, 1) - 8.0 / 24;
    if (jdUt < switchover) return (7.0 + 45.0 / 60 + 40.0 / 3600) / 24;
    return 8.0 / 24;
}

// Julian day number of the local civil date of a moment.
long localDay(double jdUt)
{
    return static_cast<long>(std::floor(jdUt + 0.5 + zoneDays(jdUt)));
}

void civil(long jdn, int& y, int& m, int& d)
{
    double fraction = 0;
    eraJd2cal(static_cast<double>(jdn), 0.0, &y, &m, &d, &fraction);
}

void warnIfCloseToMidnight(const char* what, double jdUt)
{
    const double local = jdUt + 0.5 + zoneDays(jdUt);
    const double minutes = (local - std::floor(local)) * 1440.0;
    if (minutes < kCloseToMidnightMinutes || minutes > 1440.0 - kCloseToMidnightMinutes) {
        int y = 0, m = 0, d = 0;
        civil(localDay(jdUt), y, m, d);
        std::fprintf(stderr, "close to midnight: %s on %04d-%02d-%02d at %.1f min past local midnight\n",
                     what, y, m, d, minutes);
    }
}

struct Month {
    long start = 0; // local day number
    int number = 0;
    bool leap = false;
};

} // namespace

int main()
{
    // New moons from well before the eleventh month of 1899 to well after the
    // first month of 2101.
    std::vector<double> newMoons;
    double guess = julianDate(kFirstYear - 1, 10, 1);
    const double end = julianDate(kLastYear + 2, 4, 1);
    while (guess < end) {
        const double nm = newMoonMoment(guess);
        if (newMoons.empty() || nm - newMoons.back() > 1.0) newMoons.push_back(nm);
        guess = nm + kSynodicMonth;
    }

    // Principal terms: the Sun at multiples of 30 degrees.
    std::vector<long> termDays;
    std::vector<double> termMoments;
    std::map<int, long> solsticeDay;
    for (int y = kFirstYear - 2; y <= kLastYear + 2; ++y) {
        for (int k = 0; k < 12; ++k) {
            const double lon = 30.0 * k;
            const double moment = sunLongitudeMoment(lon, julianDate(y, 3, 21) + lon / 360.0 * 365.2422);
            termDays.push_back(localDay(moment));
            termMoments.push_back(moment);
            if (k == 9) solsticeDay[y] = localDay(moment);
        }
    }
    for (double nm : newMoons)
        warnIfCloseToMidnight("new moon", nm);

    std::vector<Month> months;
    for (double nm : newMoons)
        months.push_back({localDay(nm), 0, false});
    // A principal term near midnight only matters when a month starts on its
    // day or the day after.
    for (double moment : termMoments) {
        for (const Month& month : months) {
            if (month.start == localDay(moment) || month.start == localDay(moment) + 1) {
                warnIfCloseToMidnight("principal term", moment);
            }
        }
    }
    auto holdsTerm = [&](std::size_t i) {
        for (long d : termDays) {
            if (d >= months[i].start && d < months[i + 1].start) return true;
        }
        return false;
    };
    auto eleventh = [&](int y) {
        std::size_t found = 0;
        for (std::size_t i = 0; i + 1 < months.size(); ++i) {
            if (months[i].start <= solsticeDay[y]) found = i;
        }
        return found;
    };

    const std::size_t origin = eleventh(kFirstYear - 1);
    for (int y = kFirstYear; y <= kLastYear + 1; ++y) {
        const std::size_t from = eleventh(y - 1);
        const std::size_t to = eleventh(y);
        if (to - from == 13) {
            for (std::size_t i = from + 1; i < to; ++i) {
                if (!holdsTerm(i)) {
                    months[i].leap = true;
                    break;
                }
            }
        } else if (to - from != 12) {
            std::fprintf(stderr, "unexpected count of %zu months before the solstice of %d\n", to - from, y);
            return 1;
        }
    }
    int number = 10;
    for (std::size_t i = origin; i < months.size(); ++i) {
        if (!months[i].leap) number = number % 12 + 1;
        months[i].number = number;
    }

    std::printf("# Lunar years %d-%d: year, Gregorian date of the first day of the first month,\n",
                kFirstYear, kLastYear);
    std::printf("# leap month (0 for none), then one digit per month in calendar order (a leap\n");
    std::printf("# month right after the month it repeats): 1 for 30 days, 0 for 29 days.\n");
    std::printf("# Generated by tools/lunar_table.cpp; see tools/README-lunar.md.\n");
    for (std::size_t i = origin; i + 1 < months.size(); ++i) {
        if (months[i].number != 1 || months[i].leap) continue;
        int y = 0, m = 0, d = 0;
        civil(months[i].start, y, m, d);
        if (y < kFirstYear || y > kLastYear) continue;
        int leap = 0;
        std::string lengths;
        std::size_t j = i;
        do {
            if (j + 1 >= months.size()) {
                std::fprintf(stderr, "not enough new moons computed after %d\n", y);
                return 1;
            }
            if (months[j].leap) leap = months[j].number;
            lengths += months[j + 1].start - months[j].start == 30 ? '1' : '0';
            ++j;
        } while (months[j].number != 1 || months[j].leap);
        std::printf("%d %02d-%02d %d %s\n", y, m, d, leap, lengths.c_str());
    }
    return 0;
}
