// The instant seen from a place against NASA SVS's Moon of 2021 (tests/data/truth/README.md,
// DE421, the mean-Earth frame, UT instants): the sub-Earth and sub-solar points in the
// gazetteer's frame, and a feature's distance and Sun at several latitudes. Before the limits,
// one test takes the three corrections away one at a time and shows that each is needed.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/delta_t.h"
#include "astro/features.h"
#include "astro/libration.h"
#include "astro/observer_instant.h"
#include "svs_truth.h"

using namespace astro;

namespace {

using truth::ReadSvs;
using truth::SvsRow;
using truth::Worst;

constexpr double Deg = std::numbers::pi / 180;

using truth::AngleDeg;
using truth::DegreesApart;
using truth::Unit;
using truth::Vec;

class InstantAgainstSvs2021 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Rows = ReadSvs();
    Earth = ReadEarthTerms(PLANET_FILES_DIR);
    for (const SvsRow& r : Rows) Computed.push_back(ObserverInstantAt(r.jd, Earth, std::nullopt));
  }
  static void TearDownTestSuite() {
    Rows.clear();
    Computed.clear();
  }
  void SetUp() override { ASSERT_EQ(Rows.size(), 53u); }
  static std::vector<SvsRow> Rows;
  static std::vector<ObserverInstant> Computed;
  static PlanetTerms Earth;
};
std::vector<SvsRow> InstantAgainstSvs2021::Rows;
std::vector<ObserverInstant> InstantAgainstSvs2021::Computed;
PlanetTerms InstantAgainstSvs2021::Earth;

struct Offsets {
  double meanL = 0, meanB = 0, worstL = 0, worstB = 0;
};
template <typename Point>
Offsets Measure(const std::vector<SvsRow>& rows, Point point, bool solar) {
  Offsets o;
  for (const SvsRow& r : rows) {
    double l, b;
    point(r.jd, l, b);
    const double dl = DegreesApart(l / Deg, solar ? r.slon : r.elon);
    const double db = b / Deg - (solar ? r.slat : r.elat);
    o.meanL += dl / static_cast<double>(rows.size());
    o.meanB += db / static_cast<double>(rows.size());
    o.worstL = std::max(o.worstL, std::fabs(dl));
    o.worstB = std::max(o.worstB, std::fabs(db));
  }
  return o;
}

}  // namespace

// The causes of the old offsets: the frame of the physical librations, Delta T, and the Sun's
// aberration. Each is taken away in turn from the full construction, and the offset it leaves
// must show: the frame in the sub-Earth latitude, Delta T and the aberration in the sub-solar
// longitude (each about 0.01 and 0.006 degrees, at 12.2 degrees a day).
TEST_F(InstantAgainstSvs2021, EachCorrectionIsNeeded) {
  auto full = [&](bool frame, bool deltaT, bool aberration, bool solar) {
    return [=, this](double jd, double& l, double& b) {
      const double jdUt = deltaT ? jd : jd - DeltaT(jd) / 86400;
      const ObserverInstant in = ObserverInstantAt(jdUt, Earth, std::nullopt);
      EphemerisResult e = in.Ephemeris;
      if (!aberration) {
        const SphericalPosition sun = SunGeocentric(Earth, in.T);  // neither FK5 nor aberration
        e = MoonPhysicalEphemeris(in.Geocentric.Place, sun, in.Geocentric.Context,
                                  in.Geocentric.Orientation);
      }
      const double rawL = solar ? e.SubsolarL : e.LibrationL;
      const double rawB = solar ? e.SubsolarB : e.LibrationB;
      if (frame) {
        const SelenographicPoint p = MeanEarthPoint(rawL, rawB);
        l = p.Longitude;
        b = p.Latitude;
      } else {
        l = rawL;
        b = rawB;
      }
    };
  };
  const Offsets all = Measure(Rows, full(true, true, true, false), false);
  const Offsets noFrame = Measure(Rows, full(false, true, true, false), false);
  const Offsets sunAll = Measure(Rows, full(true, true, true, true), true);
  const Offsets sunNoDeltaT = Measure(Rows, full(true, false, true, true), true);
  const Offsets sunNoAberration = Measure(Rows, full(true, true, false, true), true);
  // The turn about z that the construction leaves out, measured.
  const Offsets withZ = Measure(
      Rows,
      [&](double jd, double& l, double& b) {
        const ObserverInstant in = ObserverInstantAt(jd, Earth, std::nullopt);
        const SelenographicPoint p = MeanEarthPoint(in.Moon.LibrationL, in.Moon.LibrationB);
        l = p.Longitude + 67.92 / 3600 * Deg;
        b = p.Latitude;
      },
      false);
  for (const auto& [what, o] : std::initializer_list<std::pair<const char*, Offsets>>{
           {"sub-Earth, full", all},
           {"sub-Earth, series frame", noFrame},
           {"sub-Earth, with the z turn", withZ},
           {"sub-solar, full", sunAll},
           {"sub-solar, no Delta T", sunNoDeltaT},
           {"sub-solar, no aberration", sunNoAberration}}) {
    std::printf("%-26s l mean %+.4f worst %.4f   b mean %+.4f worst %.4f\n", what, o.meanL,
                o.worstL, o.meanB, o.worstB);
  }
  EXPECT_GT(noFrame.meanB - all.meanB, 0.015);
  EXPECT_GT(withZ.meanL - all.meanL, 0.015);
  EXPECT_GT(sunNoDeltaT.meanL - sunAll.meanL, 0.007);
  EXPECT_GT(sunNoAberration.meanL - sunAll.meanL, 0.004);
}

