// The observer's Sun and Moon, the refraction, and the window search on conditions whose
// windows are known exactly.

#include "astro/observing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/golden_section.h"
#include "astro/libration.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/observer_instant.h"
#include "astro/planets.h"

namespace {

using namespace astro;

constexpr double kDeg = std::numbers::pi / 180;

// The Sun's apparent geocentric place at jd (every series at jd): the place of date of the
// planetary terms (FK5 frame, aberration) plus the nutation in longitude, on the true equator
// and equinox of date; distance in astronomical units.
struct ApparentSunPlace {
  double RightAscension = 0, Declination = 0, Distance = 0;
};
ApparentSunPlace ApparentSunAt(const PlanetTerms& earth, double jd) {
  const double T = JulianCenturies(jd);
  const SphericalPosition sun = SunPlaceOfDate(SunGeocentric(earth, T), T);
  const NutationAngles nutation = Nutation(T);
  const double eps = MeanObliquityLaskar(T) + nutation.Obliquity;
  const EquatorialPosition place =
      EclipticToEquatorial(sun.Longitude + nutation.Longitude, sun.Latitude, eps);
  return {place.RightAscension, place.Declination, sun.Distance};
}

TEST(ApparentSun, ThirteenthOfOctober1992) {
  // Meeus, "Astronomical Algorithms", example 25.b, the Sun from the full VSOP87:
  // alpha 13h13m30.749s, delta -7 deg 47' 01.74", R 0.99760853 (the instant is taken as TD).
  const PlanetTerms earth = ReadEarthTerms(PLANET_FILES_DIR);
  const ApparentSunPlace sun = ApparentSunAt(earth, 2448908.5);
  EXPECT_NEAR(sun.RightAscension / kDeg, (13 + 13 / 60.0 + 30.749 / 3600) * 15, 0.3 / 3600);
  EXPECT_NEAR(sun.Declination / kDeg, -(7 + 47 / 60.0 + 1.74 / 3600), 0.3 / 3600);
  EXPECT_NEAR(sun.Distance, 0.99760853, 2e-8);
}

TEST(Horizontal, VenusFromWashington) {
  // Meeus, example 13.b: H = 64.352133, delta = -6.719892, latitude 38.921389 give the azimuth
  // 68.0337 degrees west of south, so 248.0337 from north through east.
  EXPECT_NEAR(AzimuthOf(64.352133 * kDeg, -6.719892 * kDeg, 38.921389 * kDeg) / kDeg, 248.0337,
              1e-4);
  // Due east and due west of the meridian, north and south of the zenith.
  EXPECT_NEAR(AzimuthOf(-std::numbers::pi / 2, 0, 0) / kDeg, 90, 1e-9);
  EXPECT_NEAR(AzimuthOf(std::numbers::pi / 2, 0, 0) / kDeg, 270, 1e-9);
  EXPECT_NEAR(AzimuthOf(0, 60 * kDeg, 40 * kDeg) / kDeg, 0, 1e-9);
  EXPECT_NEAR(AzimuthOf(0, 10 * kDeg, 40 * kDeg) / kDeg, 180, 1e-9);
}

TEST(Refraction, AgreesWithBennettsFormulaAndInvertsItself) {
  // Bennett's formula takes the apparent altitude, Saemundsson's the geometric one; they are
  // each other's inverse to about 0.1' (Meeus, chapter 16).
  for (double apparent : {0.0, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 45.0, 60.0, 89.0}) {
    const double bennett = 1 / std::tan((apparent + 7.31 / (apparent + 4.4)) * kDeg) / 60;
    const double geometric = GeometricAltitudeFor(apparent * kDeg);
    EXPECT_NEAR((apparent * kDeg - geometric) / kDeg, bennett, 0.1 / 60) << apparent;
    EXPECT_NEAR(ApparentAltitude(geometric), apparent * kDeg, 1e-12) << apparent;
  }
  // The Moon's centre on the apparent horizon stands 34' below it.
  EXPECT_NEAR(StandardRefraction(GeometricAltitudeFor(0)) / kDeg * 60, 34.4, 0.2);
  // Deep below the horizon the refraction stays what it is at -1 degree: no pole of the formula.
  EXPECT_DOUBLE_EQ(StandardRefraction(-30 * kDeg), StandardRefraction(-1 * kDeg));
  EXPECT_LT(StandardRefraction(90 * kDeg), 1e-6);
}

// One varying condition, three that always hold.
struct Synthetic {
  std::function<double(double)> margin;
  double rate;
};

std::vector<TimeWindow> Find(const Synthetic& s, double from, double to) {
  return FindWindows(
      [&](double t) {
        return Margins{1, s.margin(t), 1, 1};
      },
      Margins{1, s.rate, 1, 1}, from, to);
}

TEST(FindWindows, EdgesOfKnownWindows) {
  const double minute = 1.0 / 1440;
  struct Case {
    std::string what;
    Synthetic s;
    double from, to;
    std::vector<TimeWindow> expected;
  };
  // A sine of period one day above 0.5: windows from 1/12 to 5/12 of each day. Its rate is
  // 2 pi a day.
  const Synthetic sine{[](double t) { return std::sin(2 * std::numbers::pi * t) - 0.5; },
                       2 * std::numbers::pi};
  // A triangle that rises above 0 for two minutes only, around t = 1.5.
  const Synthetic spike{[&](double t) { return (minute - std::fabs(t - 1.5)) * 300; }, 300};
  // Above 0 except for two minutes around t = 1.5; and the same off the grid of the longest
  // steps (quarter days), where only steps shortened by the margin reach it.
  const Synthetic dip{[&](double t) { return (std::fabs(t - 1.5) - minute) * 300; }, 300};
  const Synthetic offGridDip{[&](double t) { return (std::fabs(t - 1.61) - minute) * 300; }, 300};
  const Synthetic never{[](double) { return -1.0; }, 1};
  const Synthetic always{[](double) { return 1.0; }, 1};
  const std::vector<Case> cases = {
      {"three days of the sine",
       sine,
       0,
       3,
       {{1 / 12.0, 5 / 12.0, false, false},
        {13 / 12.0, 17 / 12.0, false, false},
        {25 / 12.0, 29 / 12.0, false, false}}},
      {"cut at both ends",
       sine,
       0.2,
       1.3,
       {{0.2, 5 / 12.0, true, false}, {13 / 12.0, 1.3, false, true}}},
      {"a window of two minutes", spike, 0, 3, {{1.5 - minute, 1.5 + minute, false, false}}},
      {"a gap of two minutes",
       dip,
       0,
       3,
       {{0, 1.5 - minute, true, false}, {1.5 + minute, 3, false, true}}},
      {"a gap of two minutes off the quarter days",
       offGridDip,
       0,
       3,
       {{0, 1.61 - minute, true, false}, {1.61 + minute, 3, false, true}}},
      {"never", never, 0, 10, {}},
      {"always", always, 0, 10, {{0, 10, true, true}}},
      {"an empty span", sine, 1, 1, {}},
  };
  for (const Case& c : cases) {
    const auto found = Find(c.s, c.from, c.to);
    ASSERT_EQ(found.size(), c.expected.size()) << c.what;
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_NEAR(found[k].Start, c.expected[k].Start, EdgeTolerance) << c.what << " " << k;
      EXPECT_NEAR(found[k].End, c.expected[k].End, EdgeTolerance) << c.what << " " << k;
      EXPECT_EQ(found[k].StartCut, c.expected[k].StartCut) << c.what << " " << k;
      EXPECT_EQ(found[k].EndCut, c.expected[k].EndCut) << c.what << " " << k;
      // The edges reported are instants at which the conditions hold.
      EXPECT_GT(c.s.margin(found[k].Start), 0) << c.what;
      EXPECT_GT(c.s.margin(found[k].End), 0) << c.what;
    }
  }
}

