// libration-cli best as a user runs it, its windows checked by a construction of its own: the
// Moon's axes built from the geocentric ephemeris with the observer placed in them as a point,
// the Sun from the low-accuracy solar formula, Bennett's refraction instead of the program's,
// and a brute-force scan every five minutes instead of the program's stepping. Every series at
// TT (UT plus the library's Delta T), the sidereal time at UT, and the observer's and the Sun's
// directions on the Moon turned into the mean-Earth frame of the gazetteer by DE421's angles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/delta_t.h"
#include "astro/libration.h"
#include "astro/moon.h"
#include "astro/moon_physical.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/planets.h"
#include "moon_frame.h"
#include "run_tool.h"

namespace {

using cli_test::Cli;
using cli_test::Fields;
using cli_test::JdOf;
using cli_test::Lines;
using cli_test::Outcome;
using namespace moon_frame;

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kMinute = 1.0 / 1440;

double AngleDeg(V3 a, V3 b) {
  return std::atan2(std::sqrt(Dot(Cross(a, b), Cross(a, b))), Dot(a, b)) / kDeg;
}

struct Place {
  double latitude, longitude, height;  // degrees, metres
};

// Greenwich apparent sidereal time, radians: mean sidereal time (IAU 1982) and the short
// nutation series of four terms.
double SiderealTime(double jd) {
  const double d = jd - 2451545.0, T = d / 36525;
  const double theta = 280.46061837 + 360.98564736629 * d + 0.000387933 * T * T;
  const double omega = (125.04452 - 1934.136261 * T) * kDeg;
  const double L = (280.4665 + 36000.7698 * T) * kDeg, Lm = (218.3165 + 481267.8813 * T) * kDeg;
  const double dPsi = (-17.20 * std::sin(omega) - 1.32 * std::sin(2 * L) - 0.23 * std::sin(2 * Lm) +
                       0.21 * std::sin(2 * omega)) /
                      3600;
  const double eps = 23.4393 - 0.0130 * T;
  return std::fmod(theta + dPsi * std::cos(eps * kDeg), 360.0) * kDeg;
}

// The Sun's apparent direction, to about 0.01 degree: the solar formula of lower accuracy.
V3 SunDirection(double jd) {
  const double T = (jd - 2451545.0) / 36525;
  const double L0 = 280.46646 + 36000.76983 * T + 0.0003032 * T * T;
  const double M = (357.52911 + 35999.05029 * T - 0.0001537 * T * T) * kDeg;
  const double C = (1.914602 - 0.004817 * T) * std::sin(M) +
                   (0.019993 - 0.000101 * T) * std::sin(2 * M) + 0.000289 * std::sin(3 * M);
  const double omega = (125.04 - 1934.136 * T) * kDeg;
  const double lambda = (L0 + C - 0.00569 - 0.00478 * std::sin(omega)) * kDeg;
  const double eps = (23.439291 - 0.0130042 * T + 0.00256 * std::cos(omega)) * kDeg;
  return Unit(
      {std::cos(lambda), std::cos(eps) * std::sin(lambda), std::sin(eps) * std::sin(lambda)});
}

// The place on the WGS 84 ellipsoid (km) and its zenith, in the equatorial frame of date.
void Station(const Place& p, double jd, V3& position, V3& zenith) {
  const double a = 6378.137, f = 1 / 298.257223563, e2 = f * (2 - f);
  const double phi = p.latitude * kDeg, h = p.height / 1000;
  const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  const double theta = SiderealTime(jd) + p.longitude * kDeg;
  position = {(n + h) * std::cos(phi) * std::cos(theta), (n + h) * std::cos(phi) * std::sin(theta),
              (n * (1 - e2) + h) * std::sin(phi)};
  zenith = Direction(theta, phi);
}

// What the four conditions look at, degrees.
struct Sky {
  double sunAltitude = 0, moonGeometric = 0, distance = 0, sunElevation = 0;
};

struct Conditions {
  double maxDistance = 90, sunMin = 0, sunMax = 30, moonMin = 15;
  std::optional<double> sunLimit = -12;
};

// Bennett's refraction for an apparent altitude, degrees.
double Bennett(double apparent) {
  return 1 / std::tan((apparent + 7.31 / (apparent + 4.4)) * kDeg) / 60;
}

struct Checker {
  astro::PlanetTerms earth = astro::ReadEarthTerms(PLANET_FILES_DIR);
  double featureLat, featureLon;  // degrees
  Place place;
  Conditions c;

  static double Tt(double jd) { return jd + astro::DeltaT(jd) / 86400; }

