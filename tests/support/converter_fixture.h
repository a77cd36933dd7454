// make-planet-files run from a test as the build runs it, a separate process with its standard
// error kept, and VSOP87's source as lines to damage and write back. MAKE_PLANET_FILES and
// VSOP87_SOURCE name the converter and the source.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "planet_fixture.h"

namespace converter_fixture {

struct Outcome {
  int exitCode;
  std::string err;
};

inline Outcome Convert(const std::string& source, const std::filesystem::path& outDir) {
  fixture::ScratchDir logs;
  const std::string cmd = std::string("'") + MAKE_PLANET_FILES + "' '" + source + "' '" +
                          outDir.string() + "' >/dev/null 2>'" + (logs.Path() / "err").string() +
                          "'";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fixture::ReadAll(logs.Path() / "err")};
}

inline std::vector<std::string> SourceLines() {
  std::ifstream in(VSOP87_SOURCE);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& line : lines) out << line << '\n';
}

}  // namespace converter_fixture