TEST(FindWindows, TheSlowestFailingConditionDecidesTheStepOutside) {
  // One condition misses by a hair, another by far: nothing can hold until the far one has
  // recovered, so the scan takes long steps instead of crawling at the hair's pace.
  int evaluations = 0;
  const auto found = FindWindows(
      [&](double t) {
        ++evaluations;
        return Margins{-0.001, 1, -5 - std::sin(t), 1};
      },
      Margins{1, 1, 1, 1}, 0, 10);
  EXPECT_TRUE(found.empty());
  EXPECT_LE(evaluations, 10 / MaxScanStep + 1) << "ten days at the hair's pace take 10000";
}

TEST(MarginRates, BoundTheRealConditions) {
  // The rates that the scan relies on, against the margins' real change in ten minutes, for
  // limb features from a northern, an equatorial and a polar place over three months.
  const PlanetTerms earth = ReadEarthTerms(PLANET_FILES_DIR);
  const struct { double lat, lon; } points[] = {{-19.87, -94.67}, {56.92, 81.54}, {-89.5, 0}};
  const Observer places[] = {
      {52.52 * kDeg, 13.405 * kDeg, 34}, {0.0, -78.5 * kDeg, 2850}, {78.2 * kDeg, 15.6 * kDeg, 0}};
  WindowConditions c;
  c.SunElevationMin = -90;  // the bound nearer to 0 is the upper one: the elevation's own rate
  c.SunElevationMax = 90;
  Margins largest{};
  const double step = 10.0 / 1440;
  for (std::size_t k = 0; k < 3; ++k) {
    const ObservingSite site(earth, places[k], points[k].lat * kDeg, points[k].lon * kDeg);
    Margins before = WindowMargins(site.At(2461406.5), c);
    for (double jd = 2461406.5 + step; jd < 2461406.5 + 91; jd += step) {
      const Margins now = WindowMargins(site.At(jd), c);
      for (int i = 0; i < ConditionCount; ++i) {
        // The Sun's elevation enters as the distance to the nearer of its bounds: its own rate.
        largest[i] = std::max(largest[i], std::fabs(now[i] - before[i]) / step);
      }
      before = now;
    }
  }
  for (int i = 0; i < ConditionCount; ++i) {
    EXPECT_LT(largest[i], MarginRates[i]) << "condition " << i;
    // Not so loose that the scan wastes its steps.
    EXPECT_GT(largest[i], MarginRates[i] / 3) << "condition " << i;
  }
}

