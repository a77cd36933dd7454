// libration-cli: the display's computation for a series of instants, as CSV on stdout.
//
//   libration-cli table (--jd JD | --date D.M.YYYY [--time HH.MM]) [--step DAYS] [--count N]
//                       [--planet-dir DIR]

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/libration.h"
#include "common/io_error.h"

namespace {

constexpr const char* Usage =
    "usage: libration-cli table (--jd JD | --date D.M.YYYY [--time HH.MM]) [--step DAYS]\n"
    "                           [--count N] [--planet-dir DIR]\n"
    "\n"
    "Prints one CSV row per instant: the Moon's librations, position angle, phase, apparent\n"
    "right ascension and declination, and the direction of its north pole, as the libration\n"
    "display computes them.\n"
    "\n"
    "  --jd JD            first instant as a Julian Day (UT)\n"
    "  --date D.M.YYYY    first instant as a civil date (astronomical year), with\n"
    "  --time HH.MM       the time of day in MEZ (UT + 1 h), hh.mm form; default 0.00\n"
    "  --step DAYS        days from one row to the next (default 1)\n"
    "  --count N          number of rows (default 1)\n"
    "  --planet-dir DIR   directory of PLANETS.NDX and PLANETS.DAT instead of the built-in one\n"
    "  --help             this text\n"
    "\n"
    "Angles are in degrees; illuminated_fraction is a fraction of the disc.\n";

// The order here must match the order in which Table puts its values.
constexpr const char* Header =
    "jd,datetime_mez,libration_l,libration_b,optical_l,optical_b,physical_l,physical_b,"
    "position_angle,phase_angle,illuminated_fraction,bright_limb_angle,moon_ra,moon_dec,pole_x,"
    "pole_y\n";

// Thrown while the options are read and caught in main, which prints the text and returns 2.
struct UsageError {
  std::string text;
};

// jd, date and time are optional so that the final checks can tell which were given; the others
// start with their defaults.
struct Options {
  std::optional<double> jd;
  std::optional<astro::CalDate> date;
  std::optional<double> time;
  double step = 1;
  std::int64_t count = 1;
  std::string planetDir = astro::PlanetDataDirectory;
};

// Accepts a text only if the number fills it: "1.5x" and " 1.5" are refused. from_chars ignores
// the locale, so the decimal sign is a point. It also reads "inf" and "nan", which the isfinite
// test keeps out.
std::optional<double> ParseReal(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

// Refuses a number too large for Int, which from_chars reports as an error, and "3.5", where
// reading stops at the point.
template <typename Int>
std::optional<Int> ParseInt(std::string_view s) {
  Int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<astro::CalDate> ParseDate(std::string_view s) {
  const auto dot1 = s.find('.');
  // Without a first dot, dot2 takes over npos, so the one test below covers both dots.
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : s.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return std::nullopt;
  const auto day = ParseInt<std::int32_t>(s.substr(0, dot1));
  const auto month = ParseInt<std::int32_t>(s.substr(dot1 + 1, dot2 - dot1 - 1));
  // A third dot would fall into this part and make ParseInt refuse it. The year may be 0 or
  // negative, as astronomical years are.
  const auto year = ParseInt<std::int32_t>(s.substr(dot2 + 1));
  if (!day || !month || !year || *day < 1 || *day > 31 || *month < 1 || *month > 12) {
    return std::nullopt;
  }
  return astro::CalDate{*day, *month, *year};
}

// Starts at argv[2], after the command. A repeated option replaces its earlier value, and the
// rules between options are checked once all are read.
Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits --name=value at the first equals sign, so a value may hold further ones:
    // --planet-dir=a=b gives a=b.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const std::string opt(name);
    // Takes the value after the equals sign or else the next argument, moving the loop's i past
    // it. Each branch may therefore call it only once. The argument is taken as it stands, so
    // "--step -1" works.
    auto next = [&]() -> std::string_view {
      if (value) return *value;
      if (i + 1 >= argc) throw UsageError{opt + ": missing value"};
      return argv[++i];
    };
    auto bad = [&](std::string_view v, const char* expected) {
      return UsageError{opt + ": expected " + expected + ", got \"" + std::string(v) + "\""};
    };
    if (opt == "--jd") {
      const auto v = next();
      o.jd = ParseReal(v);
      if (!o.jd) throw bad(v, "a Julian Day such as 2448724.5");
    } else if (opt == "--date") {
      const auto v = next();
      o.date = ParseDate(v);
      if (!o.date) throw bad(v, "a date D.M.YYYY such as 12.4.1992");
    } else if (opt == "--time") {
      const auto v = next();
      o.time = ParseReal(v);
      if (!o.time) throw bad(v, "a time of day HH.MM such as 1.00");
    } else if (opt == "--step") {
      const auto v = next();
      const auto step = ParseReal(v);
      if (!step) throw bad(v, "a number of days");
      o.step = *step;
    } else if (opt == "--count") {
      const auto v = next();
      const auto count = ParseInt<std::int64_t>(v);
      if (!count || *count < 1) throw bad(v, "a whole number of at least 1");
      o.count = *count;
    } else if (opt == "--planet-dir") {
      const auto v = next();
      if (v.empty()) throw bad(v, "a directory");
      o.planetDir = std::string(v);
      // Ends the directory in a slash either way, so data and data/ mean the same.
      if (o.planetDir.back() != '/') o.planetDir += '/';
    } else {
      throw UsageError{opt + ": unknown option (see --help)"};
    }
  }
  if (o.jd && o.date) throw UsageError{"--jd: give either --jd or --date, not both"};
  if (o.time && !o.date) throw UsageError{"--time: needs --date"};
  if (!o.jd && !o.date) throw UsageError{"--jd: missing (or --date) for the first instant"};
  return o;
}

// Rows are collected in one large block and written out when it fills.
class Output {
 public:
  Output() { buffer_.reserve(Capacity); }
  void Append(const char* text, std::size_t size) {
    // Flushing before the block would overflow keeps each appended row whole within one flush.
    if (buffer_.size() + size > Capacity) Flush();
    buffer_.insert(buffer_.end(), text, text + size);
  }
  void Flush() {
    // A short count means that the write failed; the message is taken from errno before another
    // call can change it.
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
      throw IoError("standard output", std::strerror(errno));
    }
    buffer_.clear();
  }
  // Must be called at the end: there is no destructor that writes, so rows still in the buffer
  // would be lost. fwrite may leave data in the stream's own buffer, and a full disk can show only
  // at fflush.
  void Finish() {
    Flush();
    if (std::fflush(stdout) != 0) throw IoError("standard output", std::strerror(errno));
  }

