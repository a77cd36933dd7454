// libration-cli events and lighting as a user runs them: the Lunar X over three years from two
// places, each occurrence checked at the published condition with the library's colongitude and
// Sun over Werner, its visible part against the Moon's and the Sun's altitudes; lighting --like
// finding its own instant and later ones; the instant forms, LIBRATION_OBSERVER, bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro/lighting_events.h"
#include "astro/observing.h"
#include "run_tool.h"

namespace {

using cli_test::Cli;
using cli_test::JdOf;
using cli_test::Lines;
using cli_test::Outcome;

constexpr double kDeg = 0.017453292519943295;
constexpr double kMinute = 1.0 / 1440;

// The fields of a CSV line, empty ones included (the tool quotes no field here).
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

struct Row {
  double peak, start, end;
  double colongitude, sunLatitude, sunElevation, moonAltitude, sunAltitude;
  std::string visibleFrom, visibleTo;
};

std::vector<Row> EventRows(const std::string& out) {
  std::vector<Row> rows;
  const auto lines = Lines(out);
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return rows;
  EXPECT_EQ(lines[0],
            "event,peak_utc,peak_local,start_local,end_local,duration_h,colongitude,sun_latitude,"
            "sun_elevation,moon_altitude,moon_azimuth,sun_altitude,visible_from,visible_to");
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const auto f = Split(lines[k]);
    EXPECT_EQ(f.size(), 14u) << lines[k];
    if (f.size() != 14) continue;
    EXPECT_EQ(JdOf(f[1]), JdOf(f[2])) << "peak_utc and peak_local: " << lines[k];
    rows.push_back({JdOf(f[1]), JdOf(f[3]), JdOf(f[4]), std::stod(f[6]), std::stod(f[7]),
                    std::stod(f[8]), std::stod(f[9]), std::stod(f[11]), f[12], f[13]});
  }
  return rows;
}

struct Place {
  const char* name;
  const char* option;
  double latitude, longitude;
  const char* zone;
};