TEST(LimbBearing, FromTheSubObserverPointThroughTheEast) {
  // Bearings that need no formula: along the equator, to the poles, due north. The
  // sub-observer points have latitude and longitude apart, so that either pair read the other
  // way round shows.
  struct Case {
    double b, l;      // the sub-observer point (librations in latitude and longitude), degrees
    double lat, lon;  // the point, degrees
    double bearing;   // degrees from the Moon's north through its east
  };
  for (const Case& c : {Case{0, 5, 0, 20, 90}, Case{0, 5, 0, -20, 270}, Case{3, -4, 89.999, 0, 0},
                        Case{3, -4, -89.999, 0, 180}, Case{-6, 0, 30, 0, 0},
                        Case{-6, 0, -30, 0, 180}}) {
    EphemerisResult e;
    e.LibrationB = c.b * kDeg;
    e.LibrationL = c.l * kDeg;
    const double got = LimbBearingOf(c.lat * kDeg, c.lon * kDeg, e);
    EXPECT_NEAR(std::remainder(got - c.bearing, 360.0), 0, 0.01)
        << c.b << "," << c.l << " to " << c.lat << "," << c.lon;
    EXPECT_GE(got, 0);
    EXPECT_LT(got, 360);
  }
}

TEST(WindowPeak, TheSmallestDistanceInsideOrAtAnEdge) {
  const TimeWindow w{10, 10.4, false, false};
  // A minimum inside, one at the start (falling away from it), a double dip with the lower
  // minimum late in the window.
  EXPECT_NEAR(WindowPeak([](double t) { return 80 + std::pow(t - 10.13, 2); }, w), 10.13, 2e-5);
  // Minima just after and just before the best sample (10.12; samples 0.02 apart): the search
  // must take in the sample intervals on both sides of it.
  for (const double at : {10.126, 10.114}) {
    EXPECT_NEAR(WindowPeak([at](double t) { return 80 + std::pow(t - at, 2); }, w), at, 2e-5);
  }
  EXPECT_NEAR(WindowPeak([](double t) { return 80 + (t - 10); }, w), 10, 2e-5);
  EXPECT_NEAR(WindowPeak([](double t) { return 80 - (t - 10); }, w), 10.4, 2e-5);
  EXPECT_NEAR(WindowPeak(
                  [](double t) {
                    return 80 + std::cos(2 * std::numbers::pi * (t - 10) / 0.2) - 0.2 * (t - 10);
                  },
                  w),
              10.3, 1e-3);
}

// The search around the best sample must take in the sample interval on either side: a minimum
// between the best sample and its neighbour before it, or after it, is found to the tolerance,
// not left at the sample (a bracket one sample short on either side misses one of these).
TEST(WindowPeak, TheMinimumMayLieInEitherIntervalBesideTheBestSample) {
  const TimeWindow w{10, 10.4, false, false};  // 20 samples 0.02 days apart
  const double h = 0.02;
  const struct {
    double t0;         // where the minimum lies
    double leftSlope;  // of the V falling to it, and rising after it
    double rightSlope;
  } cases[] = {
      {10 + 6.7 * h, 10, 1},   // best sample 7, minimum before it
      {10 + 7.3 * h, 1, 10},   // best sample 7, minimum after it
      {10 + 0.3 * h, 1, 10},   // after the first sample
      {10 + 19.7 * h, 10, 1},  // before the last
  };
  for (const auto& c : cases) {
    const auto v = [&](double t) {
      return t < c.t0 ? 80 + c.leftSlope * (c.t0 - t) : 80 + c.rightSlope * (t - c.t0);
    };
    EXPECT_NEAR(WindowPeak(v, w), c.t0, 2e-5) << c.t0;
  }
}

TEST(GoldenSection, NarrowsToTheToleranceAndStopsAtTheBound) {
  const struct {
    double a, c, minimum;
  } cases[] = {
      {0, 1, 0.3}, {0, 1, 0}, {0, 1, 1}, {-5, 3, -4.999}, {2451545, 2451545.1, 2451545.07}};
  for (const auto& k : cases) {
    int calls = 0;
    const double x = GoldenSectionMinimum(
        [&](double t) {
          ++calls;
          return std::fabs(t - k.minimum);
        },
        k.a, k.c, 1e-7);
    EXPECT_NEAR(x, k.minimum, 1e-7) << k.minimum;
    // Each step narrows by the golden ratio: log(width / tolerance) / log(1.618) steps and two.
    EXPECT_LE(calls, static_cast<int>(std::log((k.c - k.a) / 1e-7) / std::log(1.618)) + 3);
  }
  // A tolerance below what the numbers can resolve: the bound ends the search.
  int calls = 0;
  const double x = GoldenSectionMinimum(
      [&](double t) {
        ++calls;
        return (t - 3e6) * (t - 3e6);
      },
      3e6 - 1, 3e6 + 1, 0, 50);
  EXPECT_EQ(calls, 52);
  EXPECT_NEAR(x, 3e6, 1e-6);
}

}  // namespace