  double SunAltitude(double jd) const {
    V3 position, zenith;
    Station(place, jd, position, zenith);
    return std::asin(Dot(SunDirection(Tt(jd)), zenith)) / kDeg;
  }

  // From the principal axes of the physical librations to the mean-Earth frame: the frame turned
  // by -78.56" about its y axis, then by -0.30" about its x axis.
  static V3 MeanEarth(const V3& v) {
    const double y = -78.56 / 3600 * kDeg, x = -0.30 / 3600 * kDeg;
    const V3 a = {std::cos(y) * v.x - std::sin(y) * v.z, v.y,
                  std::sin(y) * v.x + std::cos(y) * v.z};
    return {a.x, std::cos(x) * a.y + std::sin(x) * a.z, -std::sin(x) * a.y + std::cos(x) * a.z};
  }

  // The Moon's geometric altitude from its apparent geocentric place and the station.
  double MoonGeometric(double jd, V3* moonToObserver = nullptr) const {
    const double T = astro::JulianCenturies(Tt(jd));
    astro::SphericalPosition moon;
    astro::MoonPosition(T, moon);
    const astro::NutationAngles nutation = astro::Nutation(T);
    const double eps = astro::MeanObliquityLaskar(T) + nutation.Obliquity;
    const double lon = moon.Longitude + nutation.Longitude, lat = moon.Latitude;
    const V3 ecl = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    const V3 m = {ecl.x, ecl.y * std::cos(eps) - ecl.z * std::sin(eps),
                  ecl.y * std::sin(eps) + ecl.z * std::cos(eps)};
    V3 position, zenith;
    Station(place, jd, position, zenith);
    const V3 toObserver = position - moon.Distance * m;
    if (moonToObserver) *moonToObserver = toObserver;
    return std::asin(Dot(-1.0 * Unit(toObserver), zenith)) / kDeg;
  }

  Sky At(double jd) const {
    Sky s;
    s.sunAltitude = SunAltitude(jd);
    V3 toObserver;
    s.moonGeometric = MoonGeometric(jd, &toObserver);
    // The Moon's axes from the geocentric ephemeris: the pole tilted by b towards the Earth at
    // position angle P, the prime meridian l west of the meridian facing the Earth.
    const double T = astro::JulianCenturies(Tt(jd));
    const astro::Libration libration = astro::LibrationAt(T, earth);
    // The Sun on the Moon as seen there: its direction with the annual aberration.
    astro::SphericalPosition sunSeen = astro::SunGeocentric(earth, T);
    sunSeen.Longitude -= 20.4898 / 3600 * kDeg / sunSeen.Distance;
    const astro::NutationAngles nutation = astro::Nutation(T);
    astro::SphericalPosition moon;
    astro::MoonPosition(T, moon);
    const astro::EphemerisResult e = astro::MoonPhysicalEphemeris(
        moon, sunSeen, T, astro::MeanObliquityLaskar(T), nutation.Longitude, nutation.Obliquity);
    const double alpha = libration.RightAscension, delta = libration.Declination;
    const double l = e.LibrationL, b = e.LibrationB, P = e.PositionAngle;
    const MoonAxes axes = MoonAxesAt(alpha, delta, l, b, P);
    const V3 u = Unit(toObserver);
    const V3 observerOnMoon = MeanEarth({Dot(u, axes.x), Dot(u, axes.y), Dot(u, axes.pole)});
    const V3 feature = Direction(featureLon * kDeg, featureLat * kDeg);
    const V3 sun = MeanEarth(Direction(e.SubsolarL, e.SubsolarB));
    s.distance = AngleDeg(feature, observerOnMoon);
    s.sunElevation = 90 - AngleDeg(feature, sun);
    return s;
  }

