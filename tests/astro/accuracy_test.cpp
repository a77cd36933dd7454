// The library against the real Moon: NASA SVS's librations, axis, phase and sub-solar point of
// 2021 and JPL Horizons' lunar north pole of 1970 to 2050, both from JPL's numerical ephemerides
// (tests/data/truth/README.md). Each test prints the largest deviation it found.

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

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/libration.h"
#include "astro/obliquity.h"
#include "svs_truth.h"

using namespace astro;

namespace {

using truth::OpenTruth;
using truth::ReadSvs;
using truth::SvsRow;
using truth::Worst;

constexpr double Deg = std::numbers::pi / 180;

using truth::DegreesApart;

struct HorizonsRow {
  double jd;
  double poleRa, poleDec;  // J2000, degrees
};

std::vector<HorizonsRow> ReadHorizons() {
  std::ifstream in = OpenTruth("horizons-moon-pole-5y.txt");
  std::vector<HorizonsRow> rows;
  std::string line;
  while (std::getline(in, line) && line != "$$SOE") {
  }
  while (std::getline(in, line) && line != "$$EOE") {
    std::istringstream s(line);
    std::string date, time;
    HorizonsRow r;
    s >> date >> time >> r.jd >> r.poleRa >> r.poleDec;
    if (!s) {
      ADD_FAILURE() << "unreadable row: " << line;
      continue;
    }
    rows.push_back(r);
  }
  return rows;
}

struct Instant {
  double ra = 0, dec = 0;
  EphemerisResult e;
  double poleX = 0, poleY = 0;
};

// The display's computation for one Julian Day, the pole turned with that instant's obliquity.
Instant At(double jd) {
  const double T = JulianCenturies(jd);
  const DisplayInstant d = DisplayInstantAt(T, T, PLANET_FILES_DIR);
  Instant i;
  i.ra = d.Moon.RightAscension;
  i.dec = d.Moon.Declination;
  i.e = d.Moon.Ephemeris;
  i.poleX = d.Pole.X;
  i.poleY = d.Pole.Y;
  return i;
}

class AgainstSvs2021 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Rows = ReadSvs();
    for (const SvsRow& row : Rows) Computed.push_back(At(row.jd));
  }
  static void TearDownTestSuite() {
    Rows.clear();
    Computed.clear();
  }
  void SetUp() override { ASSERT_EQ(Rows.size(), 53u); }
  static std::vector<SvsRow> Rows;
  static std::vector<Instant> Computed;
};
std::vector<SvsRow> AgainstSvs2021::Rows;
std::vector<Instant> AgainstSvs2021::Computed;

}  // namespace

TEST_F(AgainstSvs2021, TotalLibrations) {
  Worst l{"libration in longitude, deg", 0.01}, b{"libration in latitude, deg", 0.035};
  for (std::size_t k = 0; k < Rows.size(); ++k) {
    l.Take(Computed[k].e.LibrationL / Deg - Rows[k].elon, Rows[k].date);
    b.Take(Computed[k].e.LibrationB / Deg - Rows[k].elat, Rows[k].date);
  }
}

TEST_F(AgainstSvs2021, PositionAngleAfterThePrecessionTerm) {
  // The program measures from the north of date, the table from the north of J2000.
  Worst p{"position angle, deg", 0.02};
  double largestTerm = 0;
  for (std::size_t k = 0; k < Rows.size(); ++k) {
    const Instant& c = Computed[k];
    const double years = (Rows[k].jd - 2451545.0) / 365.25;
    const double precession = 20.0431 / 3600 * years * std::sin(c.ra) / std::cos(c.dec);
    largestTerm = std::max(largestTerm, std::fabs(precession));
    p.Take(DegreesApart(c.e.PositionAngle / Deg - precession, Rows[k].axisA), Rows[k].date);
  }
  // The term is large enough that leaving it out, or taking it the wrong way, fails.
  EXPECT_GT(largestTerm, 0.1);
}

TEST_F(AgainstSvs2021, IlluminatedFraction) {
  Worst k{"illuminated fraction, percent", 0.05};
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    k.Take(100 * Computed[i].e.IlluminatedFraction - Rows[i].phase, Rows[i].date);
  }
}

TEST_F(AgainstSvs2021, SubsolarPointAndColongitude) {
  Worst l{"sub-solar longitude, deg", 0.05}, b{"sub-solar latitude, deg", 0.05},
      c{"colongitude, deg", 0.05};
  for (std::size_t k = 0; k < Rows.size(); ++k) {
    const EphemerisResult& e = Computed[k].e;
    l.Take(DegreesApart(e.SubsolarL / Deg, Rows[k].slon), Rows[k].date);
    b.Take(e.SubsolarB / Deg - Rows[k].slat, Rows[k].date);
    c.Take(DegreesApart(e.Colongitude / Deg, 90 - Rows[k].slon), Rows[k].date);
    EXPECT_GE(e.Colongitude, 0);
    EXPECT_LT(e.Colongitude, 2 * std::numbers::pi);
  }
}

// Horizons gives the pole on the J2000 equator. Precessed to the mean equator of date (zeta, z,
// theta of the IAU 1976 precession) and turned into the mean ecliptic of date, its first two
// components are what the pole panel shows, the first mirrored as the sky seen from the Earth.
TEST(AgainstHorizons, PoleDirection) {
  const std::vector<HorizonsRow> rows = ReadHorizons();
  ASSERT_EQ(rows.size(), 17u);
  Worst pole{"pole direction, deg", 0.05};
  double nearest = 90, farthest = 0;
  for (const HorizonsRow& row : rows) {
    const double t = (row.jd - 2451545.0) / 36525;
    const double arcsec = Deg / 3600;
    const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) * arcsec;
    const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) * arcsec;
    const double theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) * arcsec;
    const double a0 = row.poleRa * Deg, d0 = row.poleDec * Deg;
    const double A = std::cos(d0) * std::sin(a0 + zeta);
    const double B =
        std::cos(theta) * std::cos(d0) * std::cos(a0 + zeta) - std::sin(theta) * std::sin(d0);
    const double C =
        std::sin(theta) * std::cos(d0) * std::cos(a0 + zeta) + std::cos(theta) * std::sin(d0);
    const double alpha = std::atan2(A, B) + z, delta = std::asin(C);
    const double X = std::cos(delta) * std::cos(alpha), Y = std::cos(delta) * std::sin(alpha),
                 Z = std::sin(delta);
    const double eps = (84381.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t * t * t) * arcsec;
    const double x = X / Deg, y = (Y * std::cos(eps) + Z * std::sin(eps)) / Deg;

    const Instant c = At(row.jd);
    char at[32];
    std::snprintf(at, sizeof at, "JD %.1f", row.jd);
    pole.Take(std::hypot(c.poleX + x, c.poleY - y), at);  // the panel's x is -x
    nearest = std::min(nearest, std::hypot(x, y));
    farthest = std::max(farthest, std::hypot(x, y));
  }
  // The real pole keeps 1.49 to 1.60 degrees from the pole of the ecliptic.
  EXPECT_GT(nearest, 1.48);
  EXPECT_LT(farthest, 1.61);
}
