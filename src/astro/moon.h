// The Moon's fundamental arguments and geocentric position (truncated ELP-2000/82).
#pragma once

namespace astro {

struct SphericalPosition {
  double Longitude = 0;  // radians
  double Latitude = 0;   // radians
  double Distance = 0;   // km for the Moon, astronomical units for the Sun
};

void MoonArguments(double T, double& Omega, double& D, double& M, double& MPrime, double& F,
                   double& E);
void MoonPosition(double T, SphericalPosition& position);

}  // namespace astro
