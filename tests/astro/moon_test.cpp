#include "astro/moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <algorithm>

namespace {

using namespace astro;

constexpr double kDeg = std::numbers::pi / 180;

TEST(MoonArguments, TwelfthOfApril1992) {
  const FundamentalArguments a = MoonArguments(-0.07722108145106092);
  EXPECT_NEAR(a.Omega / kDeg, 274.400655, 1e-6);
  EXPECT_NEAR(a.D / kDeg, 113.842309, 1e-6);
  EXPECT_NEAR(a.M / kDeg, 97.643514, 1e-6);
  EXPECT_NEAR(a.MPrime / kDeg, 5.150839, 1e-6);
  EXPECT_NEAR(a.F / kDeg, 219.889726, 1e-6);
  EXPECT_NEAR(a.E, 1.000194, 5e-7);
  const double lPrime = Reduce2Pi(Poly4(MoonArgumentPolynomials[5], -0.07722108145106092) * kDeg);
  EXPECT_NEAR(lPrime / kDeg, 134.290186, 1e-6);
}

TEST(MoonArguments, AnglesReducedEccentricityQuadratic) {
  for (double T = -30.0; T < 30.0; T += 0.0917) {
    const FundamentalArguments arguments = MoonArguments(T);
    // In the order of MoonArgumentPolynomials.
    const double a[5] = {arguments.Omega, arguments.D, arguments.M, arguments.MPrime, arguments.F};
    const double e = arguments.E;
    for (int i = 0; i < 5; ++i) {
      EXPECT_GE(a[i], 0.0) << T;
      EXPECT_LT(a[i], 2 * std::numbers::pi) << T;
      const double raw = Poly4(MoonArgumentPolynomials[i], T) * kDeg;
      EXPECT_NEAR(std::sin(a[i]), std::sin(raw), 1e-9) << T << " " << i;
    }
    EXPECT_NEAR(e, 1 - 0.002516 * T - 7.4e-6 * T * T, 1e-15) << T;
  }
}

struct PositionCase {
  double T, lambdaDeg, betaDeg, distance;
};

TEST(MoonPosition, KnownPositions) {
  const PositionCase cases[] = {
      {-0.07722108145106092, 133.162660, -3.229127, 368409.7},
      {0.0, 223.318721, 5.171280, 402444.8},
  };
  for (const auto& c : cases) {
    SphericalPosition p;
    MoonPosition(c.T, p);
    EXPECT_NEAR(p.Longitude / kDeg, c.lambdaDeg, 1e-6) << c.T;
    EXPECT_NEAR(p.Latitude / kDeg, c.betaDeg, 1e-6) << c.T;
    EXPECT_NEAR(p.Distance, c.distance, 0.06) << c.T;
  }
}

TEST(MoonPosition, LongitudeNotReducedFromAbove) {
  SphericalPosition p;
  MoonPosition(0.02348227241615179, p);
  EXPECT_GT(p.Longitude, 2 * std::numbers::pi);
  EXPECT_NEAR(p.Longitude, 6.28478, 5e-6);
}

// The series summed with a sine and cosine of each full argument; E^|k| for k times M.
SphericalPosition DirectPosition(double T) {
  const FundamentalArguments arguments = MoonArguments(T);
  const double e = arguments.E, f = arguments.F, mPrime = arguments.MPrime;
  const double x[4] = {arguments.D, arguments.M, mPrime, f};
  const double lPrime = Reduce2Pi(Poly4(MoonArgumentPolynomials[5], T) * kDeg);
  double l = 0, r = 0, b = 0;
  for (const LongitudeDistanceTerm& t : LongitudeDistanceTerms) {
    const double theta = t.D * x[0] + t.M * x[1] + t.MPrime * x[2] + t.F * x[3];
    const double factor = std::pow(e, std::abs(t.M));
    l += t.Longitude * factor * std::sin(theta);
    r += t.Distance * factor * std::cos(theta);
  }
  for (const LatitudeTerm& t : LatitudeTerms) {
    const double theta = t.D * x[0] + t.M * x[1] + t.MPrime * x[2] + t.F * x[3];
    b += t.Latitude * std::pow(e, std::abs(t.M)) * std::sin(theta);
  }
  const double a1 = (119.75 + 131.849 * T) * kDeg;
  const double a2 = (53.09 + 479264.29 * T) * kDeg;
  const double a3 = (313.45 + 481266.484 * T) * kDeg;
  l += 3958 * std::sin(a1) + 1962 * std::sin(lPrime - f) + 318 * std::sin(a2);
  b += -2235 * std::sin(lPrime) + 382 * std::sin(a3) + 175 * std::sin(a1 - f) +
       175 * std::sin(a1 + f) + 127 * std::sin(lPrime - mPrime) - 115 * std::sin(lPrime + mPrime);
  return {lPrime + l * 1e-6 * kDeg, b * 1e-6 * kDeg, 385000.56 + r * 0.001};
}

TEST(MoonPosition, AngleAdditionMatchesDirectSum) {
  int aboveTwoPi = 0;
  for (double T = -3.0; T < 3.0; T += 0.000613) {
    SphericalPosition p;
    MoonPosition(T, p);
    const SphericalPosition q = DirectPosition(T);
    // Negative longitudes get one turn added, nothing else is reduced.
    const double expected = q.Longitude < 0 ? q.Longitude + 2 * std::numbers::pi : q.Longitude;
    // The library converts degrees in extended precision: 1e-11 rad at |T| = 3.
    EXPECT_NEAR(p.Longitude, expected, 1e-11) << T;
    EXPECT_NEAR(p.Latitude, q.Latitude, 1e-11) << T;
    EXPECT_NEAR(p.Distance, q.Distance, 1e-7) << T;
    EXPECT_GE(p.Longitude, 0.0) << T;
    EXPECT_LT(p.Longitude, 2 * std::numbers::pi + 0.12) << T;
    if (p.Longitude >= 2 * std::numbers::pi) ++aboveTwoPi;
  }
  EXPECT_GT(aboveTwoPi, 0);
}

// The place a few minutes on, carried from one batch, against the series summed afresh there;
// the place now the very bits of MoonPosition.
TEST(MoonPositionCarried, NowExactLaterWithinTheBound) {
  struct Case {
    double T, seconds;
  };
  const Case cases[] = {{0.0, 69.2}, {0.27, 69.2}, {-0.35, 21.0}, {0.5, 90.0}, {1.2, 250.0},
                        {-2.5, 120.0}, {-3.1, 299.0}, {0.013, -40.0}, {0.7, -300.0}};
  double largest = 0;
  for (const Case& c : cases) {
    for (int k = 0; k < 400; ++k) {
      // Four hundred instants 0.37 days apart: every phase of every term.
      const double T = c.T + k * 0.37 / 36525;
      const double dT = c.seconds / 86400 / 36525;
      ASSERT_LE(std::fabs(dT), CarriedMoonLimit);
      const FundamentalArguments args = MoonArguments(T);
      const CarriedMoon m = MoonPositionCarried(T, args, dT);
      const SphericalPosition now = MoonPosition(T, args);
      ASSERT_EQ(m.Now.Longitude, now.Longitude) << T;
      ASSERT_EQ(m.Now.Latitude, now.Latitude) << T;
      ASSERT_EQ(m.Now.Distance, now.Distance) << T;

      const FundamentalArguments laterArgs = MoonArguments(T + dT);
      const SphericalPosition later = MoonPosition(T + dT, laterArgs);
      const double dl = std::remainder(m.Later.Longitude - later.Longitude, 2 * std::numbers::pi);
      EXPECT_NEAR(dl, 0, 1e-10) << T << " " << c.seconds;
      EXPECT_NEAR(m.Later.Latitude, later.Latitude, 1e-10) << T << " " << c.seconds;
      EXPECT_NEAR(m.Later.Distance, later.Distance, 1e-4) << T << " " << c.seconds;  // km
      largest = std::max(largest, std::fabs(dl));
    }
  }
  // The carry is a real one: the Moon moves 1e-4 rad in 21 s, a thousand times the bound.
  EXPECT_GT(largest, 0);
}

// The term's fields in the printed column order.
std::array<std::int32_t, 6> Columns(const LongitudeDistanceTerm& t) {
  return {t.D, t.M, t.MPrime, t.F, t.Longitude, t.Distance};
}
std::array<std::int32_t, 5> Columns(const LatitudeTerm& t) {
  return {t.D, t.M, t.MPrime, t.F, t.Latitude};
}

template <std::size_t N, typename Term, std::size_t Rows>
void CheckSums(const std::array<Term, Rows>& table, const std::int64_t (&sums)[N],
               const std::int64_t (&weighted)[N], const std::int64_t (&absolute)[N]) {
  for (std::size_t col = 0; col < N; ++col) {
    std::int64_t sum = 0, weight = 0, abs = 0;
    for (std::size_t r = 0; r < Rows; ++r) {
      const std::array<std::int32_t, N> row = Columns(table[r]);
      sum += row[col];
      weight += static_cast<std::int64_t>(r + 1) * row[col];
      abs += std::abs(row[col]);
    }
    EXPECT_EQ(sum, sums[col]) << "column " << col;
    EXPECT_EQ(weight, weighted[col]) << "column " << col;
    EXPECT_EQ(abs, absolute[col]) << "column " << col;
  }
}

// Sums over the printed tables, worked out from them once: a mistyped, dropped or swapped row
// changes at least one of them.
TEST(MoonTables, MatchThePrintedRows) {
  ASSERT_EQ(LongitudeDistanceTerms.size(), 60u);
  ASSERT_EQ(LatitudeTerms.size(), 60u);
  CheckSums(LongitudeDistanceTerms, {97, 8, -2, -4, 8279751, -28257908},
            {3245, 321, -39, -298, 11179311, -40734001}, {97, 34, 70, 24, 9198091, 29682638});
  CheckSums(LatitudeTerms, {95, 2, 3, -6, 6044003}, {3258, 12, -1, -298, 8505427},
            {95, 28, 57, 68, 6084317});
  EXPECT_EQ(LongitudeDistanceTerms[0], (LongitudeDistanceTerm{0, 0, 1, 0, 6288774, -20905355}));
  EXPECT_EQ(LongitudeDistanceTerms[59], (LongitudeDistanceTerm{2, 0, -1, -2, 0, 8752}));
  EXPECT_EQ(LatitudeTerms[0], (LatitudeTerm{0, 0, 0, 1, 5128122}));
  EXPECT_EQ(LatitudeTerms[59], (LatitudeTerm{2, -2, 0, 1, 107}));
  const int limits[4] = {4, 2, 4, 3};
  for (const LongitudeDistanceTerm& term : LongitudeDistanceTerms) {
    const std::array<std::int32_t, 6> row = Columns(term);
    EXPECT_FALSE(row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0);
    for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(row[i]), i == 3 ? 2 : limits[i]);
    EXPECT_LE(std::abs(row[4]), 6288774);
  }
  for (const LatitudeTerm& term : LatitudeTerms) {
    const std::array<std::int32_t, 5> row = Columns(term);
    EXPECT_FALSE(row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0);
    for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(row[i]), limits[i]);
    EXPECT_NE(row[3], 0);  // every latitude term moves with F
    EXPECT_LE(std::abs(row[4]), 5128122);
  }
}

TEST(MoonTables, ArgumentPolynomials) {
  // Sums of the printed coefficients (value at T = 1) and alternating sums (T = -1).
  const double atOne[6] = {-1809.0895515770483,  445564.96009282310053, 36356.57924654083299,
                           477333.8400539794383, 483295.28622341755083, 481486.1964765004962};
  const double atMinusOne[6] = {2059.1828139440537,     -444969.26294444078947,
                                -35641.52133534083299,  -477063.8952373153817,
                                -483108.74883061523417, -481049.5662119311738};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(Poly4(MoonArgumentPolynomials[i], 1.0), atOne[i], 1e-8) << i;
    EXPECT_NEAR(Poly4(MoonArgumentPolynomials[i], -1.0), atMinusOne[i], 1e-8) << i;
  }
  EXPECT_EQ(MoonArgumentPolynomials[2][4], 0.0);
}

}  // namespace
