// The Moon's physical ephemeris: the worked instant of 12 April 1992, phase limits, ranges.

#include "astro/moon_physical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "astro/moon.h"

using namespace astro;

namespace {

constexpr double Deg = std::numbers::pi / 180;
constexpr double Arcsec = Deg / 3600;
constexpr double T1992 = -0.07722108145106092;

// Within half a unit of the last decimal given.
void ExpectDegrees(double radians, double degrees, int decimals, const char* what) {
  EXPECT_NEAR(radians / Deg, degrees, 0.5 * std::pow(10.0, -decimals) + 1e-12) << what;
}

struct Inputs {
  SphericalPosition moon;
  double eps0 = 23.4402952 * Deg, dPsi = 16.5945 * Arcsec, dEps = 1.2230 * Arcsec;
  Inputs() { MoonPosition(T1992, moon); }
};

}  // namespace

TEST(MoonPhysicalEphemeris, TwelfthOfApril1992) {
  const Inputs in;
  ASSERT_NEAR(in.moon.Longitude / Deg, 133.162660, 5e-7);
  ASSERT_NEAR(in.moon.Latitude / Deg, -3.229127, 5e-7);
  ASSERT_NEAR(in.moon.Distance, 368409.7, 0.05);

  const PhysicalLibrations p = PhysicalLibration(T1992, MoonArguments(T1992));
  ExpectDegrees(p.Rho, -0.010423, 6, "rho");
  ExpectDegrees(p.Sigma, -0.015741, 6, "sigma");
  ExpectDegrees(p.Tau, 0.026734, 6, "tau");

  const SphericalPosition sun{22.34 * Deg, 0, 1};
  EphemerisResult r;
  r = MoonPhysicalEphemeris(in.moon, sun, T1992, in.eps0, in.dPsi, in.dEps);
  ExpectDegrees(r.OpticalL, -1.205789, 6, "l'");
  ExpectDegrees(r.OpticalB, 4.194032, 6, "b'");
  ExpectDegrees(r.PhysicalL, -0.025416, 6, "l''");
  ExpectDegrees(r.PhysicalB, 0.005773, 6, "b''");
  ExpectDegrees(r.LibrationL, -1.231205, 6, "l");
  ExpectDegrees(r.LibrationB, 4.199804, 6, "b");
  ExpectDegrees(r.PositionAngle, 15.084133, 6, "P");
  ExpectDegrees(r.PhaseAngle, 69.0755, 4, "i");
  EXPECT_NEAR(r.IlluminatedFraction, 0.678568, 5e-7);
  ExpectDegrees(r.BrightLimbAngle, 285.0444, 4, "chi");
  // The totals are the sums of their parts as stored.
  EXPECT_EQ(r.LibrationL, r.OpticalL + r.PhysicalL);
  EXPECT_EQ(r.LibrationB, r.OpticalB + r.PhysicalB);
}

TEST(MoonPhysicalEphemeris, PhaseAtNewAndFullMoon) {
  const Inputs in;
  SphericalPosition moon = in.moon;
  moon.Latitude = 0;
  EphemerisResult r;

  // The Sun behind the Moon: elongation 0, the dark side towards us.
  SphericalPosition sun{moon.Longitude + in.dPsi, 0, 1.0};
  r = MoonPhysicalEphemeris(moon, sun, T1992, in.eps0, in.dPsi, in.dEps);
  EXPECT_EQ(r.PhaseAngle, std::numbers::pi);
  EXPECT_NEAR(r.IlluminatedFraction, 0, 1e-16);

  // The Sun opposite: elongation pi, full Moon.
  sun.Longitude = moon.Longitude + in.dPsi + std::numbers::pi;
  r = MoonPhysicalEphemeris(moon, sun, T1992, in.eps0, in.dPsi, in.dEps);
  EXPECT_NEAR(r.PhaseAngle, 0, 1e-7);
  EXPECT_GE(r.PhaseAngle, 0);
  EXPECT_NEAR(r.IlluminatedFraction, 1, 1e-15);

  // Quadrature seen from the Earth: seen from the Moon, Earth and Sun are a little less than
  // 90 degrees apart.
  sun.Longitude = moon.Longitude + in.dPsi + std::numbers::pi / 2;
  r = MoonPhysicalEphemeris(moon, sun, T1992, in.eps0, in.dPsi, in.dEps);
  EXPECT_LT(r.PhaseAngle, std::numbers::pi / 2);
  EXPECT_GT(r.PhaseAngle, std::numbers::pi / 2 - 0.01);

  // A crescent, 30 degrees from the Sun: seen from the Moon, Earth and Sun are about 150 degrees
  // apart, the angle of the triangle Earth-Moon-Sun at the Moon.
  const double psi = 30 * Deg;
  sun.Longitude = moon.Longitude + in.dPsi + psi;
  r = MoonPhysicalEphemeris(moon, sun, T1992, in.eps0, in.dPsi, in.dEps);
  const double atMoon = std::atan2(std::sin(psi), moon.Distance / 149597870 - std::cos(psi));
  EXPECT_GT(atMoon, 149.9 * Deg);
  EXPECT_NEAR(r.PhaseAngle, atMoon, 1e-12);
  EXPECT_NEAR(r.IlluminatedFraction, (1 + std::cos(atMoon)) / 2, 1e-12);
}

