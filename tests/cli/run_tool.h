// libration-cli run as a user runs it, from a test: a child process with no display of any
// kind, its exit code and what it wrote on standard output and standard error.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "planet_fixture.h"

namespace cli_test {

struct Outcome {
  int exitCode;
  std::string out, err;
};

// A tool that hangs fails the test instead of stopping the suite.
inline Outcome Cli(const std::string& args) {
  fixture::ScratchDir logs;
  const auto out = logs.Path() / "out", err = logs.Path() / "err";
  const std::string cmd =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 '") +
      LIBRATION_CLI + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fixture::ReadAll(out),
          fixture::ReadAll(err)};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

// The comma-separated fields of a CSV line (no quoted fields).
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, ',');) fields.push_back(f);
  return fields;
}

// An ISO 8601 date and time with Z or an offset, as the tool writes them, as a Julian Day (UT):
// the days from the civil date by the proleptic Gregorian rule (Howard Hinnant's civil-days
// algorithm), counted here on their own.
inline double JdOf(const std::string& s) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  EXPECT_EQ(std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &se), 6) << s;
  double offset = 0;  // hours east
  if (s.size() >= 25 && (s[19] == '+' || s[19] == '-')) {
    int oh = 0, om = 0;
    EXPECT_EQ(std::sscanf(s.c_str() + 20, "%d:%d", &oh, &om), 2) << s;
    offset = (s[19] == '-' ? -1 : 1) * (oh + om / 60.0);
  } else {
    EXPECT_EQ(s.substr(19), "Z") << s;
  }
  const int yy = mo <= 2 ? y - 1 : y;
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const double days = era * 146097.0 + doe - 719468;
  return days + 2440587.5 + (h + mi / 60.0 + se / 3600.0 - offset) / 24;
}

// Wrong arguments: exit code 2, nothing on standard output, and one line on standard error
// that names the option.
struct UsageCase {
  std::string args;
  std::string option;
};
inline void ExpectUsageErrors(const std::vector<UsageCase>& cases) {
  for (const auto& c : cases) {
    const Outcome r = Cli(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_NE(r.err.find(c.option), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << c.args << ": " << r.err;
  }
}

}  // namespace cli_test
