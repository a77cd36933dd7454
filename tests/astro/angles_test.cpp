/*
 * Pins down the angle and vector helpers that turn raw sines, cosines and angles into reduced,
 * quadrant-correct values. The tests are independent of one another and share just the constants
 * below. Exact comparison is used where a caller could depend on the very double, such as at
 * interval ends, and for results that need no rounding; elsewhere a tolerance allows for rounding.
 * Buffers are filled with a marker value beforehand, so that a stray write shows.
 */
#include "astro/angles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using namespace astro;

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = 1.5707963267948966;
// As a double this literal rounds to the same value as 2 * kPi, so the decimal's last digits are
// lost here. Tests that depend on those digits compare with precomputed results instead.
constexpr double kTwoPi = 6.2831853071795864;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct InverseCase {
  const char* name;
  double (*fn)(double);
  double x;
  double expected;
  bool exact;  // the very double, not just to rounding
};

// The ends of the interval and zero must hit the exact double. The cases at 0.5 and -0.5 compare
// with fractions of pi that are themselves rounded, so EXPECT_DOUBLE_EQ grants them 4 units in the
// last place.
TEST(InverseTrig, EndpointsAndKnownValues) {
  const InverseCase cases[] = {
      {"asin(1)", ArcSin, 1.0, 1.5707963267948966, true},
      {"asin(-1)", ArcSin, -1.0, -1.5707963267948966, true},
      {"asin(0.5)", ArcSin, 0.5, kPi / 6, false},
      {"asin(-0.5)", ArcSin, -0.5, -kPi / 6, false},
      {"asin(0)", ArcSin, 0.0, 0.0, true},
      {"acos(1)", ArcCos, 1.0, 0.0, true},
      {"acos(-1)", ArcCos, -1.0, kPi, true},
      {"acos(0)", ArcCos, 0.0, kHalfPi, true},
      {"acos(0.5)", ArcCos, 0.5, kPi / 3, false},
      {"acos(-0.5)", ArcCos, -0.5, 2 * kPi / 3, false},
  };
  for (const auto& c : cases) {
    if (c.exact) {
      EXPECT_EQ(c.fn(c.x), c.expected) << c.name;
    } else {
      EXPECT_DOUBLE_EQ(c.fn(c.x), c.expected) << c.name;
    }
  }
}

// The arc cosine gets twice the tolerance because its results run up to pi, where neighbouring
// doubles lie further apart than below pi/2.
TEST(InverseTrig, MatchesLibraryInsideTheInterval) {
  for (double x = -0.999; x < 1.0; x += 0.0137) {
    EXPECT_NEAR(ArcSin(x), std::asin(x), 1e-15) << x;
    EXPECT_NEAR(ArcCos(x), std::acos(x), 2e-15) << x;
  }
}

TEST(ArcTan2, AxesAndQuadrants) {
  struct Case {
    double y, x, expected;
  };
  // Ordinate first, then abscissa. The origin gives 0, and both signed zeros on the negative
  // abscissa give -pi, whereas std::atan2 gives +pi for a positive zero.
  const Case cases[] = {
      {0.0, 0.0, 0.0},          {1.0, 0.0, kHalfPi},        {-1.0, 0.0, -kHalfPi},
      {0.0, -1.0, -kPi},        {-0.0, -1.0, -kPi},         {0.0, 1.0, 0.0},
      {1.0, -1.0, 3 * kPi / 4}, {-1.0, -1.0, -3 * kPi / 4}, {1.0, 1.0, kPi / 4},
      {-1.0, 1.0, -kPi / 4},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ArcTan2(c.y, c.x), c.expected) << c.y << ", " << c.x;
  }
  // The negative abscissa is -pi exactly, never +pi.
  EXPECT_EQ(ArcTan2(0.0, -1.0), -kPi);
  EXPECT_EQ(ArcTan2(0.0, -1e300), -kPi);
}

TEST(ArcTan2, AgreesWithStandardAtan2AllRound) {
  for (int i = 0; i < 720; ++i) {
    // The half step keeps the angles off the axes: they start at -179.75 degrees and go on by 0.5.
    // On the negative abscissa the two functions may differ by a whole turn.
    const double a = -kPi + (i + 0.5) * (kTwoPi / 720);
    // At 1e-300 and 1e300 the squares of the coordinates would underflow or overflow, so a result
    // that went through x * x + y * y would fail here.
    for (double r : {1e-300, 1e-3, 1.0, 7.5e7, 1e300}) {
      const double y = r * std::sin(a);
      const double x = r * std::cos(a);
      EXPECT_NEAR(ArcTan2(y, x), std::atan2(y, x), 4e-16 * 8) << a << " r " << r;
    }
  }
}