  // The margins, degrees; each condition holds where its margin is above 0. The Moon's is the
  // geometric altitude above the one that Bennett's refraction lifts to the limit.
  std::vector<double> Margins(const Sky& s) const {
    return {c.maxDistance - s.distance,
            std::min(s.sunElevation - c.sunMin, c.sunMax - s.sunElevation),
            s.moonGeometric - (c.moonMin - Bennett(c.moonMin)),
            c.sunLimit ? *c.sunLimit - s.sunAltitude : 1.0};
  }
};

// How far the two constructions may differ, per condition, degrees: the feature's geometry
// agrees to about 1e-4, the refraction formulas to 0.002, the low-accuracy Sun to 0.01.
const std::vector<double> Slack = {0.002, 0.002, 0.005, 0.02};

bool AllAbove(const std::vector<double>& margins, double sign) {
  for (std::size_t i = 0; i < margins.size(); ++i) {
    if (!(margins[i] > sign * Slack[i])) return false;
  }
  return true;
}

const char* const Header =
    "rank,peak_utc,peak_local,start_local,end_local,duration_h,distance,mean_distance,"
    "topo_libration_l,topo_libration_b,sun_elevation,moon_altitude,moon_azimuth,sun_altitude,"
    "limb";

struct Row {
  double peak, start, end, duration, distance, sunElevation, moonAltitude, sunAltitude;
  std::vector<std::string> f;
};

std::vector<Row> Rows(const Outcome& r) {
  std::vector<Row> rows;
  const auto lines = Lines(r.out);
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return rows;
  EXPECT_EQ(lines[0], Header);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const auto f = Fields(lines[k]);
    EXPECT_EQ(f.size(), 15u) << lines[k];
    if (f.size() != 15u) continue;
    EXPECT_EQ(f[0], std::to_string(k));
    EXPECT_EQ(f[1].back(), 'Z');
    rows.push_back({JdOf(f[1]), JdOf(f[3]), JdOf(f[4]), std::stod(f[5]), std::stod(f[6]),
                    std::stod(f[10]), std::stod(f[11]), std::stod(f[13]), f});
    EXPECT_NEAR(JdOf(f[2]), rows.back().peak, 1e-9) << "peak_local and peak_utc";
  }
  return rows;
}

const Place Berlin = {52.52, 13.405, 34};
const char* const BerlinOption = "--observer 52.52,13.405,34";
// The gazetteer's centres, degrees.
constexpr double OrientaleLat = -19.8655, OrientaleLon = -94.6703;
constexpr double HumboldtianumLat = 56.9221, HumboldtianumLon = 81.5428;

// Every listed window holds at its peak and both edges and fails a minute outside them (where
// the span does not cut it), and a scan every five minutes finds nothing outside them.
void CheckWindows(const std::vector<Row>& rows, const Checker& checker, double jdStart,
                  double days) {
  for (const Row& w : rows) {
    const std::string what = w.f[1];
    EXPECT_LE(w.start, w.peak + 1e-9) << what;
    EXPECT_LE(w.peak, w.end + 1e-9) << what;
    EXPECT_NEAR(w.duration, (w.end - w.start) * 24, 1.0 / 3600) << what;
    // Rounded to the second on output: take the edges a second inside.
    for (const double jd : {w.start + 1.0 / 86400, w.peak, w.end - 1.0 / 86400}) {
      EXPECT_TRUE(AllAbove(checker.Margins(checker.At(jd)), -1)) << what << " at " << jd;
    }
    const Sky peak = checker.At(w.peak);
    EXPECT_NEAR(w.distance, peak.distance, 0.002) << what;
    EXPECT_NEAR(w.sunElevation, peak.sunElevation, 0.002) << what;
    EXPECT_NEAR(w.moonAltitude - Bennett(w.moonAltitude), peak.moonGeometric, 0.005) << what;
    EXPECT_NEAR(w.sunAltitude, peak.sunAltitude, 0.02) << what;
    if (w.start > jdStart + kMinute) {
      EXPECT_FALSE(AllAbove(checker.Margins(checker.At(w.start - kMinute)), 1)) << what;
    }
    if (w.end < jdStart + days - kMinute) {
      EXPECT_FALSE(AllAbove(checker.Margins(checker.At(w.end + kMinute)), 1)) << what;
    }
    // The peak is the window's smallest distance: nothing in it is nearer by the construction
    // here (sampled every ten minutes).
    for (double jd = w.start; jd <= w.end; jd += 10 * kMinute) {
      EXPECT_GE(checker.At(jd).distance, peak.distance - 0.002) << what << " at " << jd;
    }
  }
  int found = 0, outside = 0;
  for (double jd = jdStart; jd <= jdStart + days; jd += 5 * kMinute) {
    // The cheap conditions first: the Sun and the Moon in the sky.
    if (checker.c.sunLimit && !(*checker.c.sunLimit - checker.SunAltitude(jd) > Slack[3])) continue;
    if (!(checker.MoonGeometric(jd) - (checker.c.moonMin - Bennett(checker.c.moonMin)) >
          Slack[2])) {
      continue;
    }
    if (!AllAbove(checker.Margins(checker.At(jd)), 1)) continue;
    ++found;
    const bool listed = std::any_of(rows.begin(), rows.end(), [&](const Row& w) {
      return jd >= w.start - kMinute && jd <= w.end + kMinute;
    });
    if (!listed) ++outside;
    EXPECT_TRUE(listed) << "all four hold at jd " << jd << " outside every window";
  }
  EXPECT_GT(found, 0);
  EXPECT_EQ(outside, 0);
}

