// The Moon's fundamental arguments and geocentric position (truncated ELP-2000/82).
#pragma once

#include <array>
#include <cstdint>

#include "astro/angles.h"

namespace astro {

struct SphericalPosition {
  double Longitude = 0;  // radians
  double Latitude = 0;   // radians
  double Distance = 0;   // km for the Moon, astronomical units for the Sun
};

void MoonArguments(double T, double& Omega, double& D, double& M, double& MPrime, double& F,
                   double& E);
void MoonPosition(double T, SphericalPosition& position);

// Omega, D, M, M', F and L', degrees, quartic in T.
extern const std::array<QuarticCoefficients, 6> MoonArgumentPolynomials;

// Multipliers of D, M, M', F; the sine coefficient of the longitude (1e-6 degree) and the cosine
// coefficient of the distance (metres). Summed in this order.
using LongitudeDistanceRow = std::array<std::int32_t, 6>;
extern const std::array<LongitudeDistanceRow, 60> LongitudeDistanceTerms;

// Multipliers of D, M, M', F; the sine coefficient of the latitude (1e-6 degree).
using LatitudeRow = std::array<std::int32_t, 5>;
extern const std::array<LatitudeRow, 60> LatitudeTerms;

}  // namespace astro