TEST(Reduction, TwoPiAndPi) {
  struct Case {
    double (*fn)(double);
    double x, expected;
  };
  // Some inputs need more than one turn: -7 + 2 pi is still negative, and 10 - 2 pi is about 3.72,
  // still above pi.
  const Case cases[] = {
      {Reduce2Pi, -0.5, kTwoPi - 0.5},
      {Reduce2Pi, 7.0, 7.0 - kTwoPi},
      {Reduce2Pi, -7.0, -7.0 + 2 * kTwoPi},
      {Reduce2Pi, 0.0, 0.0},
      {Reduce2Pi, 1000.0, 1000.0 - 159 * kTwoPi},
      {ReducePi, 4.0, 4.0 - kTwoPi},
      {ReducePi, -4.0, -4.0 + kTwoPi},
      {ReducePi, 10.0, 10.0 - 2 * kTwoPi},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.fn(c.x), c.expected, 1e-13) << c.x;
  // The double nearest pi lies below the library's pi and is kept as it is, on both sides.
  EXPECT_EQ(ReducePi(kPi), kPi);
  EXPECT_EQ(ReducePi(-kPi), -kPi);
}

// Whole turns come off with the decimal two pi 6.2831853071795864, a little below the true one:
// over the 159154 turns in 1e6 the two differ by 1.2e-11, a double's 2 pi by 3.9e-11.
TEST(Reduction, ManyTurnsUseTheDecimalTwoPi) {
  EXPECT_NEAR(Reduce2Pi(1e6), 5.9256211401060944, 1e-13);
  EXPECT_NEAR(Reduce2Pi(-1e6), 0.3575641670734920, 1e-13);
  // 5.9256 lies above pi, so one more turn comes off, leaving the negative of the result for -1e6.
  EXPECT_NEAR(ReducePi(1e6), -0.3575641670734920, 1e-13);
  // A double just below the decimal two pi is already reduced.
  EXPECT_EQ(Reduce2Pi(2 * std::numbers::pi), 2 * std::numbers::pi);
}

// The ranges differ at the top: Reduce2Pi excludes two pi, while ReducePi may return either end.
// Equal sines and cosines show that whole turns were removed and nothing else.
TEST(Reduction, RangesOverManyTurns) {
  for (double x = -2000.0; x < 2000.0; x += 0.37) {
    const double r2 = Reduce2Pi(x);
    EXPECT_GE(r2, 0.0) << x;
    EXPECT_LT(r2, kTwoPi) << x;
    EXPECT_NEAR(std::sin(r2), std::sin(x), 1e-12) << x;
    EXPECT_NEAR(std::cos(r2), std::cos(x), 1e-12) << x;
    const double r1 = ReducePi(x);
    EXPECT_GE(r1, -kPi) << x;
    EXPECT_LE(r1, kPi) << x;
    EXPECT_NEAR(std::sin(r1), std::sin(x), 1e-12) << x;
    EXPECT_NEAR(std::cos(r1), std::cos(x), 1e-12) << x;
  }
}

TEST(Reduction, NonFiniteStaysNonFinite) {
  EXPECT_TRUE(std::isnan(Reduce2Pi(kInf)));
  EXPECT_TRUE(std::isnan(ReducePi(-kInf)));
  EXPECT_TRUE(std::isnan(Reduce2Pi(kNaN)));
}

// No sine or cosine can reach this value, so an element still holding it was not written.
constexpr double kSentinel = 12345.0;

// A count below one acts as one: element 1 is written even for 0 and -5. Multiple k sits at index
// k, which leaves element 0 untouched.
TEST(SinCosMultiples, WritesOnlyTheRequestedElements) {
  for (int count : {1, 0, -5}) {
    std::array<double, 5> s, c;
    s.fill(kSentinel);
    c.fill(kSentinel);
    SinCosMultiples(count, 0.3, s, c);
    EXPECT_EQ(s[0], kSentinel);
    EXPECT_EQ(c[0], kSentinel);
    EXPECT_EQ(s[1], std::sin(0.3));
    EXPECT_EQ(c[1], std::cos(0.3));
    for (int k = 2; k < 5; ++k) {
      EXPECT_EQ(s[k], kSentinel) << count;
      EXPECT_EQ(c[k], kSentinel) << count;
    }
  }
}

TEST(SinCosMultiples, QuarterTurn) {
  std::array<double, 4> s{}, c{};
  SinCosMultiples(3, kPi / 2, s, c);
  const double sines[] = {1, 0, -1}, cosines[] = {0, -1, 0};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(s[k], sines[k - 1], 1e-15) << k;
    EXPECT_NEAR(c[k], cosines[k - 1], 1e-15) << k;
  }
}

TEST(SinCosMultiples, MatchesDirectEvaluation) {
  for (double a : {0.7, -2.1, 5.9, 1234.5}) {
    std::array<double, 9> s{}, c{};
    SinCosMultiples(8, a, s, c);
    for (int k = 1; k <= 8; ++k) {
      EXPECT_NEAR(s[k], std::sin(k * a), 1e-12) << a << " k " << k;
      EXPECT_NEAR(c[k], std::cos(k * a), 1e-12) << a << " k " << k;
    }
  }
}