 private:
  static constexpr std::size_t Capacity = 1 << 20;
  std::vector<char> buffer_;
};

double Degrees(double radians) {
  return static_cast<double>(radians / astro::DegToRad);
}

// The MEZ date and time of jd as YYYY-MM-DDThh:mm:ss, the seconds rounded.
int FormatDateTime(char* out, std::size_t size, double jd) {
  astro::CalDate date;
  double time = 0;
  astro::CalendarDate(date, time, jd);
  // hh.mm form: whole hours, then minutes (with their fraction) as hundredths.
  const double hours = std::trunc(time);
  // 13.305 means 13 h 30.5 min: 13 * 3600 + 0.305 * 6000 = 48630 seconds, printed as 13:30:30.
  double seconds = std::nearbyint(hours * 3600 + (time - hours) * 100 * 60);
  if (!(seconds >= 0 && seconds <= 86400)) seconds = 0;  // only for instants without a date
  auto total = static_cast<std::int32_t>(seconds);
  if (total == 86400) {
    // Rounded up to midnight: the date is the next day's.
    astro::CalDate later;
    double laterTime = 0;
    // A time that rounds to 86400 is within half a second of midnight, so one hour later is surely
    // the next day. Only the date of that instant is used. For example, 23:59:59.7 becomes
    // 00:00:00 of the following day.
    astro::CalendarDate(later, laterTime, static_cast<double>(jd + 1.0L / 24.0L));
    date = later;
    total = 0;
  }
  const long long year = date.Year;
  // The sign is printed apart because the width of 4 would count it: year -5 gives -0005. The
  // wider type of year lets any 32-bit value be negated.
  const int n = std::snprintf(out, size, "%s%04lld-%02d-%02dT%02d:%02d:%02d", year < 0 ? "-" : "",
                              year < 0 ? -year : year, static_cast<int>(date.Month),
                              static_cast<int>(date.Day), static_cast<int>(total / 3600),
                              static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
  // snprintf returns the length the full text would have had; the limit keeps the caller's pointer
  // within its buffer.
  return n < 0 ? 0 : std::min(n, static_cast<int>(size) - 1);
}

// Computes and formats one row at a time, so the count does not affect the memory used.
void Table(const Options& o) {
  double jd = o.jd ? *o.jd : astro::JulianDay(*o.date, o.time.value_or(0.0));
  Output out;
  out.Append(Header, std::strlen(Header));
  astro::EphemerisResult e;
  double ra = 0, dec = 0;
  char row[2048];  // the Julian Day has at most 309 digits, the rest is short
  for (std::int64_t k = 0; k < o.count; ++k) {
    // A running sum, not the first instant plus k steps; the two can differ in the last digits of
    // jd.
    if (k > 0) jd += o.step;
    const double T = astro::JulianCenturies(jd);
    // A failure in the middle of the series still leaves the earlier rows on standard output; main
    // then reports the error.
    try {
      astro::LibrationAt(ra, dec, e, T, o.planetDir);
    } catch (...) {
      out.Finish();  // the rows computed so far
      throw;
    }
    double eps = 0, sinEps = 0, cosEps = 0;
    // The obliquity is that of the row's own T, because the pole direction is derived from the
    // rotation built with it.
    astro::MeanObliquity(eps, sinEps, cosEps, T);
    astro::Matrix3 rotation;
    astro::RotationX(rotation, -eps);
    double x = 0, y = 0;
    astro::PoleDirection(x, y, e, ra, dec, rotation);

    // std::to_chars gives the same correctly rounded digits as printf's %.6f, much faster.
    char* p = row;
    char* const end = row + sizeof row;
    auto put = [&](double v) {
      // The limit end - 1 keeps one character free for the comma.
      p = std::to_chars(p, end - 1, v, std::chars_format::fixed, 6).ptr;
      *p++ = ',';
    };
    put(jd);
    p += FormatDateTime(p, static_cast<std::size_t>(end - p), jd);
    *p++ = ',';
    // The 14 values follow the header's columns after the time. The illuminated fraction, x and y
    // are not angles and stay unconverted.
    for (double v : {Degrees(e.LibrationL), Degrees(e.LibrationB), Degrees(e.OpticalL),
                     Degrees(e.OpticalB), Degrees(e.PhysicalL), Degrees(e.PhysicalB),
                     Degrees(e.PositionAngle), Degrees(e.PhaseAngle), e.IlluminatedFraction,
                     Degrees(e.BrightLimbAngle), Degrees(ra), Degrees(dec), x, y}) {
      put(v);
    }
    // Turns the comma after the last value into the line break.
    p[-1] = '\n';
    out.Append(row, static_cast<std::size_t>(p - row));
  }
  out.Finish();
}

}  // namespace

// Returns 0 on success, 1 for failed input or output and 2 for wrong arguments. Help is looked for
// in every argument before the command is checked, so it works without a command too.
int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
  }
  if (command != "table") {
    // The joined message is a temporary that lives until fprintf returns, so its c_str() may be
    // passed here.
    std::fprintf(stderr, "libration-cli: %s\n",
                 command.empty()
                     ? "missing command \"table\" (see --help)"
                     : ("unknown command \"" + std::string(command) + "\" (see --help)").c_str());
    return 2;
  }
  try {
    Table(ParseOptions(argc, argv));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "libration-cli: %s\n", e.text.c_str());
    return 2;
  } catch (const IoError& e) {
    std::fprintf(stderr, "libration-cli: %s\n", e.what());
    return 1;
  }
  return 0;
}
