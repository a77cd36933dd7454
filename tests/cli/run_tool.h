// libration-cli run as a user runs it, from a test: a child process with no display of any
// kind, its exit code and what it wrote on standard output and standard error.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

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
