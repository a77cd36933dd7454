/*
 * Checks the nutation series, its coefficient table and argument polynomials, and the turn from
 * ecliptic to equatorial coordinates. Nutation is compared with known values and with
 * DirectNutation, which sums the library's own table the long way; separate column sums therefore
 * guard the table itself. The coordinate tests go through Equatorial and undo the rotation by hand
 * to recover the starting direction. Results are in radians, while the expected nutation is in
 * arcseconds and the known place in degrees.
 */
#include "astro/nutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <tuple>
#include <utility>

namespace {

using namespace astro;

// A half turn has 180 * 3600 = 648000 arcseconds.
constexpr double kArcsec = std::numbers::pi / 648000;
constexpr double kDeg = std::numbers::pi / 180;

// The tolerance is half a unit of the third decimal, the last one given.
TEST(Nutation, TenthOfApril1987) {
  const NutationAngles nutation = Nutation(-0.127296372348);
  const double dPsi = nutation.Longitude, dEps = nutation.Obliquity;
  EXPECT_NEAR(dPsi / kArcsec, -3.788, 0.0005);
  EXPECT_NEAR(dEps / kArcsec, 9.443, 0.0005);
}

// The same series summed term by term with a sine and cosine of each full argument.
void DirectNutation(double& dPsi, double& dEps, double T) {
  double x[5];
  // The order is MPrime, M, F, D, Omega, as the sum for theta below needs it. The angles stay
  // unreduced: at T = -40 the first is about -19 million degrees, which sine and cosine of a
  // double still take with ample precision here.
  for (int i = 0; i < 5; ++i) x[i] = Poly3(NutationArgumentPolynomials[i], T) * kDeg;
  // The leading term in Omega is written out in arcseconds because the table does not contain it.
  double psi = (-17.1996 - 0.01742 * T) * std::sin(x[4]);
  double eps = (9.2025 + 0.00089 * T) * std::cos(x[4]);
  for (const NutationTerm& t : NutationTerms) {
    const double theta = t.MPrime * x[0] + t.M * x[1] + t.F * x[2] + t.D * x[3] + t.Omega * x[4];
    // Table amplitudes count 0.0001 arcsecond and their rates 0.00001 arcsecond per century. The
    // first row, -13187 and -16, thus gives -1.3187 - 0.00016 T arcseconds.
    psi += (t.Longitude * 1e-4 + t.LongitudeRate * 1e-5 * T) * std::sin(theta);
    eps += (t.Obliquity * 1e-4 + t.ObliquityRate * 1e-5 * T) * std::cos(theta);
  }
  dPsi = psi * kArcsec;
  dEps = eps * kArcsec;
}

TEST(Nutation, AngleAdditionMatchesDirectSum) {
  for (double T : {-40.0, -3.0, -0.127296372348, 0.0, 0.01, 0.3, 1.0, 7.5}) {
    const NutationAngles nutation = Nutation(T);
    const double dPsi = nutation.Longitude, dEps = nutation.Obliquity;
    double psi, eps;
    DirectNutation(psi, eps, T);
    // One unit of a table amplitude is 1e-4 arcsecond, a hundred times this tolerance.
    EXPECT_NEAR(dPsi, psi, 1e-6 * kArcsec) << T;
    EXPECT_NEAR(dEps, eps, 1e-6 * kArcsec) << T;
  }
}

// The limits follow from adding all amplitudes as if they peaked together. At |T| = 2 the
// longitude gives 17.1996 + 0.0348 + 2.2320 + 0.0016, about 19.47 arcseconds, and the obliquity
// about 10.08.
TEST(Nutation, StaysWithinItsAmplitude) {
  for (double T = -2.0; T < 2.0; T += 0.00731) {
    const NutationAngles nutation = Nutation(T);
    const double dPsi = nutation.Longitude, dEps = nutation.Obliquity;
    EXPECT_LT(std::fabs(dPsi) / kArcsec, 19.5) << T;
    EXPECT_LT(std::fabs(dEps) / kArcsec, 10.5) << T;
  }
}

// The term's fields in the printed column order.
std::array<std::int32_t, 9> Columns(const NutationTerm& t) {
  // Columns 0 to 4 are the multiples, 5 and 6 the longitude amplitude and its rate, 7 and 8 the
  // same for the obliquity. The sums below rely on this order.
  return {t.MPrime,       t.M, t.F, t.D, t.Omega, t.Longitude, t.LongitudeRate, t.Obliquity,
          t.ObliquityRate};
}

// Sums over the printed table, worked out from it once: a mistyped, dropped or swapped row
// changes at least one of them.
TEST(NutationTable, MatchesThePrintedRows) {
  ASSERT_EQ(NutationTerms.size(), 62u);
  const std::int64_t sums[9] = {22, 3, 64, -13, 63, -12154, -45, 6276, -36};
  const std::int64_t weighted[9] = {876, 9, 1836, -285, 1799, -8831, -135, 8692, -47};
  const std::int64_t absolute[9] = {48, 21, 72, 63, 63, 22320, 81, 8708, 52};
  for (int col = 0; col < 9; ++col) {
    std::int64_t sum = 0, weight = 0, abs = 0;
    for (std::size_t r = 0; r < NutationTerms.size(); ++r) {
      const std::int32_t v = Columns(NutationTerms[r])[col];
      sum += v;
      // Rows count from 1 so that the first row also enters the weighted sum.
      weight += static_cast<std::int64_t>(r + 1) * v;
      abs += std::abs(v);
    }
    EXPECT_EQ(sum, sums[col]) << "column " << col;
    EXPECT_EQ(weight, weighted[col]) << "column " << col;
    EXPECT_EQ(abs, absolute[col]) << "column " << col;
  }
  // The largest periodic term comes first, the leading term in Omega alone is not in the table.
  EXPECT_EQ(NutationTerms[0], (NutationTerm{0, 0, 2, -2, 2, -13187, -16, 5736, -31}));
  EXPECT_EQ(NutationTerms[61], (NutationTerm{1, 0, 2, 0, 0, 3, 0, 0, 0}));
  for (const NutationTerm& term : NutationTerms) {
    const std::array<std::int32_t, 9> row = Columns(term);
    EXPECT_FALSE(row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0 && row[4] == 0);
    // A row in Omega alone would add to the leading term that DirectNutation already sums
    // separately.
    EXPECT_FALSE(row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0 && row[4] == 1);
    EXPECT_LE(std::abs(row[0]), 3);
    for (int i = 1; i < 5; ++i) EXPECT_LE(std::abs(row[i]), 2);
    EXPECT_LE(std::abs(row[5]), 13187);
  }
}

// The values at 1 and -1 separate even from odd powers, but leave the constant and the square
// mixed; the second difference below settles the square.
TEST(NutationTable, ArgumentPolynomials) {
  // Sums of the printed coefficients (value at T = 1) and alternating sums (T = -1).
  const double atOne[5] = {477333.83909448, 36356.57789967, 483295.285768956, 445564.959934178,
                           -1809.08966555};
  const double atMinusOne[5] = {-477063.89573728, -35641.52277367, -483108.749313356,
                                -444969.263036378, 2059.18285161};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(Poly3(NutationArgumentPolynomials[i], 1.0), atOne[i], 1e-8) << i;
    EXPECT_NEAR(Poly3(NutationArgumentPolynomials[i], -1.0), atMinusOne[i], 1e-8) << i;
    // In p(10) - 2 p(0) + p(-10) the constant, linear and cubic parts cancel, leaving 200 times
    // the quadratic coefficient. The tolerance of 1e-6 therefore fixes that coefficient to 5e-9.
    EXPECT_NEAR(Poly3(NutationArgumentPolynomials[i], 10.0) -
                    2 * Poly3(NutationArgumentPolynomials[i], 0.0) +
                    Poly3(NutationArgumentPolynomials[i], -10.0),
                2 * 100 * NutationArgumentPolynomials[i][2], 1e-6)
        << i;
  }
}

