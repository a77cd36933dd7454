#include "astro/obliquity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace astro;

constexpr double kArcsec = std::numbers::pi / 648000;

TEST(MeanObliquity, IauPolynomial) {
  const IauObliquity j2000 = MeanObliquity(0.0);
  EXPECT_DOUBLE_EQ(j2000.Angle, 23.43929111 * std::numbers::pi / 180);
  EXPECT_EQ(j2000.Sine, std::sin(j2000.Angle));
  EXPECT_EQ(j2000.Cosine, std::cos(j2000.Angle));
  // 10 April 1987: 23 deg 26' 27.407".
  double eps = MeanObliquity(-0.127296372348).Angle;
  EXPECT_NEAR(eps * 180 / std::numbers::pi * 3600, 23 * 3600 + 26 * 60 + 27.407, 0.0005);
  // The cubic term counts with a plus sign: at T = 10 it adds 1.813" to the linear fall.
  eps = MeanObliquity(10.0).Angle;
  EXPECT_NEAR(eps * 180 / std::numbers::pi * 3600, 23.43929111 * 3600 - 468.15 - 0.059 + 1.813,
              1e-6);
}

TEST(MeanObliquityLaskar, KnownValues) {
  EXPECT_NEAR(MeanObliquityLaskar(0.0) / kArcsec, 84381.448, 1e-9);
  EXPECT_NEAR(MeanObliquityLaskar(-0.127296372348) / kArcsec, 23 * 3600 + 26 * 60 + 27.407, 0.0005);
  // All eleven coefficients at once: U = 1, and U = -1 for the alternating sum.
  EXPECT_NEAR(MeanObliquityLaskar(100.0) / kArcsec, 81401.348, 1e-7);
  EXPECT_NEAR(MeanObliquityLaskar(-100.0) / kArcsec, 87238.228, 1e-7);
}

}  // namespace