TEST(CliBest, MareOrientaleFromBerlinIn2027) {
  const Outcome r = Cli(std::string("best \"Mare Orientale\" ") + BerlinOption +
                        " --date 1.1.2027 --days 365 --top 10000");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto rows = Rows(r);
  ASSERT_GE(rows.size(), 5u);
  // Ranked by distance, and every window turned towards the west (Orientale's limb, its centre
  // 4.4 degrees beyond the mean limb) by a western libration in longitude.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) {
      EXPECT_LE(rows[k - 1].distance, rows[k].distance);
    }
    EXPECT_LT(rows[k].distance, 90);
    EXPECT_LT(std::stod(rows[k].f[8]), -3) << rows[k].f[1];
    EXPECT_EQ(rows[k].f[14], "W") << rows[k].f[1];
  }
  // The best: the morning of 18 September 2027 before dawn, two days before the geocentric
  // south-western maximum of the libration (19 September, 22:53 MEZ).
  EXPECT_EQ(rows[0].f[1].substr(0, 16), "2027-09-18T03:29");
  EXPECT_NEAR(rows[0].distance, 87.07, 0.01);

  Checker checker{.featureLat = OrientaleLat, .featureLon = OrientaleLon, .place = Berlin, .c = {}};
  CheckWindows(rows, checker, astro::JulianDay({1, 1, 2027}, 0), 365);
}

TEST(CliBest, MareHumboldtianumFromBerlinIn2027) {
  const Outcome r = Cli(std::string("best \"Mare Humboldtianum\" ") + BerlinOption +
                        " --date 1.1.2027 --days 365 --top 10000");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto rows = Rows(r);
  ASSERT_GE(rows.size(), 5u);
  for (const Row& w : rows) EXPECT_EQ(w.f[14], "NE") << w.f[1];
  // The best: the evening of 18 May 2027, at the geocentric north-eastern maximum of the
  // total libration (19 May, 0:03 MEZ); the window opens as the sky darkens.
  EXPECT_EQ(rows[0].f[1].substr(0, 16), "2027-05-18T20:46");
  // In the gazetteer's frame: 0.015 degrees further than in the frame of the librations' series,
  // where it was 76.37 (the frame's pole leans 0.022 degrees towards the Earth).
  EXPECT_NEAR(rows[0].distance, 76.385, 0.005);

  Checker checker{
      .featureLat = HumboldtianumLat, .featureLon = HumboldtianumLon, .place = Berlin, .c = {}};
  CheckWindows(rows, checker, astro::JulianDay({1, 1, 2027}, 0), 365);
}

TEST(CliBest, DaylightWindowsWithOtherLimits) {
  // An unnamed point, a day sky, the Sun 10 to 40 degrees over the point, the Moon 20 degrees
  // high, the point 80 degrees from the sub-observer point at most, from Sydney.
  const Place sydney = {-33.87, 151.21, 58};
  const Outcome r =
      Cli("best --at 10,-60 --observer -33.87,151.21,58 --jd 2461406.5 --days 120 --sky day "
          "--sun-at-feature 10,40 --moon-altitude 20 --max-distance 80 --top 10000");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto rows = Rows(r);
  ASSERT_FALSE(rows.empty());
  int daylight = 0;
  for (const Row& w : rows) daylight += w.sunAltitude > 0;
  EXPECT_GT(daylight, 0) << "no window with the Sun above the horizon";
  Checker checker{
      .featureLat = 10, .featureLon = -60, .place = sydney, .c = {80, 10, 40, 20, std::nullopt}};
  CheckWindows(rows, checker, 2461406.5, 120);
}

TEST(CliBest, TopKeepsTheBestInRankOrderAndCutsAtTheEnds) {
  const std::string base = std::string("best \"Mare Orientale\" ") + BerlinOption;
  const auto all = Rows(Cli(base + " --date 1.1.2027 --days 365 --top 10000"));
  const auto top3 = Rows(Cli(base + " --date 1.1.2027 --days 365 --top 3"));
  ASSERT_EQ(top3.size(), 3u);
  ASSERT_GE(all.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(top3[k].f, all[k].f);
  // A span that starts and ends inside the best window cuts it at both ends.
  const Row& best = all[0];
  const double from = best.start + 0.05, days = (best.end - best.start) - 0.1;
  char args[160];
  std::snprintf(args, sizeof args, " --jd %.8f --days %.8f", from, days);
  const auto cut = Rows(Cli(base + args));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_NEAR(cut[0].start, from, 1.0 / 86400);
  EXPECT_NEAR(cut[0].end, from + days, 1.0 / 86400);
}

TEST(CliBest, APolarSiteWhereTheMoonStaysLowHasNoWindow) {
  // At 89.9 degrees north the Moon never climbs above its declination, at most about 29
  // degrees in 2027.
  const Outcome r = Cli(
      "best \"Mare Orientale\" --observer 89.9,0 --date 1.1.2027 --days 365 --moon-altitude 35");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string(Header) + "\n");
  EXPECT_NE(r.err.find("no window"), std::string::npos) << r.err;
}

