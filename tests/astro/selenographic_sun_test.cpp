// The Sun seen from the Moon: the sub-solar point and the colongitude of the physical ephemeris,
// at the worked instant of 12 April 1992 and through a lunation.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "astro/moon.h"
#include "astro/moon_physical.h"

using namespace astro;

namespace {

constexpr double Deg = std::numbers::pi / 180;
constexpr double Arcsec = Deg / 3600;
constexpr double T1992 = -0.07722108145106092;
constexpr double Eps0 = 23.4402952 * Deg, DPsi = 16.5945 * Arcsec, DEps = 1.2230 * Arcsec;

// a - b in degrees, reduced to [-180, 180).
double DegreesApart(double a, double b) {
  return std::remainder(a - b, 2 * std::numbers::pi) / Deg;
}

EphemerisResult Ephemeris(const SphericalPosition& moon, const SphericalPosition& sun) {
  EphemerisResult r;
  r = MoonPhysicalEphemeris(moon, sun, T1992, Eps0, DPsi, DEps);
  return r;
}

}  // namespace

TEST(SelenographicSun, TwelfthOfApril1992) {
  // Meeus's worked example gives l0 = 67.89, b0 = 1.46 and c0 = 22.11 degrees for the Sun at
  // 22.34 degrees; his apparent Sun carries the aberration, which this Sun does not (0.006 deg).
  SphericalPosition moon;
  MoonPosition(T1992, moon);
  const EphemerisResult r = Ephemeris(moon, {22.34 * Deg, 0, 1.0024});
  EXPECT_NEAR(r.SubsolarL / Deg, 67.89, 0.012);
  EXPECT_NEAR(r.SubsolarB / Deg, 1.46, 0.006);
  EXPECT_NEAR(r.Colongitude / Deg, 22.11, 0.012);
  EXPECT_NEAR(r.Colongitude / Deg, 90 - r.SubsolarL / Deg, 1e-12);
}

// The Moon on the ecliptic, the Sun at a given elongation behind it: the Sun stands over the
// lunar longitude l + 180 - elongation, moved by its parallax seen from the Moon, which points
// away from the Earth (about 0.14 degrees at quadrature). Colongitude 0 is first quarter, 90
// full Moon, 180 last quarter, 270 new Moon.
TEST(SelenographicSun, ThroughALunation) {
  SphericalPosition moon;
  MoonPosition(T1992, moon);
  moon.Latitude = 0;
  const double R = 1.0;
  const double ratio = moon.Distance / 149597870 / R;
  const struct {
    const char* name;
    double elongation;  // degrees, the Moon east of the Sun
    double colongitude;
  } cases[] = {
      {"new Moon", 0, 270},   {"crescent", 45, 315},      {"first quarter", 90, 0},
      {"full Moon", 180, 90}, {"last quarter", 270, 180}, {"old crescent", 315, 225},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double e = c.elongation * Deg;
    const EphemerisResult r = Ephemeris(moon, {moon.Longitude - e, 0, R});
    const double parallax = -ratio * std::sin(e);
    // The inclined lunar equator and the physical libration, which differs where the Sun's
    // line of sight meets the Moon, move the point by a few hundredths of a degree.
    EXPECT_NEAR(DegreesApart(r.SubsolarL, r.LibrationL + std::numbers::pi - e + parallax), 0, 0.05);
    EXPECT_NEAR(DegreesApart(r.Colongitude, c.colongitude * Deg - r.LibrationL - parallax), 0,
                0.05);
    EXPECT_GE(r.Colongitude, 0);
    EXPECT_LT(r.Colongitude, 2 * std::numbers::pi);
    EXPECT_GE(r.SubsolarL, -std::numbers::pi);
    EXPECT_LE(r.SubsolarL, std::numbers::pi);
  }

  // At new Moon the Sun looks at the far side: the point opposite the sub-Earth point.
  const EphemerisResult atNew = Ephemeris(moon, {moon.Longitude, 0, R});
  EXPECT_NEAR(DegreesApart(atNew.SubsolarL, atNew.LibrationL + std::numbers::pi), 0, 1e-10);
  EXPECT_NEAR(atNew.SubsolarB, -atNew.LibrationB, 1e-12);
  // At full Moon Sun and Earth are in one line: the same point of the Moon faces both.
  const EphemerisResult atFull = Ephemeris(moon, {moon.Longitude + std::numbers::pi, 0, R});
  EXPECT_NEAR(atFull.SubsolarL, atFull.LibrationL, 1e-12);
  EXPECT_NEAR(atFull.SubsolarB, atFull.LibrationB, 1e-12);
}