// The two results of EclipticToEquatorial as a pair.
std::pair<double, double> Equatorial(double lambda, double beta, double eps) {
  // The pair lets the tests assign both results to existing variables with std::tie.
  const EquatorialPosition p = EclipticToEquatorial(lambda, beta, eps);
  return {p.RightAscension, p.Declination};
}

TEST(EclipticToEquatorial, KnownPlace) {
  double alpha, delta;
  std::tie(alpha, delta) = Equatorial(113.215630 * kDeg, 6.684170 * kDeg, 23.4392911 * kDeg);
  EXPECT_NEAR(alpha / kDeg, 116.328943, 1e-6);
  EXPECT_NEAR(delta / kDeg, 28.026183, 1e-6);
}

TEST(EclipticToEquatorial, RightAscensionRangeAndThePointOpposite) {
  double alpha, delta;
  // Ecliptic and equator cross at this point, so the tilt between them does not move it: longitude
  // pi must give right ascension pi and declination 0.
  std::tie(alpha, delta) = Equatorial(std::numbers::pi, 0.0, 23.44 * kDeg);
  EXPECT_NEAR(alpha, std::numbers::pi, 1e-15);
  EXPECT_NEAR(delta, 0.0, 1e-15);
  // Covers more than two turns, negative longitudes included, with latitudes up to 86 degrees from
  // the ecliptic. The right ascension must land in [0, 2 pi) for all of them.
  for (double lambda = -7.0; lambda < 7.0; lambda += 0.0123) {
    for (double beta : {-1.5, -0.1, 0.0, 0.2, 1.4}) {
      std::tie(alpha, delta) = Equatorial(lambda, beta, 0.409);
      EXPECT_GE(alpha, 0.0);
      EXPECT_LT(alpha, 2 * std::numbers::pi);
      EXPECT_GE(delta, -std::numbers::pi / 2);
      EXPECT_LE(delta, std::numbers::pi / 2);
      // Back to the ecliptic unit vector by the inverse rotation.
      const double x = std::cos(delta) * std::cos(alpha);
      const double y = std::cos(delta) * std::sin(alpha);
      const double z = std::sin(delta);
      // Turns about the x axis by the obliquity, which leaves x unchanged. Comparing vector
      // components instead of angles avoids whole-turn differences, and stays well behaved near
      // the poles, where a tiny shift changes the longitude a lot.
      const double ye = y * std::cos(0.409) + z * std::sin(0.409);
      const double ze = -y * std::sin(0.409) + z * std::cos(0.409);
      EXPECT_NEAR(x, std::cos(beta) * std::cos(lambda), 1e-12);
      EXPECT_NEAR(ye, std::cos(beta) * std::sin(lambda), 1e-12);
      EXPECT_NEAR(ze, std::sin(beta), 1e-12);
    }
  }
}

}  // namespace
