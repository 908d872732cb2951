// Positions of the Sun and the Moon for the calendar: apparent geocentric
// ecliptic longitudes of date, and the moments at which they reach given
// values. Moments are Julian dates on the UT scale (civil time, to within the
// second that separates UTC from UT1).
#pragma once

namespace corvanta::astro {

// TT - UT in seconds for a decimal year; fitted to observations for
// 1900-2025 and extrapolated gently after that.
double deltaT(double decimalYear);

// Apparent geocentric ecliptic longitude of date of the Sun, degrees [0, 360).
double sunApparentLongitude(double jdUt);
// Apparent longitude of the Moon minus that of the Sun, degrees [0, 360).
double moonSunElongation(double jdUt);

// The moment nearest to jdGuess (within about ten days) at which the Sun's
// apparent longitude equals targetDegrees.
double sunLongitudeMoment(double targetDegrees, double jdGuess);
// The new moon nearest to jdGuess (within about ten days).
double newMoonMoment(double jdGuess);

// Julian date of 00:00 UT on a Gregorian date.
double julianDate(int year, int month, int day);

} // namespace corvanta::astro