TEST(SinCosMultiples, NeverWritesBeyondTheSpans) {
  // The spans cover just the front of larger vectors, so a write past a span lands in memory the
  // test can inspect.
  std::vector<double> s(8, kSentinel), c(8, kSentinel);
  // Room for elements 0..2 in the sines and 0..3 in the cosines; ask for ten.
  SinCosMultiples(10, 0.5, std::span<double>(s).first(3), std::span<double>(c).first(4));
  EXPECT_NEAR(s[2], std::sin(1.0), 1e-15);
  EXPECT_NEAR(c[2], std::cos(1.0), 1e-15);
  for (int k = 3; k < 8; ++k) EXPECT_EQ(s[k], kSentinel) << k;
  // Element 3 fits in the cosine span but must stay unwritten too: the shorter span limits both
  // outputs.
  for (int k = 3; k < 8; ++k) EXPECT_EQ(c[k], kSentinel) << k;

  std::vector<double> tiny(1, kSentinel);
  SinCosMultiples(3, 0.5, tiny, tiny);  // no element 1 at all: nothing written
  EXPECT_EQ(tiny[0], kSentinel);
}

TEST(Polynomials, ConstantTermFirstAndSignsAsStored) {
  // 1 + 2 + 4 + 8 - 16 = -1; the coefficients in reverse order would give 29 - 16 + 2 = 15
  // instead.
  EXPECT_EQ(Poly4({1, 1, 1, 1, -1}, 2.0), -1.0);
  EXPECT_EQ(Poly4({5, 0, 0, 0, 0}, 3.0), 5.0);
  EXPECT_EQ(Poly4({0, 0, 0, 0, 1}, -2.0), 16.0);
  EXPECT_EQ(Poly3({1, 2, 3, 4}, 2.0), 1 + 4 + 12 + 32);
  EXPECT_EQ(Poly3({0, 0, 0, 1}, -3.0), -27.0);
  EXPECT_EQ(Poly3({-2, 0, 0, 0}, 100.0), -2.0);
}

TEST(Vectors, MakeVectorCarriesItsLength) {
  const Vector v = MakeVector(3, 4, 0);
  EXPECT_EQ(v.Length, 5.0);
  EXPECT_EQ(v.X, 3.0);
  EXPECT_EQ(v.Y, 4.0);
  EXPECT_EQ(v.Z, 0.0);
}

TEST(Vectors, MatVecIsRowTimesColumnAndRecomputesLength) {
  const Matrix3 m = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Vector v = MakeVector(1, 0, 0);
  MatVec(m, v);
  // Multiplying by the x unit vector picks out the first column, 1, 4, 7, which shows that the
  // nine values are stored row by row.
  EXPECT_EQ(v.X, 1.0);
  EXPECT_EQ(v.Y, 4.0);
  EXPECT_EQ(v.Z, 7.0);
  EXPECT_DOUBLE_EQ(v.Length, std::sqrt(66.0));
  v = MakeVector(1, 2, 2);
  MatVec({2, 0, 0, 0, 2, 0, 0, 0, 2}, v);
  // The length was 3 before the doubling, so a stale Length would show.
  EXPECT_EQ(v.Length, 6.0);
}

TEST(Vectors, RotationsTurnCounterClockwise) {
  struct Case {
    Matrix3 (*rotation)(double);
    Vector from;
    double x, y, z;
  };
  // The braces fill Length first, then X, Y, Z. Each quarter turn carries one axis to the next: x
  // to y, y to z, z to x.
  const Case cases[] = {
      {RotationZ, {1, 1, 0, 0}, 0, 1, 0},
      {RotationX, {1, 0, 1, 0}, 0, 0, 1},
      {RotationY, {1, 0, 0, 1}, 1, 0, 0},
      {RotationZ, {1, 0, 0, 1}, 0, 0, 1},  // the axis itself stays put
  };
  for (const auto& c : cases) {
    const Matrix3 m = c.rotation(kPi / 2);
    Vector v = c.from;
    MatVec(m, v);
    EXPECT_NEAR(v.X, c.x, 1e-15);
    EXPECT_NEAR(v.Y, c.y, 1e-15);
    EXPECT_NEAR(v.Z, c.z, 1e-15);
    EXPECT_DOUBLE_EQ(v.Length, 1.0);
  }
}

// A transposed matrix would turn the other way. RotationY has its minus sign below the diagonal
// because it carries z towards x.
TEST(Vectors, RotationMatrixLayout) {
  const double a = 0.3, s = std::sin(a), c = std::cos(a);
  EXPECT_EQ(RotationX(a), (Matrix3{1, 0, 0, 0, c, -s, 0, s, c}));
  EXPECT_EQ(RotationY(a), (Matrix3{c, 0, s, 0, 1, 0, -s, 0, c}));
  EXPECT_EQ(RotationZ(a), (Matrix3{c, -s, 0, s, c, 0, 0, 0, 1}));
}

TEST(Tangent, IsSineOverCosine) {
  EXPECT_NEAR(TanOf(kPi / 4), 1.0, 1e-15);
  EXPECT_NEAR(TanOf(-1.2), std::tan(-1.2), 1e-14);
}

}  // namespace