// The Lunar X in 2027, 2028 and 2029: once a lunation, each at Chapman's condition; where a part
// is visible, the Moon and the Sun stand as asked inside it and one of them (or an end of the
// occurrence) bounds it at each edge; where none is, no minute of the occurrence is visible.
TEST(EventsCli, LunarXOverThreeYearsFromBerlinAndSydney) {
  const astro::PlanetTerms earth = astro::ReadEarthTerms(PLANET_FILES_DIR);
  const double werner[2] = {-28.0263 * kDeg, 3.2927 * kDeg};
  for (const Place& place :
       {Place{"Berlin", "52.52,13.405,34", 52.52, 13.405, "Europe/Berlin"},
        Place{"Sydney", "-33.87,151.21,58", -33.87, 151.21, "Australia/Sydney"}}) {
    const Outcome r = Cli(std::string("events --event 'lunar x' --observer ") + place.option +
                          " --date 2027-01-01 --time 00:00 --tz " + place.zone + " --days 1096");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Row> rows = EventRows(r.out);
    // 1096 days hold 37 first quarters (29.53 days apart).
    EXPECT_EQ(rows.size(), 37u) << place.name;
    const astro::Observer observer{place.latitude * kDeg, place.longitude * kDeg, 0};
    const astro::ObservingSite site(earth, observer, werner[0], werner[1]);
    std::size_t visible = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const Row& row = rows[k];
      const std::string at = std::string(place.name) + " row " + std::to_string(k + 1);
      if (k > 0) {
        EXPECT_NEAR(row.peak - rows[k - 1].peak, 29.53, 0.6) << at;
      }
      // The peak: the Sun 1.4 degrees over Werner, inside the colongitude range.
      const astro::SunOverPoint p = astro::SunOverPointAt(earth, row.peak, werner[0], werner[1]);
      EXPECT_NEAR(p.Elevation, 1.4, 0.005) << at;
      EXPECT_NEAR(row.sunElevation, p.Elevation, 0.005) << at;
      EXPECT_NEAR(row.colongitude, p.Colongitude, 0.001) << at;
      EXPECT_GE(p.Colongitude, 356.8) << at;
      EXPECT_LE(p.Colongitude, 359.2) << at;
      EXPECT_TRUE(p.Rising) << at;
      EXPECT_NEAR(row.sunLatitude, p.SunLatitude, 0.001) << at;
      // The edges: the colongitude at 356.8 and 359.2, to a minute (about 0.01 degree).
      EXPECT_NEAR(astro::SunOverPointAt(earth, row.start, 0, 0).Colongitude, 356.8, 0.02) << at;
      EXPECT_NEAR(astro::SunOverPointAt(earth, row.end, 0, 0).Colongitude, 359.2, 0.02) << at;
      EXPECT_NEAR((row.end - row.start) * 24, 4.7, 0.3) << at;

      if (row.visibleFrom.empty()) {
        EXPECT_EQ(row.visibleTo, "") << at;
        for (double jd = row.start; jd <= row.end; jd += kMinute) {
          const astro::ObservingState s = site.At(jd);
          EXPECT_FALSE(s.MoonAltitude > 10.01 && s.SunAltitude < -12.01)
              << at << ": visible at JD " << jd;
        }
        continue;
      }
      ++visible;
      const double from = JdOf(row.visibleFrom), to = JdOf(row.visibleTo);
      EXPECT_GE(from, row.start - kMinute) << at;
      EXPECT_LE(to, row.end + kMinute) << at;
      EXPECT_LT(from, to + 1e-9) << at;
      for (double jd = from + kMinute; jd < to - kMinute; jd += 10 * kMinute) {
        const astro::ObservingState s = site.At(jd);
        EXPECT_GE(s.MoonAltitude, 10) << at;
        EXPECT_LE(s.SunAltitude, -12) << at;
      }
      // Each edge is the occurrence's own or where the Moon or the Sun crosses its limit.
      for (const double edge : {from, to}) {
        const astro::ObservingState s = site.At(edge);
        const bool occurrenceEdge =
            std::fabs(edge - row.start) < kMinute || std::fabs(edge - row.end) < kMinute;
        const bool moonEdge = std::fabs(s.MoonAltitude - 10) < 0.05;
        const bool sunEdge = std::fabs(s.SunAltitude + 12) < 0.05;
        EXPECT_TRUE(occurrenceEdge || moonEdge || sunEdge)
            << at << ": edge at JD " << edge << " with the Moon " << s.MoonAltitude
            << " and the Sun " << s.SunAltitude;
      }
    }
    // No minute of the first 120 days at Chapman's condition lies outside the rows listed (a
    // brute-force scan by the minute; the library's search is scanned over half a year in its
    // own test).
    if (!rows.empty()) {
      const double scanStart = rows.front().start - 10, scanEnd = scanStart + 120;
      std::size_t next = 0, held = 0;
      for (double jd = scanStart; jd < scanEnd; jd += kMinute) {
        const astro::SunOverPoint s = astro::SunOverPointAt(earth, jd, werner[0], werner[1]);
        if (!(s.Colongitude >= 356.8 && s.Colongitude <= 359.2 && s.Rising)) continue;
        ++held;
        while (next < rows.size() && rows[next].end + kMinute < jd) ++next;
        EXPECT_TRUE(next < rows.size() && jd >= rows[next].start - kMinute)
            << place.name << ": the condition holds at JD " << jd << " outside every row";
      }
      EXPECT_GT(held, 3u * 4 * 60) << place.name;  // some four hours in each of four lunations
    }
    // Neither place sees every X, and both see some.
    EXPECT_GT(visible, 3u) << place.name;
    EXPECT_LT(visible, rows.size()) << place.name;
  }
}

TEST(EventsCli, VisibleKeepsOnlyTheVisibleAndAllEventsComeInOrderOfTime) {
  const Outcome all = Cli("events --observer 52.52,13.405 --date 2027-01-01 --days 120");
  const Outcome seen = Cli("events --observer 52.52,13.405 --date 2027-01-01 --days 120 --visible");
  ASSERT_EQ(all.exitCode, 0) << all.err;
  ASSERT_EQ(seen.exitCode, 0) << seen.err;
  const auto allLines = Lines(all.out), seenLines = Lines(seen.out);
  std::vector<std::string> expected = {allLines[0]};
  double last = 0;
  std::size_t names = 0;
  for (std::size_t k = 1; k < allLines.size(); ++k) {
    const auto f = Split(allLines[k]);
    const double peak = JdOf(f[1]);
    EXPECT_GE(peak, last) << allLines[k];
    last = peak;
    if (!f[12].empty()) expected.push_back(allLines[k]);
    if (f[0] == "Golden Handle" || f[0] == "Rupes Recta dark") ++names;
  }
  EXPECT_EQ(seenLines, expected);
  EXPECT_GE(names, 8u);  // four lunations of each
}

