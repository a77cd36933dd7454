// libration-cli run as a user runs it: its CSV rows, its date and time column, its errors and
// exit codes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "planet_fixture.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out, err;
};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Outcome Cli(const std::string& args) {
  fixture::ScratchDir logs;
  const auto out = logs.Path() / "out", err = logs.Path() / "err";
  // A tool that hangs fails the test instead of stopping the suite.
  const std::string cmd = std::string("timeout 60 '") + LIBRATION_CLI + "' " + args + " >'" +
                          out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, ',');) fields.push_back(f);
  return fields;
}

const char* const Header =
    "jd,datetime_mez,libration_l,libration_b,optical_l,optical_b,physical_l,physical_b,"
    "position_angle,phase_angle,illuminated_fraction,bright_limb_angle,moon_ra,moon_dec,pole_x,"
    "pole_y";

std::string Jd(double jd) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", jd);
  return text;
}

}  // namespace

TEST(CliTable, TwelfthOfApril1992) {
  const Outcome r = Cli("table --jd 2448724.5");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Header);
  const auto f = Fields(lines[1]);
  ASSERT_EQ(f.size(), 16u);
  EXPECT_EQ(f[0], "2448724.500000");
  EXPECT_EQ(f[1], "1992-04-12T01:00:00");
  // The Moon's own ephemeris at this instant, to the digits it is known to.
  EXPECT_EQ(f[2], "-1.231205");  // libration in longitude
  EXPECT_EQ(f[3], "4.199804");   // in latitude
  EXPECT_EQ(f[4], "-1.205789");
  EXPECT_EQ(f[5], "4.194032");
  EXPECT_EQ(f[6], "-0.025416");
  EXPECT_EQ(f[7], "0.005773");
  EXPECT_EQ(f[8], "15.084133");  // position angle
  // Phase and bright limb from the Sun of the planetary files (near 22.3 degrees).
  EXPECT_NEAR(std::stod(f[9]), 69.08, 0.02);
  EXPECT_NEAR(std::stod(f[10]), 0.6786, 0.0003);
  EXPECT_NEAR(std::stod(f[11]), 285.04, 0.02);
  EXPECT_NEAR(std::stod(f[12]), 134.68847, 5e-6);
  EXPECT_NEAR(std::stod(f[13]), 13.76836, 5e-6);
  EXPECT_NEAR(std::stod(f[14]), -1.4013, 5e-5);
  EXPECT_NEAR(std::stod(f[15]), 0.1811, 5e-5);
}

TEST(CliTable, DateAndTimeGiveTheSameInstantAsTheJulianDay) {
  const Outcome byJd = Cli("table --jd 2448724.5 --step 0.5 --count 3");
  const Outcome byDate = Cli("table --date 12.4.1992 --time 1.00 --step 0.5 --count 3");
  ASSERT_EQ(byJd.exitCode, 0) << byJd.err;
  EXPECT_EQ(byDate.out, byJd.out);
  const auto lines = Lines(byJd.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Fields(lines[2])[0], "2448725.000000");
  EXPECT_EQ(Fields(lines[2])[1], "1992-04-12T13:00:00");
  EXPECT_EQ(Fields(lines[3])[1], "1992-04-13T01:00:00");
  // Without --time the day starts at 0.00 MEZ.
  const Outcome midnight = Cli("table --date 1.1.2000");
  EXPECT_EQ(Fields(Lines(midnight.out)[1])[1], "2000-01-01T00:00:00");
  EXPECT_EQ(Fields(Lines(midnight.out)[1])[0], "2451544.458333");
}

TEST(CliTable, SecondsAreRoundedAndCarryIntoMinutesHoursDaysAndYears) {
  const double midnightMez2000 = 2451544.5 - 1.0 / 24;  // 1 January 2000, 0.00 MEZ
  const double second = 1.0 / 86400;
  const struct {
    double jd;
    const char* expected;
  } cases[] = {
      {midnightMez2000 - 0.3 * second, "2000-01-01T00:00:00"},
      {midnightMez2000 - 0.7 * second, "1999-12-31T23:59:59"},
      {midnightMez2000 + 1 - 0.3 * second, "2000-01-02T00:00:00"},
      {midnightMez2000 + 11.0 / 24 - 0.4 * second, "2000-01-01T11:00:00"},
      {midnightMez2000 + 11.5 / 24 + 29.6 * second, "2000-01-01T11:30:30"},
      {0.0, "-4712-01-01T13:00:00"},
      {1721422.5 - 1.0 / 24, "0000-12-31T00:00:00"},  // the day before 1 January of year 1
  };
  for (const auto& c : cases) {
    const Outcome r = Cli("table --jd " + Jd(c.jd));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Fields(Lines(r.out)[1])[1], c.expected) << Jd(c.jd);
  }
}

