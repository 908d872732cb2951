/*
 * Checks the astronomical solver against published moments. It covers finding the moment the sun
 * reaches a given longitude, finding a new moon, the sun's apparent longitude and the moon–sun
 * elongation at those moments, and the deltaT fit. Each solver is seeded a few days away from the
 * expected moment, and the result is measured in seconds or degrees.
 */
#include "chart/astro.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvanta::astro;

namespace {

// Adds the hour and minute as a fraction of a day. For example, 7:35 adds (7 + 35/60) / 24 ≈
// 0.3160 day to the date's Julian day.
double jdOf(int y, int m, int d, int hour, int minute)
{
    return julianDate(y, m, d) + (hour + minute / 60.0) / 24.0;
}

} // namespace

// Equinoxes, solstices and new moons as almanacs publish them, in UTC to the
// minute; the solver must land within that minute's rounding.
TEST(Astro, PublishedMoments)
{
    struct Case {
        const char* what;
        double longitude; // negative: a new moon
        int y, m, d, hour, minute;
    };
    const Case cases[] = {
        {"March equinox 2000", 0, 2000, 3, 20, 7, 35},
        {"December solstice 2000", 270, 2000, 12, 21, 13, 37},
        {"March equinox 2024", 0, 2024, 3, 20, 3, 6},
        {"June solstice 2024", 90, 2024, 6, 20, 20, 51},
        {"December solstice 2024", 270, 2024, 12, 21, 9, 20},
        {"new moon 2024-01-11", -1, 2024, 1, 11, 11, 57},
        {"new moon 2008-08-30", -1, 2008, 8, 30, 19, 58},
    };
    for (const auto& c : cases) {
        const double published = jdOf(c.y, c.m, c.d, c.hour, c.minute);
        // Seeding three days after the published moment makes each case depend on the solver
        // reaching the moment, not on being handed it.
        const double guess = published + 3.0;
        const double got = c.longitude < 0 ? newMoonMoment(guess) : sunLongitudeMoment(c.longitude, guess);
        // The day difference times 86400 gives seconds, which must stay under the one minute the
        // published times are rounded to.
        EXPECT_LT(std::fabs(got - published) * 86400.0, 60.0) << c.what;
    }
}

TEST(Astro, LongitudesAtTheirMoments)
{
    const double equinox = sunLongitudeMoment(0.0, julianDate(2024, 3, 18));
    const double atEquinox = sunApparentLongitude(equinox);
    // A longitude at the equinox may come back just under 360, so the distance to either side of
    // the wrap is taken.
    EXPECT_LT(std::min(atEquinox, 360.0 - atEquinox), 1e-5);
    // The sun moves about one degree a day, so one day later its longitude sits near 0.99.
    EXPECT_NEAR(sunApparentLongitude(equinox + 1.0), 0.99, 0.03);

    const double newMoon = newMoonMoment(julianDate(2024, 1, 9));
    const double atNewMoon = moonSunElongation(newMoon);
    EXPECT_LT(std::min(atNewMoon, 360.0 - atNewMoon), 1e-5);
    // About half a synodic month later the moon should be near 180 degrees from the sun; the wide
    // tolerance allows for its uneven speed.
    EXPECT_NEAR(moonSunElongation(newMoon + 14.77), 180.0, 15.0);
}

TEST(Astro, DeltaTFollowsTheObservations)
{
    const std::pair<double, double> cases[] = {
        {1900, -2.8}, {1950, 29.1}, {1980, 50.5}, {2000, 63.8}, {2020, 69.3}};
    // Each year must match its observed value within one second.
    for (const auto& [year, seconds] : cases)
        EXPECT_NEAR(deltaT(year), seconds, 1.0) << year;
    // Continuous where the fits meet.
    for (double y : {1920.0, 1941.0, 1961.0, 1986.0, 2005.0})
        EXPECT_NEAR(deltaT(y - 1e-6), deltaT(y), 0.5) << y;
}