// Sun and Moon in the same direction (elongation 0): the quotient for the phase angle is 0 over
// something, or something over 0, depending on which of the two is farther away.
TEST(MoonPhysicalEphemeris, PhaseWithTheSunBehindOrBesideOrBeforeTheMoon) {
  constexpr double Au = 149597870;
  const struct {
    const char* name;
    double moonKm, sunAu;
    double i, k;
  } cases[] = {
      {"Moon nearer than the Sun", 368409.7, 1.0, std::numbers::pi, 0},
      {"Moon as far as the Sun", Au, 1.0, std::numbers::pi / 2, 0.5},
      {"Moon as far as a nearer Sun", 0.5 * Au, 0.5, std::numbers::pi / 2, 0.5},
      {"Moon beyond the Sun", 2 * Au, 1.0, 0, 1},
  };
  const Inputs in;
  for (const auto& c : cases) {
    SphericalPosition moon = in.moon;
    moon.Latitude = 0;
    moon.Distance = c.moonKm;
    const SphericalPosition sun{moon.Longitude + in.dPsi, 0, c.sunAu};
    EphemerisResult r;
    r = MoonPhysicalEphemeris(moon, sun, T1992, in.eps0, in.dPsi, in.dEps);
    EXPECT_EQ(r.PhaseAngle, c.i) << c.name;
    EXPECT_NEAR(r.IlluminatedFraction, c.k, 1e-16) << c.name;
  }
}

TEST(MoonPhysicalEphemeris, FieldsStayInTheirRangesOverACentury) {
  for (int k = 0; k < 3000; ++k) {
    const double T = -0.5 + k / 3000.0;
    SphericalPosition moon;
    MoonPosition(T, moon);
    // A Sun going round the ecliptic once a year, near 1 au.
    const SphericalPosition sun{std::fmod(4.9 + 628.33 * T, 2 * std::numbers::pi), 1e-6,
                                1 + 0.0167 * std::cos(628.3 * T)};
    EphemerisResult r;
    r = MoonPhysicalEphemeris(moon, sun, T, 23.44 * Deg, 10 * Arcsec, -5 * Arcsec);
    SCOPED_TRACE(T);
    ASSERT_LE(std::fabs(r.OpticalL), std::numbers::pi);
    ASSERT_LE(std::fabs(r.OpticalB), std::numbers::pi / 2);
    ASSERT_LE(std::fabs(r.PositionAngle), std::numbers::pi / 2);
    // The librations themselves stay within their known bounds of about 8 and 7 degrees.
    ASSERT_LT(std::fabs(r.LibrationL), 9 * Deg);
    ASSERT_LT(std::fabs(r.LibrationB), 7.5 * Deg);
    ASSERT_GE(r.PhaseAngle, 0);
    ASSERT_LE(r.PhaseAngle, std::numbers::pi);
    ASSERT_GE(r.IlluminatedFraction, 0);
    ASSERT_LE(r.IlluminatedFraction, 1);
    ASSERT_GE(r.BrightLimbAngle, 0);
    ASSERT_LT(r.BrightLimbAngle, 2 * std::numbers::pi);
  }
}