TEST(CliBest, TimeZoneOffsetsInWinterAndSummer) {
  const Outcome r = Cli(std::string("best \"Mare Humboldtianum\" ") + BerlinOption +
                        " --date 1.1.2027 --days 365 --top 10000 --tz Europe/Berlin");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto rows = Rows(r);
  bool winter = false, summer = false;
  for (const Row& w : rows) {
    const std::string local = w.f[2];
    const std::string offset = local.substr(19);
    // The same instant in the system's own `date`.
    const long long unix = std::llround((w.peak - 2440587.5) * 86400);
    const std::string cmd =
        "TZ=Europe/Berlin date -d @" + std::to_string(unix) + " +%Y-%m-%dT%H:%M:%S%:z";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char text[64] = {};
    ASSERT_NE(std::fgets(text, sizeof text, pipe), nullptr);
    pclose(pipe);
    EXPECT_EQ(local + "\n", text);
    winter |= offset == "+01:00";
    summer |= offset == "+02:00";
  }
  EXPECT_TRUE(winter);
  EXPECT_TRUE(summer);
}

TEST(CliBest, WrongArgumentsNameTheOption) {
  const std::string base = std::string("best \"Mare Orientale\" ") + BerlinOption;
  const std::string at = std::string("best --at 0,0 ") + BerlinOption;
  cli_test::ExpectUsageErrors({
      {"best Nowhereland " + std::string(BerlinOption) + " --jd 2461406.5 --days 30",
       "Nowhereland"},
      {"best Mare " + std::string(BerlinOption) + " --jd 2461406.5 --days 30", "fits several"},
      {base + " --jd 2461406.5 --days 30 --tz Mars/Olympus", "Mars/Olympus"},
      {base + " --jd 2461406.5 --days 30 --tz ../etc/passwd", "--tz"},
      {base + " --jd 2461406.5 --days 0", "--days"},
      {base + " --jd 2461406.5 --days 40000", "--days"},
      {base + " --jd 2461406.5", "--days"},
      {base + " --days 30", "--jd"},
      {"best \"Mare Orientale\" --jd 2461406.5 --days 30", "--observer"},
      {"best --observer 52,13 --jd 2461406.5 --days 30", "--at"},
      {at + " --jd 2461406.5 --days 30 --sun-at-feature 30,10", "--sun-at-feature"},
      {at + " --jd 2461406.5 --days 30 --sun-at-feature 10,10", "--sun-at-feature"},
      {at + " --jd 2461406.5 --days 30 --sun-at-feature -100,10", "--sun-at-feature"},
      {at + " --jd 2461406.5 --days 30 --sun-at-feature 10", "--sun-at-feature"},
      {at + " --jd 2461406.5 --days 30 --moon-altitude 91", "--moon-altitude"},
      {at + " --jd 2461406.5 --days 30 --moon-altitude -5", "--moon-altitude"},
      {at + " --jd 2461406.5 --days 30 --max-distance 0", "--max-distance"},
      {at + " --jd 2461406.5 --days 30 --max-distance 181", "--max-distance"},
      {at + " --jd 2461406.5 --days 30 --sky dusk", "--sky"},
      {at + " --jd 2461406.5 --days 30 --top 0", "--top"},
      {at + " --jd 2461406.5 --days 30 --top 10001", "--top"},
      {"best --at 91,0 " + std::string(BerlinOption) + " --jd 2461406.5 --days 30", "--at"},
      {"best --at 0,0 --observer 95,13 --jd 2461406.5 --days 30", "--observer"},
      {at + " --date 28.3.2027 --time 2.30 --tz Europe/Berlin --days 30", "--time"},
      {at + " --jd 2461406.5 --days 30 --colour red", "--colour"},
      {at + " --jd 1e15 --days 30", "--jd"},
      {at + " --jd 3912540 --days 30", "--days"},
      {at + " --date 1.1.-2100 --days 30", "--date"},
  });
}

}  // namespace