TEST(CliTable, AnotherPlanetaryDirectory) {
  fixture::ScratchDir dir;
  for (const char* name : {"PLANETS.NDX", "PLANETS.DAT"}) {
    std::filesystem::copy_file(std::string(PLANET_FILES_DIR) + name, dir.Path() / name);
  }
  const Outcome builtIn = Cli("table --jd 2448724.5 --count 2");
  const Outcome copied =
      Cli("table --jd 2448724.5 --count 2 --planet-dir '" + dir.Path().string() + "'");
  ASSERT_EQ(copied.exitCode, 0) << copied.err;
  EXPECT_EQ(copied.out, builtIn.out);

  // An Earth without terms: the Moon's columns stay, the phase changes.
  fixture::WritePair(dir, fixture::EmptyIndex(), {});
  const Outcome empty = Cli("table --jd 2448724.5 --planet-dir='" + dir.Prefix() + "'");
  ASSERT_EQ(empty.exitCode, 0) << empty.err;
  const auto a = Fields(Lines(builtIn.out)[1]), b = Fields(Lines(empty.out)[1]);
  EXPECT_EQ(a[2], b[2]);
  EXPECT_EQ(a[8], b[8]);
  EXPECT_NE(a[9], b[9]);
}

TEST(CliTable, RuntimeFailuresExitWithOne) {
  fixture::ScratchDir dir;  // no planetary files
  Outcome r = Cli("table --jd 2448724.5 --planet-dir '" + dir.Path().string() + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "libration-cli: " + dir.Prefix() + "PLANETS.NDX: No such file or directory\n");
  EXPECT_EQ(Lines(r.out).size(), 1u) << "at most the header";

  // A named pipe without a writer is refused at once instead of waiting in its open.
  ASSERT_EQ(::mkfifo((dir.Path() / "PLANETS.NDX").c_str(), 0600), 0);
  fixture::WriteBytes(dir.Path() / "PLANETS.DAT", {});
  r = Cli("table --jd 2448724.5 --planet-dir '" + dir.Path().string() + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "libration-cli: " + dir.Prefix() + "PLANETS.NDX: is not a regular file\n");
  EXPECT_EQ(Lines(r.out).size(), 1u) << "at most the header";
  std::filesystem::remove(dir.Path() / "PLANETS.NDX");

  auto index = fixture::EmptyIndex();
  std::array<int, 18> counts{};
  counts[0] = 2638;
  fixture::SetRun(index, 3, 0, counts);
  fixture::WritePair(dir, index, std::vector<fixture::Term>(2638, {1e-6, 0, 0}));
  r = Cli("table --jd 2448724.5 --planet-dir '" + dir.Path().string() + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("!!! ERROR !!! Too many planetary terms !\n"), std::string::npos);
  EXPECT_NE(r.err.find("too many planetary terms"), std::string::npos) << r.err;
}

TEST(CliTable, WrongOrMissingValuesExitWithTwoNamingTheOption) {
  const struct {
    const char* args;
    const char* option;
  } cases[] = {
      {"", "table"},
      {"tabel --jd 1", "tabel"},
      {"table", "--jd"},
      {"table --jd", "--jd"},
      {"table --jd 2448724.5x", "--jd"},
      {"table --jd ' 2448724.5'", "--jd"},
      {"table --jd inf", "--jd"},
      {"table --jd nan", "--jd"},
      {"table --jd 1e999", "--jd"},
      {"table --jd 1 --date 1.1.2000", "--jd"},
      {"table --date 1.13.2000", "--date"},
      {"table --date 1.1", "--date"},
      {"table --date 1.1.2000.5", "--date"},
      {"table --date 1.1.2000 --time 1,00", "--time"},
      {"table --jd 1 --time 1.00", "--time"},
      {"table --jd 1 --step", "--step"},
      {"table --jd 1 --step 1d", "--step"},
      {"table --jd 1 --count 0", "--count"},
      {"table --jd 1 --count -3", "--count"},
      {"table --jd 1 --count 2.5", "--count"},
      {"table --jd 1 --count 99999999999999999999", "--count"},
      {"table --jd 1 --planet-dir ''", "--planet-dir"},
      // Julian Days beyond the largest double on the way.
      {"table --jd 1.7e308 --step 1e307 --count 2", "--step"},
      {"table --jd 2448724.5 --step -1e308 --count 3", "--step"},
      {"table --jd 2448724.5 --step 1e300 --count 99999999999", "--step"},
      {"table --jd 1 --frequency 3", "--frequency"},
  };
  for (const auto& c : cases) {
    const Outcome r = Cli(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_NE(r.err.find(c.option), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << c.args << ": " << r.err;
  }
}

TEST(CliTable, Help) {
  for (const char* args : {"--help", "table --help"}) {
    const Outcome r = Cli(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: libration-cli table"), std::string::npos);
    EXPECT_NE(r.out.find("--planet-dir"), std::string::npos);
  }
}
