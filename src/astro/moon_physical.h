// The Moon's physical ephemeris: optical and physical librations and the position angle of its
// axis, Meeus, "Astronomical Algorithms" (2nd ed., 1998), chapter 53; the phase angle,
// illuminated fraction and bright limb, chapter 48 (equations 48.2, 48.3, 48.1 and 48.5); the
// Sun's selenographic position, chapter 53 applied to the Moon's heliocentric direction.
//
// Time scale: T counts Julian centuries from J2000.0 of the Julian Day (UT), which is used as
// dynamical time; Delta T is neglected, as the published series for this purpose do.
#pragma once

#include "astro/moon.h"

namespace astro {

// All angles in radians; the illuminated fraction is a fraction of the disc, 0 to 1.
struct EphemerisResult {
  double LibrationL = 0, LibrationB = 0;  // total libration in longitude and latitude, radians
  double OpticalL = 0, OpticalB = 0;      // optical libration, radians
  double PhysicalL = 0, PhysicalB = 0;    // physical libration, radians
  double PositionAngle = 0;               // of the Moon's axis, from north through east, radians
  double PhaseAngle = 0;                  // Sun - Moon - Earth, radians, 0 .. pi
  double IlluminatedFraction = 0;         // of the disk, 0 .. 1
  double BrightLimbAngle = 0;             // of the midpoint of the bright limb, radians, 0 .. 2 pi
  // The sub-solar point: selenographic longitude in [-pi, pi] (east positive) and latitude of
  // the place on the Moon that has the Sun in its zenith, radians.
  double SubsolarL = 0, SubsolarB = 0;
  // The Sun's selenographic colongitude, pi/2 minus SubsolarL, in [0, 2 pi) radians: the
  // selenographic longitude of the morning terminator on the lunar equator.
  double Colongitude = 0;
};

// The physical librations, radians: rho in the inclination, sigma in the node, tau in longitude.
struct PhysicalLibrations {
  double Rho = 0, Sigma = 0, Tau = 0;
};

// Given T and the Moon's arguments of MoonArguments(T); returns the physical librations.
PhysicalLibrations PhysicalLibration(double T, const FundamentalArguments& arguments);

// What the ephemeris of one instant takes besides the places of the Moon and the Sun, each part
// computed once for the instant: T, the mean obliquity eps0, the nutation in longitude dPsi and
// in obliquity dEps (radians), the Moon's arguments and its physical librations.
struct EphemerisContext {
  double T = 0;
  double MeanObliquity = 0;
  double NutationLongitude = 0, NutationObliquity = 0;
  FundamentalArguments Arguments;
  PhysicalLibrations Physical;
  // The direction of the Moon's axis on the true equator, which does not depend on the place
  // it is seen from: its length and its right ascension omega (radians).
  double AxisLength = 0, AxisRightAscension = 0;
  // The sine and cosine of the true obliquity eps0 + dEps.
  double SinTrueObliquity = 0, CosTrueObliquity = 1;
};
// Without `axis` AxisLength, AxisRightAscension and the true obliquity's sine and cosine stay
// at their defaults: enough for the librations alone.
EphemerisContext EphemerisContextAt(double T, double eps0, double dPsi, double dEps,
                                    bool axis = true);
// The same with the Moon's arguments of MoonArguments(T) and the physical librations of
// PhysicalLibration(T, arguments) at hand.
EphemerisContext EphemerisContextAt(double T, double eps0, double dPsi, double dEps,
                                    const FundamentalArguments& arguments,
                                    const PhysicalLibrations& physical, bool axis = true);

// The librations and the position angle of the Moon seen at `moon` (a geocentric or a
// topocentric place, mean ecliptic and equinox of the date, radians), and the apparent right
// ascension (0 .. 2 pi) and declination of that place, with dPsi added in longitude, on the true
// obliquity eps0 + dEps. Without `positionAngle`, PositionAngle, RightAscension and Declination
// stay 0; without `declination` the Declination alone.
struct MoonOrientation {
  double OpticalL = 0, OpticalB = 0, PhysicalL = 0, PhysicalB = 0, LibrationL = 0, LibrationB = 0;
  double PositionAngle = 0;
  double RightAscension = 0, Declination = 0;
};
MoonOrientation MoonOrientationAt(const SphericalPosition& moon, const EphemerisContext& context,
                                  bool positionAngle = true, bool declination = true);

// The sub-solar point alone, as MoonPhysicalEphemeris gives it (SubsolarL in [-pi, pi], SubsolarB,
// radians): the librations of the Moon's heliocentric direction, which differs from the Sun's
// opposite point by the Sun's parallax seen from the Moon. Given the Moon's geocentric place
// (radians, km), the Sun's (radians, astronomical units; its longitude taken as given) and the
// context (the Moon's arguments and physical librations).
struct SubsolarPoint {
  double L = 0, B = 0;
};
SubsolarPoint SubsolarPointOf(const SphericalPosition& moon, const SphericalPosition& sun,
                              const EphemerisContext& context);

// Given the Moon's geocentric place of MoonPosition (radians, km), the Sun's geocentric place
// (longitude and latitude in radians, distance in astronomical units) and the instant's context;
// returns every field of the ephemeris. The Sun's longitude is taken as given. `orientation`
// must be MoonOrientationAt(moon, context). Without `subsolar` SubsolarL, SubsolarB and
// Colongitude stay 0 (for a caller that takes the Sun on the Moon at another instant).
EphemerisResult MoonPhysicalEphemeris(const SphericalPosition& moon, const SphericalPosition& sun,
                                      const EphemerisContext& context,
                                      const MoonOrientation& orientation, bool subsolar = true);
// The same from T, the mean obliquity eps0 and the nutation dPsi and dEps (radians).
EphemerisResult MoonPhysicalEphemeris(const SphericalPosition& moon, const SphericalPosition& sun,
                                      double T, double eps0, double dPsi, double dEps);

}  // namespace astro
