// Nutation (IAU 1980), Laskar's mean obliquity, ecliptic to equatorial coordinates.
#pragma once

#include <array>
#include <cstdint>

#include "astro/angles.h"

namespace astro {

void Nutation(double& dPsi, double& dEps, double T);
double MeanObliquityLaskar(double T);
void EclipticToEquatorial(double& alpha, double& delta, double lambda, double beta, double eps);

// The fundamental arguments M', M, F, D, Omega of the nutation series, degrees, cubic in T.
extern const std::array<CubicCoefficients, 5> NutationArgumentPolynomials;

// One row per periodic term, summed in this order: the multipliers of M', M, F, D, Omega; then
// s and s' (sine in longitude, 0.0001" and 0.00001" per century) and c and c' (cosine in
// obliquity, same units). The leading term in Omega alone is computed apart.
using NutationRow = std::array<std::int32_t, 9>;
extern const std::array<NutationRow, 62> NutationTerms;

// Laskar's mean obliquity: coefficients of U^0 .. U^10 in arcseconds, U = T / 100.
extern const std::array<double, 11> LaskarCoefficients;

}  // namespace astro
