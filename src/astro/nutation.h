// Nutation in longitude and obliquity, and ecliptic to equatorial coordinates. The nutation is
// the IAU 1980 theory as tabulated in Meeus, "Astronomical Algorithms" (2nd ed., 1998), chapter
// 22, table 22.A; the transformation is chapter 13, equations 13.3 and 13.4.
//
// Time scale: T counts Julian centuries from J2000.0 of the Julian Day (UT), which is used as
// dynamical time; Delta T is neglected, as the published series for this purpose do.
#pragma once

#include <array>
#include <cstdint>

#include "astro/angles.h"

namespace astro {

// The nutation in longitude dPsi and in obliquity dEps, radians.
struct NutationAngles {
  double Longitude = 0, Obliquity = 0;
};
// Given T; returns the nutation.
NutationAngles Nutation(double T);

// Given the ecliptic longitude lambda, latitude beta and the obliquity eps, all radians; returns
// the right ascension alpha in 0 .. 2 pi and the declination delta in -pi/2 .. pi/2, radians.
struct EquatorialPosition {
  double RightAscension = 0, Declination = 0;
};
EquatorialPosition EclipticToEquatorial(double lambda, double beta, double eps);

// The fundamental arguments M', M, F, D, Omega of the nutation series, degrees, cubic in T.
extern const std::array<CubicCoefficients, 5> NutationArgumentPolynomials;

// One periodic term: the multiples of M', M, F, D, Omega in its argument, the coefficient of its
// sine in the longitude and that of its cosine in the obliquity, each with its change per century.
struct NutationTerm {
  std::int32_t MPrime = 0, M = 0, F = 0, D = 0, Omega = 0;
  std::int32_t Longitude = 0;      // 0.0001"
  std::int32_t LongitudeRate = 0;  // 0.00001" per Julian century
  std::int32_t Obliquity = 0;      // 0.0001"
  std::int32_t ObliquityRate = 0;  // 0.00001" per Julian century
  friend bool operator==(const NutationTerm&, const NutationTerm&) = default;
};
// Summed in this order. The leading term in Omega alone is computed apart.
extern const std::array<NutationTerm, 62> NutationTerms;

}  // namespace astro
