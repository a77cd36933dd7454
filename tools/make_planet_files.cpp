// make-planet-files SOURCE OUTDIR
//
// Converts one VSOP87 distribution file (e.g. VSOP87D.ear) into the pair PLANETS.NDX /
// PLANETS.DAT that the program reads: nine 72-byte index records (bodies 0 to 8, each 18 series
// of a signed 16-bit First and Count) and 24-byte term records (A, B, C as IEEE doubles), all
// little-endian. The body of the source file gets its series in the order L powers 0-5, B 0-5,
// R 0-5 as one contiguous run from record 0; every other body has all counts 0.
//
// The source is parsed completely before anything is written, and both files are written to
// temporaries that replace the old pair only when both are complete.

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int BodyCount = 9;
constexpr int SeriesPerBody = 18;
constexpr long MaxInt16 = 32767;

struct Term {
  double A, B, C;
};

struct Source {
  int body = 0;
  // series[6 * c + p]: coordinate c (0 L, 1 B, 2 R), power p of the time.
  std::array<std::vector<Term>, SeriesPerBody> series;
  std::array<bool, SeriesPerBody> present{};
};

struct ParseError {
  long line;
  std::string text;
};

std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) tokens.push_back(s.substr(i, j - i));
    i = j;
  }
  return tokens;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::optional<long> ParseInt(std::string_view s) {
  s = Trim(s);
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseReal(std::string_view s) {
  s = Trim(s);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

int BodyNumber(std::string_view name) {
  static constexpr std::array<std::string_view, BodyCount> names = {
      "", "MERCURY", "VENUS", "EARTH", "MARS", "JUPITER", "SATURN", "URANUS", "NEPTUNE"};
  for (int i = 1; i < BodyCount; ++i) {
    if (names[i] == name) return i;
  }
  return 0;
}

// A block header, e.g.
//  VSOP87 VERSION D4    EARTH     VARIABLE 1 (LBR)       *T**0    559 TERMS    HELIOCENTRIC ...
struct Header {
  int version, body, coordinate, power;
  long count;
};

std::optional<Header> ParseHeader(std::string_view line, std::string& why) {
  auto t = Split(line);
  if (t.size() < 10 || t[0] != "VSOP87" || t[1] != "VERSION" || t[4] != "VARIABLE" ||
      t[9] != "TERMS") {
    why = "expected a block header \"VSOP87 VERSION ... VARIABLE n ... *T**p  n TERMS\"";
    return std::nullopt;
  }
  Header h{};
  if (t[2].size() != 2 || t[2][0] != 'D' || t[2][1] < '0' || t[2][1] > '9') {
    why = "unknown version \"" + std::string(t[2]) + "\" (only version D is accepted)";
    return std::nullopt;
  }
  h.version = t[2][1] - '0';
  h.body = BodyNumber(t[3]);
  if (h.body == 0) {
    why = "unknown body \"" + std::string(t[3]) + "\"";
    return std::nullopt;
  }
  auto variable = ParseInt(t[5]);
  if (!variable || *variable < 1 || *variable > 3) {
    why = "variable must be 1, 2 or 3";
    return std::nullopt;
  }
  h.coordinate = static_cast<int>(*variable) - 1;
  if (t[7].size() != 5 || t[7].substr(0, 4) != "*T**" || t[7][4] < '0' || t[7][4] > '5') {
    why = "power of the time must read *T**0 to *T**5";
    return std::nullopt;
  }
  h.power = t[7][4] - '0';
  auto count = ParseInt(t[8]);
  if (!count || *count < 0) {
    why = "the number of terms is not a non-negative integer";
    return std::nullopt;
  }
  h.count = *count;
  return h;
}

// A term line in the distribution's fixed columns: version, body, variable and power digits in
// columns 2-5, the term's rank in 6-10, then (after the multipliers and the sine and cosine
// amplitudes) A in columns 80-97, B in 98-111 and C in 112-131.
std::optional<Term> ParseTerm(std::string_view line, const Header& h, long rank, std::string& why) {
  if (line.size() < 131) {
    why = "term line too short (" + std::to_string(line.size()) + " characters, 131 needed)";
    return std::nullopt;
  }
  if (!Trim(line.substr(131)).empty()) {
    why = "unexpected text after column 131";
    return std::nullopt;
  }
  const char expected[4] = {static_cast<char>('0' + h.version), static_cast<char>('0' + h.body),
                            static_cast<char>('1' + h.coordinate),
                            static_cast<char>('0' + h.power)};
  if (line[0] != ' ' || line.substr(1, 4) != std::string_view(expected, 4)) {
    why = "term line does not start with \"" + std::string(expected, 4) +
          "\" (version, body, variable, power of its block)";
    return std::nullopt;
  }
  auto r = ParseInt(line.substr(5, 5));
  if (!r || *r != rank) {
    why = "term number is not " + std::to_string(rank);
    return std::nullopt;
  }
  for (int k = 0; k < 12; ++k) {
    if (!ParseInt(line.substr(10 + 3 * k, 3))) {
      why = "multiplier " + std::to_string(k + 1) + " is not an integer";
      return std::nullopt;
    }
  }
  if (!ParseReal(line.substr(46, 15)) || !ParseReal(line.substr(61, 18))) {
    why = "sine or cosine amplitude is not a number";
    return std::nullopt;
  }
  auto a = ParseReal(line.substr(79, 18));
  auto b = ParseReal(line.substr(97, 14));
  auto c = ParseReal(line.substr(111, 20));
  if (!a || !b || !c) {
    why = std::string(!a   ? "amplitude A"
                      : !b ? "phase B"
                           : "frequency C") +
          " is not a finite number";
    return std::nullopt;
  }
  return Term{*a, *b, *c};
}

Source Parse(std::istream& in) {
  Source src;
  std::string raw;
  long lineNo = 0;
  int lastSeries = -1;
  std::optional<Header> block;
  long rank = 0;
  auto fail = [&](const std::string& text) { throw ParseError{lineNo, text}; };

  while (std::getline(in, raw)) {
    ++lineNo;
    std::string_view line(raw);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (block && rank < block->count) {
      std::string why;
      auto term = ParseTerm(line, *block, rank + 1, why);
      if (!term) fail(why);
      src.series[6 * block->coordinate + block->power].push_back(*term);
      ++rank;
      continue;
    }
    if (Trim(line).empty()) continue;  // blank lines between or after blocks
    std::string why;
    auto h = ParseHeader(line, why);
    if (!h) fail(why);
    if (block && h->body != block->body) fail("a second body in the same file");
    if (block && h->version != block->version) fail("a second version in the same file");
    const int s = 6 * h->coordinate + h->power;
    if (s <= lastSeries) {
      fail("block out of order: each variable and power once, variables 1-3, powers ascending");
    }
    if (h->count > MaxInt16) fail("more than 32767 terms in one block");
    lastSeries = s;
    src.present[s] = true;
    src.body = h->body;
    block = h;
    rank = 0;
  }
  if (in.bad()) throw ParseError{lineNo, std::strerror(errno)};
  if (block && rank < block->count) {
    ++lineNo;
    fail("end of file inside a block: " + std::to_string(block->count - rank) +
         " term line(s) missing");
  }
  if (!block) fail("no VSOP87 block in the file");
  return src;
}

void PutInt16(std::vector<unsigned char>& out, long v) {
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  out.push_back(static_cast<unsigned char>(u & 0xFF));
  out.push_back(static_cast<unsigned char>(u >> 8));
}

void PutDouble(std::vector<unsigned char>& out, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (int k = 0; k < 8; ++k) out.push_back(static_cast<unsigned char>((u >> (8 * k)) & 0xFF));
}

// Builds both files in memory; returns false with a message when a record number or a count
// does not fit its 16-bit field.
bool Encode(const Source& src, std::vector<unsigned char>& ndx, std::vector<unsigned char>& dat,
            std::string& why) {
  for (int body = 0; body < BodyCount; ++body) {
    long first = 0;
    for (int s = 0; s < SeriesPerBody; ++s) {
      long count = body == src.body ? static_cast<long>(src.series[s].size()) : 0;
      long recordNo = body == src.body ? first : 0;
      if (count > MaxInt16 || recordNo > MaxInt16) {
        why = "series " + std::to_string(s) + " of body " + std::to_string(body) +
              ": record number " + std::to_string(recordNo) + " or count " + std::to_string(count) +
              " does not fit a signed 16-bit field";
        return false;
      }
      PutInt16(ndx, recordNo);
      PutInt16(ndx, count);
      first += count;
    }
  }
  for (const auto& series : src.series) {
    for (const Term& t : series) {
      PutDouble(dat, t.A);
      PutDouble(dat, t.B);
      PutDouble(dat, t.C);
    }
  }
  return true;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
               std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    why = path.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int err = ok ? 0 : errno;
  if (std::fflush(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) why = path.string() + ": " + std::strerror(err);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: make-planet-files SOURCE OUTDIR\n"
                 "  converts the VSOP87 file SOURCE into OUTDIR/PLANETS.NDX and "
                 "OUTDIR/PLANETS.DAT\n");
    return 2;
  }
  const std::string sourceName = argv[1];
  const std::filesystem::path outDir = argv[2];

  Source src;
  {
    std::ifstream in(sourceName, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "make-planet-files: %s: %s\n", sourceName.c_str(), std::strerror(errno));
      return 1;
    }
    try {
      src = Parse(in);
    } catch (const ParseError& e) {
      std::fprintf(stderr, "make-planet-files: %s:%ld: %s\n", sourceName.c_str(), e.line,
                   e.text.c_str());
      return 1;
    }
  }

  std::vector<unsigned char> ndx, dat;
  std::string why;
  if (!Encode(src, ndx, dat, why)) {
    std::fprintf(stderr, "make-planet-files: %s: %s\n", sourceName.c_str(), why.c_str());
    return 1;
  }

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "make-planet-files: %s: %s\n", outDir.c_str(), ec.message().c_str());
    return 1;
  }
  const auto ndxPath = outDir / "PLANETS.NDX";
  const auto datPath = outDir / "PLANETS.DAT";
  const auto ndxTemp = outDir / "PLANETS.NDX.new";
  const auto datTemp = outDir / "PLANETS.DAT.new";
  auto cleanUp = [&] {
    std::filesystem::remove(ndxTemp, ec);
    std::filesystem::remove(datTemp, ec);
  };
  if (!WriteFile(datTemp, dat, why) || !WriteFile(ndxTemp, ndx, why)) {
    std::fprintf(stderr, "make-planet-files: %s\n", why.c_str());
    cleanUp();
    return 1;
  }
  // The term file first: a reader that finds the new index also finds the terms it names.
  std::filesystem::rename(datTemp, datPath, ec);
  if (!ec) std::filesystem::rename(ndxTemp, ndxPath, ec);
  if (ec) {
    std::fprintf(stderr, "make-planet-files: %s: %s\n", outDir.c_str(), ec.message().c_str());
    cleanUp();
    return 1;
  }
  std::printf("make-planet-files: body %d, %zu terms -> %s, %s\n", src.body, dat.size() / 24,
              ndxPath.c_str(), datPath.c_str());
  return 0;
}
