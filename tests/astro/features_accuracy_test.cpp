// A feature's geometry against NASA SVS's Moon of 2021 (tests/data/truth/README.md): for Mare
// Orientale, Mare Crisium and two polar craters, the values built from SVS's own sub-Earth point,
// sub-solar point and axis by plain vector geometry, against the program's ephemeris put through
// FeatureGeometryAt. Each row prints the largest deviation it found.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/features.h"
#include "astro/libration.h"
#include "svs_truth.h"

using namespace astro;

namespace {

using truth::ReadSvs;
using truth::SvsRow;
using truth::Worst;

constexpr double Deg = std::numbers::pi / 180;

using truth::AngleDeg;
using truth::Cross;
using truth::Dot;
using truth::Unit;
using truth::Vec;

Vec Normalised(const Vec& a) {
  const double n = std::sqrt(Dot(a, a));
  return {a[0] / n, a[1] / n, a[2] / n};
}

// The geometry from SVS's numbers alone: the disc is the plane across the Earth's direction E,
// with "up" the Moon's north pole projected into it and "lunar east" up x E; the sky's north lies
// the position angle P (corrected from the north of J2000 to that of date) away from the axis.
struct Oracle {
  double sunElevation, distance, discX, discY, skyAngle, axisAngle;
  bool rising;
};
Oracle FromSvs(const SvsRow& r, double latDeg, double lonDeg) {
  const Vec v = Unit(latDeg, lonDeg), earth = Unit(r.elat, r.elon), sun = Unit(r.slat, r.slon);
  const Vec pole = {0, 0, 1};
  const double years = (r.jd - 2451545.0) / 365.25;
  const double p =
      (r.axisA + 20.0431 / 3600 * years * std::sin(r.ra * 15 * Deg) / std::cos(r.dec * Deg)) * Deg;
  const double k = Dot(pole, earth);
  const Vec up =
      Normalised({pole[0] - k * earth[0], pole[1] - k * earth[1], pole[2] - k * earth[2]});
  const Vec east = Cross(up, earth);
  const double u = Dot(v, east), w = Dot(v, up);
  Oracle o;
  o.sunElevation = 90 - AngleDeg(v, sun);
  o.distance = AngleDeg(v, earth);
  o.discX = u * std::cos(p) - w * std::sin(p);
  o.discY = u * std::sin(p) + w * std::cos(p);
  o.axisAngle = std::atan2(-u, w) / Deg;
  o.skyAngle = o.axisAngle + p / Deg;
  o.rising = Dot(Cross(sun, v), pole) < 0;  // the Sun turns westwards about the pole
  return o;
}

}  // namespace

TEST(FeaturesAgainstSvs2021, SunDistanceAndDiscPlaceWithinFiveHundredthsOfADegree) {
  const std::vector<SvsRow> rows = ReadSvs();
  ASSERT_EQ(rows.size(), 53u);
  const std::vector<LunarFeature> all = ReadGazetteer(GazetteerPath);
  std::vector<EphemerisResult> computed;
  for (const SvsRow& r : rows) {
    const EphemerisResult e = LibrationAt(JulianCenturies(r.jd), PLANET_FILES_DIR).Ephemeris;
    computed.push_back(e);
  }
  int risingCompared = 0, onFarSide = 0;
  for (const char* name : {"Mare Orientale", "Mare Crisium", "Peary", "Shackleton"}) {
    const FeatureLookup lookup = FindFeature(all, name);
    ASSERT_NE(lookup.found, nullptr) << name;
    const LunarFeature& f = *lookup.found;
    const std::string n = name;
    Worst elevation{n + " sun_elevation, deg", 0.05}, distance{n + " distance, deg", 0.05},
        disc{n + " disc place, deg of arc", 0.05}, sky{n + " position_angle_sky, deg", 0.05},
        axis{n + " axis_angle, deg", 0.05};
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const FeatureGeometry g = FeatureGeometryAt(f.latitude * Deg, f.longitude * Deg, computed[k]);
      const Oracle o = FromSvs(rows[k], f.latitude, f.longitude);
      elevation.Take(g.sun_elevation - o.sunElevation, rows[k].date);
      distance.Take(g.distance - o.distance, rows[k].date);
      // An offset on the disc in radii, as an arc on the sphere seen face-on.
      disc.Take(std::hypot(g.disc_x - o.discX, g.disc_y - o.discY) / Deg, rows[k].date);
      // Position angles are as sharp as the place's distance from the disc centre allows.
      const double scale = std::sin(g.distance * Deg);
      sky.Take(std::remainder(g.position_angle_sky - o.skyAngle, 360.0) * scale, rows[k].date);
      axis.Take(std::remainder(g.axis_angle - o.axisAngle, 360.0) * scale, rows[k].date);
      if (std::fabs(std::sin(computed[k].SubsolarL - f.longitude * Deg)) > 0.01) {
        EXPECT_EQ(g.sun_rising, o.rising) << name << " at " << rows[k].date;
        ++risingCompared;
      }
      if (g.distance > 90) ++onFarSide;
    }
  }
  EXPECT_GT(risingCompared, 150);
  // Orientale and the polar craters pass behind the limb: both sides are compared.
  EXPECT_GT(onFarSide, 20);
}

// The Sun's own point on the disc lies in the direction of the midpoint of the bright limb,
// which the ephemeris finds from the apparent places of the Sun and the Moon on the sky alone:
// an independent check of the disc's orientation, east and west included.
TEST(FeaturesAgainstSvs2021, TheSubSolarPointLiesTowardsTheBrightLimb) {
  const std::vector<SvsRow> rows = ReadSvs();
  ASSERT_EQ(rows.size(), 53u);
  Worst angle{"sub-solar point against the bright limb, deg", 0.05};
  for (const SvsRow& r : rows) {
    const EphemerisResult e = LibrationAt(JulianCenturies(r.jd), PLANET_FILES_DIR).Ephemeris;
    const FeatureGeometry g = FeatureGeometryAt(e.SubsolarB, e.SubsolarL, e);
    const double scale = std::sin(g.distance * Deg);
    angle.Take(std::remainder(g.position_angle_sky - e.BrightLimbAngle / Deg, 360.0) * scale,
               r.date);
  }
}
