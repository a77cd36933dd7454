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

// Given T and the Moon's arguments of MoonArguments (radians; E dimensionless); returns the
// physical librations rho (in the inclination), sigma (in the node) and tau (in longitude),
// radians.
void PhysicalLibration(double T, double Omega, double D, double MPrime, double M, double F,
                       double E, double& rho, double& sigma, double& tau);

// Given the Moon's geocentric place of MoonPosition (radians, km), the Sun's geocentric place
// (longitude and latitude in radians, distance in astronomical units), T, the mean obliquity eps0
// and the nutation dPsi and dEps (radians); returns every field of result. The Moon's apparent
// place is its place with dPsi added in longitude, on the true obliquity eps0 + dEps; the Sun's
// longitude is taken as given.
void MoonPhysicalEphemeris(const SphericalPosition& moon, const SphericalPosition& sun,
                           EphemerisResult& result, double T, double eps0, double dPsi,
                           double dEps);

}  // namespace astro
