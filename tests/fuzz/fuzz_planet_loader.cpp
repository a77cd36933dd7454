// The planetary reader and series on mutated PLANETS.NDX / PLANETS.DAT pairs. What must hold is
// stated here once more, record by record as the reader is described: each term is read one at
// a time, the body refused when a 2638th is due; a read fails with an IoError naming the file at
// fault, or succeeds and the series then sum to what a plain reading of the bytes gives.
//
// Input: byte 0 the body (-1 to 9) and whether it is read twice; bytes 1-2
// T in thousandths of a century; byte 3 how many times the term bytes repeat (so that short
// inputs can fill the buffer); bytes 4-5 the length of the index; then the index, then the terms.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/planets.h"
#include "common/io_error.h"

namespace {

constexpr int Capacity = 2637;

std::string Directory() {
  static const std::string dir = [] {
    const auto path = std::filesystem::temp_directory_path() /
                      ("fuzz_planet_loader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string() + "/";
  }();
  return dir;
}

void Write(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Little-endian fields read byte by byte, independently of the loader's own decoding.
std::int16_t Int16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}
double Real(const std::vector<unsigned char>& b, std::size_t at) {
  std::uint64_t u = 0;
  for (int k = 0; k < 8; ++k) u |= std::uint64_t{b[at + k]} << (8 * k);
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

struct Term {
  double A, B, C;
};
struct Range {
  int First, Count;
};

// The model of one read.
struct Model {
  std::vector<Term> buffer;
  Range ranges[18]{};
  // The file an expected failure names, empty on success.
  std::string failing;

  void Load(int body, const std::vector<unsigned char>& ndx, const std::vector<unsigned char>& dat,
            const std::string& dir) {
    const std::string ndxName = dir + "PLANETS.NDX", datName = dir + "PLANETS.DAT";
    if (body >= 9) return;
    if (body < 0 || ndx.size() < static_cast<std::size_t>(body + 1) * 72) {
      failing = ndxName;
      return;
    }
    for (int s = 0; s < 18; ++s) {
      ranges[s].First = Int16(ndx, static_cast<std::size_t>(body) * 72 + 4 * s);
      ranges[s].Count = Int16(ndx, static_cast<std::size_t>(body) * 72 + 4 * s + 2);
    }
    // The run must be contiguous in index order, or the index is refused as damaged.
    const int start = ranges[0].First;
    int expected = start;
    for (const Range& r : ranges) {
      if (r.Count <= 0) continue;
      if (r.First != expected) {
        failing = ndxName;
        return;
      }
      expected += r.Count;
    }
    if (start < 0) {
      failing = datName;
      return;
    }
    const int shift = static_cast<int>(buffer.size()) - start;
    std::size_t record = static_cast<std::size_t>(start);
    for (Range& r : ranges) {
      for (int j = 0; j < r.Count; ++j) {
        if (buffer.size() >= Capacity || (record + 1) * 24 > dat.size()) {
          failing = datName;
          return;
        }
        buffer.push_back(
            {Real(dat, record * 24), Real(dat, record * 24 + 8), Real(dat, record * 24 + 16)});
        ++record;
      }
      r.First = static_cast<std::int16_t>(r.First + shift);
    }
  }
};

bool Near(double got, double expected, double tolerance) {
  return std::fabs(got - expected) <= tolerance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const int body = (data[0] & 0x7F) % 11 - 1;
  const bool twice = (data[0] & 0x80) != 0;
  const double T = static_cast<std::int16_t>(data[1] | (data[2] << 8)) / 1000.0;
  const int repeat = 1 + data[3];
  std::size_t ndxSize = data[4] | (data[5] << 8);
  const std::uint8_t* rest = data + 6;
  const std::size_t restSize = size - 6;
  if (ndxSize > restSize) ndxSize = restSize;
  const std::vector<unsigned char> ndx(rest, rest + ndxSize);
  std::vector<unsigned char> dat;
  for (int k = 0; k < repeat; ++k) dat.insert(dat.end(), rest + ndxSize, rest + restSize);

  const std::string dir = Directory();
  Write(dir + "PLANETS.NDX", ndx);
  Write(dir + "PLANETS.DAT", dat);

  Model model;
  std::optional<IoError> failure;
  astro::PlanetTerms terms;
  for (int load = 0; load < (twice ? 2 : 1); ++load) {
    // Every read starts afresh and must end the same way.
    model = Model{};
    model.Load(body, ndx, dat, dir);
    failure.reset();
    try {
      terms = astro::ReadPlanetTerms(dir, body);
    } catch (const IoError& e) {
      failure = e;
    }
    if (failure.has_value() != !model.failing.empty()) {
      std::fprintf(stderr, "read %d of body %d: %s, expected %s\n", load, body,
                   failure ? failure->what() : "success",
                   model.failing.empty() ? "success" : model.failing.c_str());
      std::abort();
    }
  }
  if (failure) {
    if (failure->FileName != model.failing || failure->SystemText.empty()) {
      std::fprintf(stderr, "failure names %s (%s), expected %s\n", failure->FileName.c_str(),
                   failure->SystemText.c_str(), model.failing.c_str());
      std::abort();
    }
    return 0;
  }
  const astro::SphericalPosition got = astro::SunGeocentric(terms, T);
  if (body < 0 || body >= 9) return 0;

  // The plain sum, term by term, and how large its parts are, for the tolerance: the cosines
  // may come from another routine than std::cos, a few units in the last place apart.
  // (1e-12 of 1e-3 |x| is about four units in the last place of an argument x.)
  const double tau = T / 10;
  double sums[3], scales[3];
  for (int c = 0; c < 3; ++c) {
    double sum = 0, scale = 0, f = 1;
    for (int p = 0; p < 6; ++p) {
      const Range& r = model.ranges[6 * c + p];
      double s = 0, size = 0;
      for (int j = 0; j < r.Count; ++j) {
        const Term& t = model.buffer.at(static_cast<std::size_t>(r.First + j));
        s += t.A * std::cos(t.B + t.C * tau);
        // The vector paths form the argument with one rounding fewer: a few units in the
        // last place of the argument apart, on top of those of the cosine.
        size += std::fabs(t.A) * (1 + 1e-3 * (std::fabs(t.B) + std::fabs(t.C * tau)));
      }
      sum += s * f;
      scale += size * std::fabs(f);
      f *= tau;
    }
    sums[c] = sum;
    scales[c] = scale;
  }
  for (int c = 0; c < 3; ++c)
    if (!std::isfinite(sums[c]) || !std::isfinite(scales[c]) || scales[c] > 1e200) return 0;
  const double latitude = -sums[1], distance = sums[2];
  if (!Near(got.Latitude, latitude, 1e-12 * scales[1] + 1e-300) ||
      !Near(got.Distance, distance, 1e-12 * scales[2] + 1e-300)) {
    std::fprintf(stderr, "latitude %.17g / %.17g, distance %.17g / %.17g\n", got.Latitude, latitude,
                 got.Distance, distance);
    std::abort();
  }
  // The longitude modulo a turn, where the reduction keeps enough digits to compare.
  if (scales[0] < 1e6) {
    const double longitude = static_cast<double>(sums[0] + astro::Pi);
    const double apart = std::remainder(got.Longitude - longitude, 2 * M_PI);
    if (!(got.Longitude >= 0 && got.Longitude <= 2 * M_PI) ||
        std::fabs(apart) > 1e-12 * scales[0] + 1e-9) {
      std::fprintf(stderr, "longitude %.17g, expected %.17g modulo a turn\n", got.Longitude,
                   longitude);
      std::abort();
    }
  }
  return 0;
}
