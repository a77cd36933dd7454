// The Moon's physical ephemeris: librations, axis, phase, bright limb and the Sun's
// selenographic position.
#pragma once

#include "astro/moon.h"

namespace astro {

// All angles in radians; the illuminated fraction is a fraction of the disc, 0 to 1.
struct EphemerisResult {
  double LibrationL = 0, LibrationB = 0;
  double OpticalL = 0, OpticalB = 0;
  double PhysicalL = 0, PhysicalB = 0;
  double PositionAngle = 0;
  double PhaseAngle = 0;
  double IlluminatedFraction = 0;
  double BrightLimbAngle = 0;
  // The sub-solar point: selenographic longitude in [-pi, pi] (east positive) and latitude of
  // the place on the Moon that has the Sun in its zenith.
  double SubsolarL = 0, SubsolarB = 0;
  // The Sun's selenographic colongitude, pi/2 minus SubsolarL, in [0, 2 pi): the selenographic
  // longitude of the morning terminator on the lunar equator.
  double Colongitude = 0;
};

void PhysicalLibration(double T, double Omega, double D, double MPrime, double M, double F,
                       double E, double& rho, double& sigma, double& tau);
void MoonPhysicalEphemeris(const SphericalPosition& moon, const SphericalPosition& sun,
                           EphemerisResult& result, double T, double eps0, double dPsi,
                           double dEps);

}  // namespace astro
