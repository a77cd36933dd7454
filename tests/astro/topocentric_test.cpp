#include "astro/topocentric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "astro/calendar.h"
#include "astro/moon.h"
#include "astro/moon_physical.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "moon_frame.h"

namespace {

using namespace astro;
using namespace moon_frame;

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kTimeSecond = kDeg / 240;  // one second of sidereal time as an angle

double Dms(double d, double m, double s) {
  return (d + m / 60 + s / 3600) * kDeg;
}

TEST(ObserverGeocentric, PalomarAndTheEndsOfTheEllipsoid) {
  // Palomar: Meeus's worked example, there on the IAU 1976 ellipsoid, whose radius is 3 m
  // longer than that of WGS 84.
  double rhoSinPhi, rhoCosPhi;
  ObserverGeocentric({Dms(33, 21, 22), 0, 1706}, rhoSinPhi, rhoCosPhi);
  EXPECT_NEAR(rhoSinPhi, 0.546861, 1.5e-6);
  EXPECT_NEAR(rhoCosPhi, 0.836339, 1.5e-6);

  const struct {
    double latitude, height, rhoSinPhi, rhoCosPhi;
  } cases[] = {
      {0, 0, 0, 1},
      {0, 6378.137, 0, 1.001},  // 6.4 km up, along the equatorial radius
      {90 * kDeg, 0, 1 - Wgs84Flattening, 0},
      {-90 * kDeg, 1000, -(1 - Wgs84Flattening) - 1 / Wgs84EquatorialRadiusKm, 0},
  };
  for (const auto& c : cases) {
    ObserverGeocentric({c.latitude, 1.0, c.height}, rhoSinPhi, rhoCosPhi);
    EXPECT_NEAR(rhoSinPhi, c.rhoSinPhi, 1e-12) << c.latitude;
    EXPECT_NEAR(rhoCosPhi, c.rhoCosPhi, 1e-12) << c.latitude;
  }
}

TEST(SiderealTime, TenthOfApril1987) {
  // Meeus, examples 12.a and 12.b.
  const double jd = 2446895.5;
  EXPECT_NEAR(GreenwichMeanSiderealTime(jd) / kTimeSecond, 13 * 3600 + 10 * 60 + 46.3668, 2e-4);
  const double T = JulianCenturies(jd);
  const NutationAngles nutation = Nutation(T);
  const double dPsi = nutation.Longitude, dEps = nutation.Obliquity;
  const double apparent = GreenwichApparentSiderealTime(jd, dPsi, MeanObliquityLaskar(T) + dEps);
  EXPECT_NEAR(apparent / kTimeSecond, 13 * 3600 + 10 * 60 + 46.1351, 2e-4);

  EXPECT_NEAR(GreenwichMeanSiderealTime(2446896.30625), 128.7378734 * kDeg, 2e-6 * kDeg);
  // Always within one turn, also far from J2000 and just before a turn would round up.
  for (double d : {-1e7, -36525.0, -0.5, 0.0, 0.25, 1e5, 3.3e6}) {
    const double theta = GreenwichMeanSiderealTime(2451545.0 + d);
    EXPECT_GE(theta, 0) << d;
    EXPECT_LT(theta, 2 * std::numbers::pi) << d;
  }
}

TEST(AltitudeOf, VenusFromWashington) {
  // Meeus, example 13.b: hour angle 64.352133 degrees, declination -6 43' 11.61".
  EXPECT_NEAR(AltitudeOf(64.352133 * kDeg, -Dms(6, 43, 11.61), Dms(38, 55, 17)) / kDeg, 15.1249,
              5e-5);
  EXPECT_NEAR(AltitudeOf(0, 0.3, 0.3), std::numbers::pi / 2, 1e-7);
  EXPECT_NEAR(AltitudeOf(std::numbers::pi, 0.3, 0.3), -(std::numbers::pi / 2 - 0.6), 1e-12);
}

// The Moon's geocentric apparent place and ephemeris, the way the display computes them.
struct Geocentric {
  double alpha, delta, distance, T, dPsi, eps;
  EphemerisResult e;
};

Geocentric GeocentricAt(double jd) {
  Geocentric g;
  g.T = JulianCenturies(jd);
  const double eps0 = MeanObliquityLaskar(g.T);
  const NutationAngles nutation = Nutation(g.T);
  g.dPsi = nutation.Longitude;
  const double dEps = nutation.Obliquity;
  g.eps = eps0 + dEps;
  SphericalPosition moon;
  MoonPosition(g.T, moon);
  const EquatorialPosition apparent =
      EclipticToEquatorial(moon.Longitude + g.dPsi, moon.Latitude, g.eps);
  g.alpha = apparent.RightAscension;
  g.delta = apparent.Declination;
  g.distance = moon.Distance;
  g.e = MoonPhysicalEphemeris(moon, {0, 0, 1}, g.T, eps0, g.dPsi, dEps);
  return g;
}

const double Instants[] = {2448724.5,      2451545.0, 2461465.458333,
                           2461490.144432, 2415020.3, 2470000.77};

TEST(TopocentricMoon, AtTheSubLunarPointTheGeocentricValues) {
  for (double jd : Instants) {
    const Geocentric g = GeocentricAt(jd);
    // On the ellipsoid the geodetic latitude whose radius points at the Moon.
    const double f1 = 1 - Wgs84Flattening;
    const Observer below{std::atan(std::tan(g.delta) / (f1 * f1)),
                         g.alpha - GreenwichApparentSiderealTime(jd, g.dPsi, g.eps), 0};
    TopocentricMoon t;
    t = TopocentricMoonAt(below, jd);
    EXPECT_NEAR(t.LibrationL, g.e.LibrationL, 1e-10) << jd;
    EXPECT_NEAR(t.LibrationB, g.e.LibrationB, 1e-10) << jd;
    EXPECT_NEAR(t.PositionAngle, g.e.PositionAngle, 1e-10) << jd;
    EXPECT_NEAR(t.RightAscension, g.alpha, 1e-10) << jd;
    EXPECT_NEAR(t.Declination, g.delta, 1e-10) << jd;
    double rhoSinPhi, rhoCosPhi;
    ObserverGeocentric(below, rhoSinPhi, rhoCosPhi);
    EXPECT_NEAR(t.Distance, g.distance - Wgs84EquatorialRadiusKm * std::hypot(rhoSinPhi, rhoCosPhi),
                1e-6)
        << jd;
    // Overhead, but for the angle between the ellipsoid's normal and the radius.
    EXPECT_NEAR(t.Altitude, std::numbers::pi / 2 - std::fabs(below.Latitude - g.delta), 1e-7) << jd;
    // From the opposite side of the Earth the Moon is as far below the horizon.
    TopocentricMoon opposite;
    opposite = TopocentricMoonAt({-below.Latitude, below.Longitude + std::numbers::pi, 0}, jd);
    EXPECT_NEAR(opposite.Altitude, -t.Altitude, 1e-7) << jd;
  }
}

TEST(TopocentricMoon, MatchesTheObserverSeenInTheMoonsOwnFrame) {
  // The Moon's axes in the equatorial frame of date, built from the geocentric ephemeris alone:
  // the north pole, tilted by b towards the Earth at position angle P, and the prime meridian,
  // l west of the meridian that faces the Earth. The observer is then placed in that frame as
  // a point, with no libration formula involved.
  const struct {
    double latitude, longitude, height;
  } places[] = {
      {52.52, 13.405, 34},    {-33.87, 151.21, 58}, {-0.18, -78.47, 2850}, {78.22, 15.65, 0},
      {19.82, -155.47, 4205}, {-22.9, 316.8, 10},   {-89.99, 0, 2835},
  };
  double largestEffect = 0;
  for (double jd : Instants) {
    const Geocentric g = GeocentricAt(jd);
    const double l = g.e.LibrationL, b = g.e.LibrationB, P = g.e.PositionAngle;
    const V3 m = Direction(g.alpha, g.delta);
    const MoonAxes axes = MoonAxesAt(g.alpha, g.delta, l, b, P);
    const V3 &xAxis = axes.x, &yAxis = axes.y, &pole = axes.pole;
    const double theta0 = GreenwichApparentSiderealTime(jd, g.dPsi, g.eps);

    for (const auto& p : places) {
      const Observer o{p.latitude * kDeg, p.longitude * kDeg, p.height};
      double rhoSinPhi, rhoCosPhi;
      ObserverGeocentric(o, rhoSinPhi, rhoCosPhi);
      const double theta = theta0 + o.Longitude;
      const V3 observer = Wgs84EquatorialRadiusKm *
                          V3{rhoCosPhi * std::cos(theta), rhoCosPhi * std::sin(theta), rhoSinPhi};
      const V3 moonToObserver = observer - g.distance * m;
      const V3 u = Unit(moonToObserver);
      const double lTopo = std::atan2(Dot(u, yAxis), Dot(u, xAxis));
      const double bTopo = std::asin(Dot(u, pole));
      const V3 seen = -1.0 * u;  // the Moon's direction from the observer
      const double alphaTopo = std::atan2(seen.y, seen.x), deltaTopo = std::asin(seen.z);
      const double pTopo =
          std::atan2(Dot(pole, East(alphaTopo)), Dot(pole, North(alphaTopo, deltaTopo)));
      const V3 zenith = {std::cos(o.Latitude) * std::cos(theta),
                         std::cos(o.Latitude) * std::sin(theta), std::sin(o.Latitude)};

      TopocentricMoon t;
      t = TopocentricMoonAt(o, jd);
      const std::string where = std::to_string(jd) + " at " + std::to_string(p.latitude) + "," +
                                std::to_string(p.longitude);
      EXPECT_NEAR(t.LibrationL / kDeg, lTopo / kDeg, 5e-5) << where;
      EXPECT_NEAR(t.LibrationB / kDeg, bTopo / kDeg, 5e-5) << where;
      EXPECT_NEAR(t.PositionAngle / kDeg, pTopo / kDeg, 5e-5) << where;
      EXPECT_NEAR(std::remainder(t.RightAscension - alphaTopo, 2 * std::numbers::pi), 0, 1e-11)
          << where;
      EXPECT_NEAR(t.Declination, deltaTopo, 1e-11) << where;
      EXPECT_NEAR(t.Distance, std::sqrt(Dot(moonToObserver, moonToObserver)), 1e-6) << where;
      EXPECT_NEAR(t.Altitude, std::asin(Dot(seen, zenith)), 1e-10) << where;
      largestEffect =
          std::max({largestEffect, std::fabs(t.LibrationL - l), std::fabs(t.LibrationB - b)});
    }
  }
  // The places and instants show the parallax at nearly its full size of about a degree.
  EXPECT_GT(largestEffect / kDeg, 0.8);
  EXPECT_LT(largestEffect / kDeg, 1.05);
}

}  // namespace
