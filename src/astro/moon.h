// The Moon's fundamental arguments and geocentric position: the truncated ELP-2000/82 series of
// Meeus, "Astronomical Algorithms" (2nd ed., 1998), chapter 47, tables 47.A and 47.B.
//
// Time scale: T counts Julian centuries from J2000.0 of the Julian Day (UT), which is used as
// dynamical time; Delta T is neglected, as the published series for this purpose do.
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

// The mean arguments of the Moon's theory for one T, in radians, reduced to 0 .. 2 pi: Omega, the
// longitude of the Moon's mean ascending node; D, the mean elongation; M, the Sun's mean
// anomaly; MPrime, the Moon's mean anomaly; F, the argument of latitude. E, dimensionless and 1
// at J2000.0, is the factor that the decreasing eccentricity of the Earth's orbit puts on every
// term in M (its square on those in 2M).
struct FundamentalArguments {
  double Omega = 0, D = 0, M = 0, MPrime = 0, F = 0;
  double E = 1;
};

// Given T; returns the mean arguments.
FundamentalArguments MoonArguments(double T);

// Given T; returns the Moon's geocentric place, referred to the mean ecliptic and equinox of the
// date (no nutation): longitude and latitude in radians, distance between the centres of Earth and
// Moon in km. A negative longitude gets one turn added; it is not reduced from above, so it may
// lie a little past 2 pi.
void MoonPosition(double T, SphericalPosition& position);
// The same from the arguments of MoonArguments(T), for callers that need them as well; without
// `distance` the direction alone, Distance 0.
SphericalPosition MoonPosition(double T, const FundamentalArguments& arguments,
                               bool distance = true);

// The Moon's place at T and dT (Julian centuries) later, from one batch of sines and cosines:
// Now is MoonPosition(T, arguments)'s place to the bit; Later carries the arguments on by their
// rates and each periodic term by the first two powers of its turn (the terms' rates taken at
// J2000.0). For |dT| up to CarriedMoonLimit and T within a few centuries of J2000.0 Later is
// within 1e-10 radians (and 0.1 m) of MoonPosition at T + dT.
struct CarriedMoon {
  SphericalPosition Now, Later;
};
CarriedMoon MoonPositionCarried(double T, const FundamentalArguments& arguments, double dT);
// 300 s in Julian centuries, beyond which callers sum the series afresh.
inline constexpr double CarriedMoonLimit = 300.0 / 86400 / 36525;

// Omega, D, M, M', F and L' (the Moon's mean longitude), degrees, quartic in T, constant first.
extern const std::array<QuarticCoefficients, 6> MoonArgumentPolynomials;

// One periodic term of the longitude and distance: the multiples of D, M, M', F in its argument,
// the coefficient of its sine in the longitude and that of its cosine in the distance.
struct LongitudeDistanceTerm {
  std::int32_t D = 0, M = 0, MPrime = 0, F = 0;
  std::int32_t Longitude = 0;  // 1e-6 degree
  std::int32_t Distance = 0;   // metres
  friend bool operator==(const LongitudeDistanceTerm&, const LongitudeDistanceTerm&) = default;
};
// Summed in this order.
extern const std::array<LongitudeDistanceTerm, 60> LongitudeDistanceTerms;

// One periodic term of the latitude: the multiples of D, M, M', F and the coefficient of its sine.
struct LatitudeTerm {
  std::int32_t D = 0, M = 0, MPrime = 0, F = 0;
  std::int32_t Latitude = 0;  // 1e-6 degree
  friend bool operator==(const LatitudeTerm&, const LatitudeTerm&) = default;
};
// Summed in this order.
extern const std::array<LatitudeTerm, 60> LatitudeTerms;

}  // namespace astro