// On the Moon's sphere the sub-Earth and the sub-solar point stand as far apart as the Earth and
// the Sun seen from the Moon: the phase angle. Over a century of the real Moon, with a Sun going
// round the ecliptic once a year.
TEST(SelenographicSun, StandsThePhaseAngleAwayFromTheSubEarthPoint) {
  for (int k = 0; k < 3000; ++k) {
    const double T = -0.5 + k / 3000.0;
    SCOPED_TRACE(T);
    SphericalPosition moon;
    MoonPosition(T, moon);
    const SphericalPosition sun{std::fmod(4.9 + 628.33 * T, 2 * std::numbers::pi), 1e-6,
                                1 + 0.0167 * std::cos(628.3 * T)};
    EphemerisResult r;
    r = MoonPhysicalEphemeris(moon, sun, T, 23.44 * Deg, 10 * Arcsec, -5 * Arcsec);
    const double cosApart =
        std::sin(r.LibrationB) * std::sin(r.SubsolarB) +
        std::cos(r.LibrationB) * std::cos(r.SubsolarB) * std::cos(r.SubsolarL - r.LibrationL);
    // The phase takes the Moon's longitude with the nutation (10 arcseconds here), the Sun's
    // without it.
    ASSERT_NEAR(std::acos(cosApart) / Deg, r.PhaseAngle / Deg, 0.005);
    ASSERT_GE(r.Colongitude, 0);
    ASSERT_LT(r.Colongitude, 2 * std::numbers::pi);
    ASSERT_NEAR(DegreesApart(r.Colongitude, std::numbers::pi / 2 - r.SubsolarL), 0, 1e-10);
  }
}

TEST(SelenographicSun, TheMoonsLatitudeCountsAtTheRatioOfTheDistances) {
  // Seen from the Sun, the Moon's distance from the ecliptic is an angle 390 times smaller.
  SphericalPosition moon;
  MoonPosition(T1992, moon);
  const SphericalPosition sun{moon.Longitude + std::numbers::pi, 0, 1.0};
  SphericalPosition onEcliptic = moon;
  onEcliptic.Latitude = 0;
  const EphemerisResult tilted = Ephemeris(moon, sun), flat = Ephemeris(onEcliptic, sun);
  const double ratio = moon.Distance / 149597870;
  // A latitude beta_H moves the sub-solar point's latitude by -beta_H (the lunar equator is
  // nearly the ecliptic): 0.008 degrees here, not the 3.2 of the geocentric latitude.
  EXPECT_NEAR((tilted.SubsolarB - flat.SubsolarB) / Deg, -ratio * moon.Latitude / Deg, 2e-4);
  EXPECT_NEAR(tilted.SubsolarL, flat.SubsolarL, 2e-4 * Deg);
}

TEST(SelenographicSun, ASunWithoutDistanceGivesFiniteValues) {
  // Planetary files without terms put the Sun at distance 0.
  SphericalPosition moon;
  MoonPosition(T1992, moon);
  const EphemerisResult r = Ephemeris(moon, {std::numbers::pi, 0, 0});
  EXPECT_TRUE(std::isfinite(r.SubsolarL));
  EXPECT_TRUE(std::isfinite(r.SubsolarB));
  EXPECT_TRUE(std::isfinite(r.Colongitude));
}