TEST_F(InstantAgainstSvs2021, SubEarthAndSubSolarPointsInTheMeanEarthFrame) {
  Worst el{"sub-Earth longitude (mean-Earth), deg", 0.007},
      eb{"sub-Earth latitude (mean-Earth), deg", 0.007},
      sl{"sub-solar longitude (mean-Earth), deg", 0.006},
      sb{"sub-solar latitude (mean-Earth), deg", 0.006}, co{"colongitude (mean-Earth), deg", 0.006};
  for (std::size_t k = 0; k < Rows.size(); ++k) {
    const ObserverInstant& in = Computed[k];
    const SvsRow& r = Rows[k];
    el.Take(DegreesApart(in.SubObserver.Longitude / Deg, r.elon), r.date);
    eb.Take(in.SubObserver.Latitude / Deg - r.elat, r.date);
    sl.Take(DegreesApart(in.Subsolar.Longitude / Deg, r.slon), r.date);
    sb.Take(in.Subsolar.Latitude / Deg - r.slat, r.date);
    co.Take(DegreesApart(in.Colongitude / Deg, 90 - r.slon), r.date);
    // The record's Seen is what the features take: the same points.
    EXPECT_EQ(in.Seen.LibrationL, in.SubObserver.Longitude);
    EXPECT_EQ(in.Seen.SubsolarB, in.Subsolar.Latitude);
  }
}

// The table's sub-solar columns: from the row's own sums (its Julian Day as TT) carried to TT,
// against SVS, and against the full instant within the 0.2" the carrying may cost.
TEST_F(InstantAgainstSvs2021, TheTablesSubSolarPointFromTheRow) {
  Worst sl{"table's sub-solar longitude, deg", 0.006}, sb{"table's sub-solar latitude, deg", 0.006},
      co{"table's colongitude, deg", 0.006};
  for (std::size_t k = 0; k < Rows.size(); ++k) {
    const SvsRow& r = Rows[k];
    const double T = JulianCenturies(r.jd);
    const SunOnTheMoon sun = SunOnTheMoonNear(r.jd, DisplayInstantAt(T, T, Earth));
    sl.Take(DegreesApart(sun.Subsolar.Longitude / Deg, r.slon), r.date);
    sb.Take(sun.Subsolar.Latitude / Deg - r.slat, r.date);
    co.Take(DegreesApart(sun.Colongitude / Deg, 90 - r.slon), r.date);
    const ObserverInstant& full = Computed[k];
    EXPECT_NEAR(
        std::remainder(sun.Subsolar.Longitude - full.Subsolar.Longitude, 2 * std::numbers::pi), 0,
        0.2 / 3600 * Deg)
        << r.date;
    EXPECT_NEAR(sun.Subsolar.Latitude, full.Subsolar.Latitude, 0.2 / 3600 * Deg) << r.date;
  }
}

// The geometry of features from the north to the south, near the centre and at the limbs, from the
// record's Seen, against plain vector geometry on SVS's own points.
TEST_F(InstantAgainstSvs2021, FeatureDistanceAndSunElevationAtSeveralLatitudes) {
  const std::vector<LunarFeature> all = ReadGazetteer(GazetteerPath);
  int seen = 0;
  for (const char* name :
       {"Peary", "Plato", "Mare Crisium", "Copernicus", "Mare Orientale", "Tycho", "Shackleton"}) {
    const FeatureLookup lookup = FindFeature(all, name);
    ASSERT_NE(lookup.found, nullptr) << name;
    const LunarFeature& f = *lookup.found;
    Worst distance{std::string(name) + " distance, deg", 0.008},
        elevation{std::string(name) + " sun_elevation, deg", 0.008};
    for (std::size_t k = 0; k < Rows.size(); ++k) {
      const SvsRow& r = Rows[k];
      const FeatureGeometry g =
          FeatureGeometryAt(f.latitude * Deg, f.longitude * Deg, Computed[k].Seen);
      const Vec v = Unit(f.latitude, f.longitude);
      distance.Take(g.distance - AngleDeg(v, Unit(r.elat, r.elon)), r.date);
      elevation.Take(g.sun_elevation - (90 - AngleDeg(v, Unit(r.slat, r.slon))), r.date);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 7 * 53);
}