// lighting --like: the instant itself at distance 0, then instants a lunation or more later
// whose colongitude and Sun's latitude lie within the tolerances of its own.
TEST(LightingCli, FindsTheInstantItselfAndLaterOnesWithinTheTolerance) {
  const astro::PlanetTerms earth = astro::ReadEarthTerms(PLANET_FILES_DIR);
  // 19 April 2027, 23:00 MEZ: the Moon 26 degrees high over Berlin in a dark sky, the Sun's
  // latitude near its yearly greatest (1.51 degrees), where it changes slowly. The same
  // colongitude and latitude come back with the Moon up and the sky dark there in May 2028.
  const double like = 2461515.41666667;
  const Outcome r =
      Cli("lighting --like --jd 2461515.41666667 --observer 52.52,13.405 --jd 2461514.9 --days 400 "
          "--top 50");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_GE(lines.size(), 3u) << r.out;
  const astro::SunOverPoint target = astro::SunOverPointAt(earth, like, 0, 0);
  const auto first = Split(lines[1]);
  EXPECT_EQ(first[0], "1");
  EXPECT_NEAR(JdOf(first[1]), like, kMinute) << lines[1];
  EXPECT_NEAR(std::stod(first[3]), 0, 1e-3) << lines[1];
  std::size_t later = 0;
  double lastDistance = 0;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const auto f = Split(lines[k]);
    ASSERT_EQ(f.size(), 12u) << lines[k];
    const double jd = JdOf(f[1]);
    const double distance = std::stod(f[3]);
    EXPECT_GE(distance, lastDistance) << "ranked by closeness: " << lines[k];
    lastDistance = distance;
    const astro::SunOverPoint s = astro::SunOverPointAt(earth, jd, 0, 0);
    EXPECT_LE(std::fabs(std::remainder(s.Colongitude - target.Colongitude, 360.0)), 1.0001)
        << lines[k];
    EXPECT_LE(std::fabs(s.SunLatitude - target.SunLatitude), 0.3001) << lines[k];
    EXPECT_NEAR(std::stod(f[4]), s.Colongitude, 1e-3) << lines[k];
    EXPECT_NEAR(distance,
                std::hypot(std::remainder(s.Colongitude - target.Colongitude, 360.0) / 1.0,
                           (s.SunLatitude - target.SunLatitude) / 0.3),
                1e-4)
        << lines[k];
    EXPECT_GE(std::stod(f[8]), 10 - 1e-3) << lines[k];
    EXPECT_LE(std::stod(f[9]), -12 + 1e-3) << lines[k];
    if (jd > like + 25) ++later;
  }
  EXPECT_GE(later, 1u) << r.out;
}

TEST(InstantForms, IsoDatesTimesAndNowAreTheInstantsOfTheOlderForms) {
  const struct {
    std::string iso, old;
  } cases[] = {
      {"--date 2027-03-14", "--date 14.3.2027"},
      {"--date 2027-03-14 --time 21:30", "--date 14.3.2027 --time 21.30"},
      {"--date 2027-03-14 --time 21:30:30", "--date 14.3.2027 --time 21.305"},
      {"--date -0044-03-15 --time 12:00", "--date 15.3.-44 --time 12.00"},
      {"--date 2027-07-01 --time 23:59:59 --tz Europe/Berlin",
       "--date 1.7.2027 --time 23.5998333333333 --tz Europe/Berlin"},
  };
  for (const auto& c : cases) {
    const Outcome a = Cli("table " + c.iso + " --count 2 --step 0.5");
    const Outcome b = Cli("table " + c.old + " --count 2 --step 0.5");
    EXPECT_EQ(a.exitCode, 0) << c.iso << ": " << a.err;
    EXPECT_EQ(a.out, b.out) << c.iso;
  }
  // now: the system clock's instant, read by the test before and after the run.
  const Outcome now = Cli("table --date now --count 1");
  ASSERT_EQ(now.exitCode, 0) << now.err;
  const double jd = std::stod(Split(Lines(now.out)[1])[0]);
  const double clock = static_cast<double>(std::time(nullptr)) / 86400 + 2440587.5;
  EXPECT_NEAR(jd, clock, 2.0 / 1440);
}

