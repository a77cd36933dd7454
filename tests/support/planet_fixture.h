// Small PLANETS.NDX / PLANETS.DAT pairs written byte by byte for the loader's tests, and a
// scratch directory that removes itself.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fixture {

struct Range {
  std::int16_t first = 0, count = 0;
};
using IndexRecord = std::array<Range, 18>;  // entry 6 * c + p
struct Term {
  double a = 0, b = 0, c = 0;
};

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "planets-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // With the trailing separator, as the loader expects a directory prefix.
  std::string Prefix() const { return path_.string() + "/"; }
  std::filesystem::path Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void PutLe(std::string& out, std::uint64_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string IndexBytes(const std::vector<IndexRecord>& records) {
  std::string out;
  for (const auto& record : records) {
    for (const Range& r : record) {
      PutLe(out, static_cast<std::uint16_t>(r.first), 2);
      PutLe(out, static_cast<std::uint16_t>(r.count), 2);
    }
  }
  return out;
}

inline std::string TermBytes(const std::vector<Term>& terms) {
  std::string out;
  for (const Term& t : terms) {
    PutLe(out, std::bit_cast<std::uint64_t>(t.a), 8);
    PutLe(out, std::bit_cast<std::uint64_t>(t.b), 8);
    PutLe(out, std::bit_cast<std::uint64_t>(t.c), 8);
  }
  return out;
}

// Nine index records, all empty, to be filled in by the test.
inline std::vector<IndexRecord> EmptyIndex() {
  return std::vector<IndexRecord>(9);
}

// Gives `body` the series counts `counts` (entry 6 c + p) as one run from record `start`, the
// layout the converter writes.
inline void SetRun(std::vector<IndexRecord>& index, int body, int start,
                   const std::array<int, 18>& counts) {
  int next = start;
  for (int s = 0; s < 18; ++s) {
    index[body][s] = {static_cast<std::int16_t>(next), static_cast<std::int16_t>(counts[s])};
    next += counts[s] > 0 ? counts[s] : 0;
  }
}

inline void WritePair(const ScratchDir& dir, const std::vector<IndexRecord>& index,
                      const std::vector<Term>& terms) {
  WriteBytes(dir.Path() / "PLANETS.NDX", IndexBytes(index));
  WriteBytes(dir.Path() / "PLANETS.DAT", TermBytes(terms));
}

// The whole content of a file; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace fixture
