// The mean obliquity of the ecliptic, the angle between the mean equator and the ecliptic of the
// date, in the two forms the program uses: the IAU 1976 cubic (Lieske) and Laskar's polynomial of
// degree ten, Meeus, "Astronomical Algorithms" (2nd ed., 1998), equations 22.2 and 22.3. Adding
// the nutation in obliquity gives the true obliquity.
//
// Time scale: T counts Julian centuries from J2000.0 of the Julian Day (UT), which is used as
// dynamical time; Delta T is neglected, as the published series for this purpose do.
#pragma once

#include <array>

namespace astro {

// IAU 1976: given T; returns the obliquity eps in radians, with its sine and cosine. It turns the
// lunar pole into ecliptic coordinates for the display and the table.
struct IauObliquity {
  double Angle = 0, Sine = 0, Cosine = 1;
};
IauObliquity MeanObliquity(double T);

// Laskar: given T; returns the obliquity in radians. Accurate to 0.01" over a thousand years and
// to a few seconds over ten thousand (|T| <= 100). The ephemeris of the Moon uses it.
double MeanObliquityLaskar(double T);

// Laskar's mean obliquity: coefficients of U^0 .. U^10 in arcseconds, U = T / 100.
extern const std::array<double, 11> LaskarCoefficients;

}  // namespace astro
