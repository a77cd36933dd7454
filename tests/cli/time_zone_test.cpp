// --tz ZONE on the commands that print times: the local times against the system's own `date`,
// the first instant read in the zone, the hours the clocks skip and repeat, unknown zones.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "planet_fixture.h"
#include "run_tool.h"

namespace {

using cli_test::Cli;
using cli_test::Lines;
using cli_test::Outcome;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, ',');) fields.push_back(f);
  return fields;
}

// The output of a shell command.
std::string Shell(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
  pclose(pipe);
  return text;
}

// The instant as `date` writes it in the zone, ISO 8601 with the offset.
std::string SystemLocalTime(const std::string& zone, double jd) {
  const long long unix = std::llround((jd - 2440587.5) * 86400);
  std::string text =
      Shell("TZ='" + zone + "' date -d @" + std::to_string(unix) + " +%Y-%m-%dT%H:%M:%S%:z");
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST(CliTimeZone, LocalTimesAgreeWithTheSystemsDate) {
  // Winter and summer, before the first summer time, and after 2037, where the zone files
  // list no more transitions and the rule at their end decides.
  const struct {
    const char* zone;
    double jd;
    const char* offset;
  } cases[] = {
      {"Europe/Berlin", 2461406.75, "+01:00"},
      {"Europe/Berlin", 2461587.75, "+02:00"},
      {"Europe/Berlin", 2466336.75, "+02:00"},
      {"Europe/Berlin", 2488069.25, "+01:00"},
      {"America/New_York", 2461406.75, "-05:00"},
      {"America/New_York", 2461587.75, "-04:00"},
      {"America/New_York", 2466336.75, "-04:00"},
      {"Asia/Kolkata", 2461587.75, "+05:30"},
      {"UTC", 2461587.75, "+00:00"},
      {"Australia/Sydney", 2461406.75, "+11:00"},
  };
  for (const auto& c : cases) {
    char jd[32];
    std::snprintf(jd, sizeof jd, "%.6f", c.jd);
    const Outcome r = Cli(std::string("table --jd ") + jd + " --tz " + c.zone);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 12), "jd,datetime,");
    const auto f = Fields(lines[1]);
    EXPECT_EQ(f[1], SystemLocalTime(c.zone, c.jd)) << c.zone << " " << jd;
    EXPECT_EQ(f[1].substr(19), c.offset) << c.zone << " " << jd;
    // Only the time column changes.
    const auto plain = Fields(Lines(Cli(std::string("table --jd ") + jd).out)[1]);
    ASSERT_EQ(plain.size(), f.size());
    for (std::size_t k = 0; k < f.size(); ++k) {
      if (k != 1) {
        EXPECT_EQ(f[k], plain[k]) << k;
      }
    }
  }
}

TEST(CliTimeZone, TheFirstInstantIsReadInTheZone) {
  const struct {
    std::string args, jd, datetime;
  } cases[] = {
      {"--date 1.7.2027 --time 3.00 --tz Europe/Berlin", "2461587.541667",
       "2027-07-01T03:00:00+02:00"},
      {"--date 1.1.2027 --time 3.00 --tz Europe/Berlin", "2461406.583333",
       "2027-01-01T03:00:00+01:00"},
      {"--date 1.1.2027 --tz America/New_York", "2461406.708333", "2027-01-01T00:00:00-05:00"},
      {"--date 1.1.2027 --tz UTC", "2461406.500000", "2027-01-01T00:00:00+00:00"},
      // The hour the clocks repeat in autumn: its first pass, still in summer time.
      {"--date 31.10.2027 --time 2.30 --tz Europe/Berlin", "2461709.520833",
       "2027-10-31T02:30:00+02:00"},
      // The last instant before the clocks go forward, and the first after.
      {"--date 28.3.2027 --time 1.59 --tz Europe/Berlin", "2461492.540972",
       "2027-03-28T01:59:00+01:00"},
      {"--date 28.3.2027 --time 3.00 --tz Europe/Berlin", "2461492.541667",
       "2027-03-28T03:00:00+02:00"},
  };
  for (const auto& c : cases) {
    const Outcome r = Cli("table " + c.args);
    ASSERT_EQ(r.exitCode, 0) << c.args << ": " << r.err;
    const auto f = Fields(Lines(r.out).at(1));
    EXPECT_EQ(f[0], c.jd) << c.args;
    EXPECT_EQ(f[1], c.datetime) << c.args;
  }
}

TEST(CliTimeZone, ExtremesAndTheEnvironment) {
  const Outcome r = Cli("extremes --date 1.7.2027 --days 14 --tz Europe/Berlin");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "jd,datetime,kind,libration_l,libration_b,total,limb_angle,limb");
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const auto f = Fields(lines[k]);
    EXPECT_EQ(f[1], SystemLocalTime("Europe/Berlin", std::stod(f[0]))) << lines[k];
  }
  // feature: the same column, rows across the change to winter time.
  const Outcome f =
      Cli("feature \"Mare Orientale\" --date 30.10.2027 --time 12.00 --step 0.5 --count 4 --tz "
          "Europe/Berlin");
  ASSERT_EQ(f.exitCode, 0) << f.err;
  const auto rows = Lines(f.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].substr(0, 17), "jd,datetime,name,");
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const auto g = Fields(rows[k]);
    EXPECT_EQ(g[1], SystemLocalTime("Europe/Berlin", std::stod(g[0]))) << rows[k];
  }
  EXPECT_EQ(Fields(rows[1])[1], "2027-10-30T12:00:00+02:00");
  EXPECT_EQ(Fields(rows[4])[1], "2027-10-31T23:00:00+01:00");
  // Without --tz the process's own TZ changes nothing: MEZ as always.
  const std::string plain = Cli("table --jd 2461587.75").out;
  EXPECT_EQ(Shell("TZ=America/New_York '" LIBRATION_CLI "' table --jd 2461587.75"), plain);
  EXPECT_NE(plain.find("2027-07-01T07:00:00,"), std::string::npos) << plain;
}

TEST(CliTimeZone, UnknownZonesAndSkippedTimes) {
  cli_test::ExpectUsageErrors({
      {"table --jd 2461406.5 --tz Mars/Olympus", "Mars/Olympus"},
      {"extremes --jd 2461406.5 --days 3 --tz Europe/Berlín", "Europe/Berl"},
      {"table --jd 2461406.5 --tz /etc/passwd", "--tz"},
      {"table --jd 2461406.5 --tz ../../../etc/passwd", "--tz"},
      {"table --jd 2461406.5 --tz Europe", "Europe"},  // a directory of the database
      {"table --jd 2461406.5 --tz", "--tz"},
      {"table --jd 2461406.5 --tz ''", "--tz"},
      {"table --date 28.3.2027 --time 2.30 --tz Europe/Berlin", "--time"},
      {"table --date 27.3.2044 --time 2.15 --tz Europe/Berlin", "--time"},
  });
  // A file of the database's directory that is no zone file.
  fixture::ScratchDir dir;
  fixture::WriteBytes(dir.Path() / "Fake", "not a zone\n");
  const std::string out =
      Shell("TZDIR='" + dir.Path().string() +
            "' '" LIBRATION_CLI "' table --jd 2461406.5 --tz Fake 2>&1; echo \"exit $?\"");
  EXPECT_NE(out.find("unknown time zone \"Fake\""), std::string::npos) << out;
  EXPECT_NE(out.find("exit 2"), std::string::npos) << out;
}

}  // namespace
