#include "chart/astro.h"

#include "app/lazy_library.h"

#include <erfa.h>

#include <array>
#include <cmath>
#include <iterator>

// ERFA loads with the first chart, not with every command.
#define CORVANTA_ERFA(fn) CORVANTA_LAZY("liberfa.so.1", fn)

namespace corvanta::astro {

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaySeconds = 86400.0;
constexpr double kDegPerRad = 57.29577951308232;
// Light time for one astronomical unit, seconds.
constexpr double kAuLightSeconds = 149597870.7e3 / 299792458.0;
constexpr double kTropicalYear = 365.2422;
constexpr double kSynodicMonth = 29.530589;

double wrap360(double deg)
{
    deg = std::fmod(deg, 360.0);
    return deg < 0 ? deg + 360.0 : deg;
}

// Into (-180, 180]: the signed distance still to go to a target.
double wrap180(double deg)
{
    deg = wrap360(deg);
    return deg > 180.0 ? deg - 360.0 : deg;
}

double decimalYearOf(double jdUt)
{
    return 2000.0 + (jdUt - kJ2000) / 365.25;
}

// The two-part TT date ERFA wants, from a UT Julian date.
void ttOf(double jdUt, double& tt1, double& tt2)
{
    tt1 = kJ2000;
    tt2 = (jdUt - kJ2000) + deltaT(decimalYearOf(jdUt)) / kDaySeconds;
}

// Longitude in the mean ecliptic of date of a GCRS direction.
double eclipticLongitudeOfDate(double rm[3][3], double p[3])
{
    double e[3];
    CORVANTA_ERFA(eraRxp)(rm, p, e);
    return std::atan2(e[1], e[0]) * kDegPerRad;
}

// A UT moment as TT, with the rotation into the mean ecliptic of that date.
struct EclipticFrame {
    explicit EclipticFrame(double jdUt)
    {
        ttOf(jdUt, tt1, tt2);
        CORVANTA_ERFA(eraEcm06)(tt1, tt2, rm);
    }
    double longitudeOf(double p[3]) { return eclipticLongitudeOfDate(rm, p); }

    double tt1 = 0;
    double tt2 = 0;
    double rm[3][3]{};
};

double nutationInLongitudeDeg(double tt1, double tt2)
{
    double dpsi = 0;
    double deps = 0;
    CORVANTA_ERFA(eraNut06a)(tt1, tt2, &dpsi, &deps);
    return dpsi * kDegPerRad;
}

// Geocentric direction of the Sun corrected for annual aberration; the Sun's
// own motion during the light time (a few kilometres) does not matter here.
void apparentSunDirection(double tt1, double tt2, double out[3])
{
    double pvh[2][3];
    double pvb[2][3];
    CORVANTA_ERFA(eraEpv00)(tt1, tt2, pvh, pvb);
    double p[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
    double r = 0;
    double u[3];
    CORVANTA_ERFA(eraPn)(p, &r, u);
    double v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = pvb[1][i] * kAuLightSeconds / kDaySeconds;
    const double bm1 = std::sqrt(1.0 - CORVANTA_ERFA(eraPdp)(v, v));
    CORVANTA_ERFA(eraAb)(u, v, r, bm1, out);
}

// Geocentric direction of the Moon where it was when its light left it. The
// Moon travels with the Earth, so no annual aberration applies.
void apparentMoonDirection(double tt1, double tt2, double out[3])
{
    double pv[2][3];
    CORVANTA_ERFA(eraMoon98)(tt1, tt2, pv);
    const double lightTimeDays = CORVANTA_ERFA(eraPm)(pv[0]) * kAuLightSeconds / kDaySeconds;
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = pv[0][i] - pv[1][i] * lightTimeDays;
    double r = 0;
    CORVANTA_ERFA(eraPn)(p, &r, out);
}

// Iterates jd until f(jd) reaches zero; f returns the signed degrees still to
// go and rate is the mean motion in degrees per day.
template <typename F> double solve(F f, double jd, double rate)
{
    for (int i = 0; i < 20; ++i) {
        const double step = f(jd) / rate;
        jd += step;
        if (std::fabs(step) < 1e-8) break;
    }
    return jd;
}

} // namespace

double deltaT(double y)
{
    // Polynomial fits to the observed values up to 2005 (Espenak and Meeus),
    // then yearly observations, then a slow rise for the years not yet seen.
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 +
               t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
    }
    static constexpr std::array<std::array<double, 2>, 8> observed = {{{2005, 64.69},
                                                                       {2010, 66.07},
                                                                       {2015, 67.64},
                                                                       {2017, 68.59},
                                                                       {2019, 69.22},
                                                                       {2021, 69.36},
                                                                       {2023, 69.20},
                                                                       {2025, 69.10}}};
    for (std::size_t i = 1; i < observed.size(); ++i) {
        if (y < observed[i][0]) {
            const auto& a = observed[i - 1];
            const auto& b = observed[i];
            return a[1] + (b[1] - a[1]) * (y - a[0]) / (b[0] - a[0]);
        }
    }
    return observed.back()[1] + 0.1 * (y - observed.back()[0]);
}

double julianDate(int year, int month, int day)
{
    double djm0 = 0;
    double djm = 0;
    CORVANTA_ERFA(eraCal2jd)(year, month, day, &djm0, &djm);
    return djm0 + djm;
}

double sunApparentLongitude(double jdUt)
{
    EclipticFrame frame(jdUt);
    double sun[3];
    apparentSunDirection(frame.tt1, frame.tt2, sun);
    return wrap360(frame.longitudeOf(sun) + nutationInLongitudeDeg(frame.tt1, frame.tt2));
}

double moonSunElongation(double jdUt)
{
    EclipticFrame frame(jdUt);
    double sun[3];
    double moon[3];
    apparentSunDirection(frame.tt1, frame.tt2, sun);
    apparentMoonDirection(frame.tt1, frame.tt2, moon);
    // Nutation moves both longitudes alike and cancels.
    return wrap360(frame.longitudeOf(moon) - frame.longitudeOf(sun));
}

double sunLongitudeMoment(double targetDegrees, double jdGuess)
{
    return solve([&](double jd) { return wrap180(targetDegrees - sunApparentLongitude(jd)); }, jdGuess,
                 360.0 / kTropicalYear);
}

double newMoonMoment(double jdGuess)
{
    return solve([](double jd) { return wrap180(-moonSunElongation(jd)); }, jdGuess, 360.0 / kSynodicMonth);
}

} // namespace corvanta::astro
