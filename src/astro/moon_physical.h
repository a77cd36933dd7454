// The Moon's physical ephemeris: librations, axis, phase and bright limb.
#pragma once

#include "astro/moon.h"

namespace astro {

struct EphemerisResult {
  double LibrationL = 0, LibrationB = 0;
  double OpticalL = 0, OpticalB = 0;
  double PhysicalL = 0, PhysicalB = 0;
  double PositionAngle = 0;
  double PhaseAngle = 0;
  double IlluminatedFraction = 0;
  double BrightLimbAngle = 0;
};

void PhysicalLibration(double T, double Omega, double D, double MPrime, double M, double F,
                       double E, double& rho, double& sigma, double& tau);
void MoonPhysicalEphemeris(const SphericalPosition& moon, const SphericalPosition& sun,
                           EphemerisResult& result, double T, double eps0, double dPsi,
                           double dEps);

}  // namespace astro