TEST(ObserverFromEnvironment, IsTheDefaultOfObserverAndTheOptionWins) {
  const std::string args = " events --event 'Lunar X' --jd 2461430 --days 60";
  unsetenv("LIBRATION_OBSERVER");
  const Outcome option = Cli(args.substr(1) + " --observer -33.87,151.21");
  const Outcome fromEnv = Cli(args.substr(1));
  // The child inherits the test's environment.
  const auto withEnv = [&](const std::string& value, const std::string& more) {
    setenv("LIBRATION_OBSERVER", value.c_str(), 1);
    const Outcome r = Cli(args.substr(1) + more);
    unsetenv("LIBRATION_OBSERVER");
    return r;
  };
  EXPECT_EQ(fromEnv.exitCode, 2);  // no place at all
  EXPECT_NE(fromEnv.err.find("--observer"), std::string::npos) << fromEnv.err;
  const Outcome a = withEnv("-33.87,151.21", "");
  EXPECT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(a.out, option.out);
  const Outcome b = withEnv("52.52,13.405", " --observer -33.87,151.21");
  EXPECT_EQ(b.out, option.out);
  const Outcome c = withEnv("52.52;13.405", "");
  EXPECT_EQ(c.exitCode, 2);
  EXPECT_EQ(c.out, "");
  EXPECT_NE(c.err.find("LIBRATION_OBSERVER"), std::string::npos) << c.err;
  EXPECT_EQ(Lines(c.err).size(), 1u);
}

TEST(EventsCli, BadInputExitsTwoNamingTheOption) {
  const std::string place = " --observer 52.5,13.4";
  cli_test::ExpectUsageErrors({
      {"events" + place + " --jd 2461430 --days 30 --format xml", "--format"},
      {"table --jd 2461430 --format ics", "--format"},
      {"feature Werner --jd 2461430 --format ics", "--format"},
      {"limb --jd 2461430 --format yaml", "--format"},
      {"extremes --jd 1000000 --days 30 --format ics", "--format"},
      {"events" + place + " --date 2027-13-01 --days 30", "--date"},
      {"events" + place + " --date 2027-02-29 --days 30", "--date"},
      {"events" + place + " --date 27-02-01 --days 30", "--date"},
      {"events" + place + " --date 2027-02-01 --time 24:00 --days 30", "--time"},
      {"events" + place + " --date 2027-02-01 --time 12:60 --days 30", "--time"},
      {"events" + place + " --date 2027-02-01 --time 1:00 --days 30", "--time"},
      {"events" + place + " --date now --time 12:00 --days 30", "--time"},
      {"events" + place + " --jd 2461430 --date now --days 30", "--jd"},
      {"events" + place + " --jd 2461430", "--days"},
      {"events" + place + " --jd 2461430 --days 0", "--days"},
      {"events" + place + " --jd 2461430 --days 30 --event 'Lunar Y'", "--event"},
      {"events" + place + " --jd 2461430 --days 30 --sky dusk", "--sky"},
      {"events" + place + " --jd 2461430 --days 30 --moon-altitude 91", "--moon-altitude"},
      {"events --observer 91,0 --jd 2461430 --days 30", "--observer"},
      {"lighting" + place + " --jd 2461430 --days 30", "--like"},
      {"lighting --like" + place + " --jd 2461430 --days 30", "--like"},
      {"lighting --like --jd 2461430" + place + " --jd 2461430 --days 30 --tolerance 0",
       "--tolerance"},
      {"lighting --like --jd 2461430" + place + " --jd 2461430 --days 30 --tolerance 1,4",
       "--tolerance"},
      {"lighting --like --jd 2461430" + place + " --jd 2461430 --days 30 --top 0", "--top"},
      {"best Werner" + place + " --jd 2461430 --days 30 --format pdf", "--format"},
  });
}

}  // namespace
