#include "cli/cli_common.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "astro/angles.h"
#include "common/io_error.h"

namespace cli {

std::optional<astro::CalDate> ParseDate(std::string_view s) {
  const auto dot1 = s.find('.');
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : s.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return std::nullopt;
  const auto day = ParseInt(s.substr(0, dot1));
  const auto month = ParseInt(s.substr(dot1 + 1, dot2 - dot1 - 1));
  const auto year = ParseInt(s.substr(dot2 + 1));
  if (!day || !month || !year || *day < 1 || *day > 31 || *month < 1 || *month > 12 ||
      *year < INT32_MIN || *year > INT32_MAX) {
    return std::nullopt;
  }
  return astro::CalDate{static_cast<std::int32_t>(*day), static_cast<std::int32_t>(*month),
                        static_cast<std::int32_t>(*year)};
}

bool ArgReader::Next() {
  if (++i_ >= argc_) return false;
  const std::string_view arg = argv_[i_];
  inlineValue_.reset();
  name_ = std::string(arg);
  if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
    name_ = std::string(arg.substr(0, eq));
    inlineValue_ = arg.substr(eq + 1);
  }
  return true;
}

std::string_view ArgReader::Value() {
  if (inlineValue_) return *inlineValue_;
  if (i_ + 1 >= argc_) throw UsageError{name_ + ": missing value"};
  return argv_[++i_];
}

UsageError ArgReader::Bad(std::string_view value, const char* expected) const {
  return UsageError{name_ + ": expected " + expected + ", got \"" + std::string(value) + "\""};
}

UsageError ArgReader::Unknown() const {
  return UsageError{name_ + ": unknown option (see --help)"};
}

bool FirstInstant::Accept(ArgReader& args) {
  const std::string& opt = args.Name();
  if (opt == "--jd") {
    const auto v = args.Value();
    jd = ParseReal(v);
    if (!jd) throw args.Bad(v, "a Julian Day such as 2448724.5");
  } else if (opt == "--date") {
    const auto v = args.Value();
    date = ParseDate(v);
    if (!date) throw args.Bad(v, "a date D.M.YYYY such as 12.4.1992");
  } else if (opt == "--time") {
    const auto v = args.Value();
    time = ParseReal(v);
    if (!time) throw args.Bad(v, "a time of day HH.MM such as 1.00");
  } else {
    return false;
  }
  return true;
}

void FirstInstant::Check() const {
  if (jd && date) throw UsageError{"--jd: give either --jd or --date, not both"};
  if (time && !date) throw UsageError{"--time: needs --date"};
  if (!jd && !date) throw UsageError{"--jd: missing (or --date) for the first instant"};
}

double FirstInstant::JulianDay() const {
  return jd ? *jd : astro::JulianDay(*date, time.value_or(0.0));
}

Output::Output() {
  buffer_.reserve(Capacity);
}

void Output::Append(const char* text, std::size_t size) {
  if (buffer_.size() + size > Capacity) Flush();
  buffer_.insert(buffer_.end(), text, text + size);
}

void Output::Flush() {
  if (!buffer_.empty() &&
      std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
    throw IoError("standard output", std::strerror(errno));
  }
  buffer_.clear();
}

void Output::Finish() {
  Flush();
  if (std::fflush(stdout) != 0) throw IoError("standard output", std::strerror(errno));
}

double Degrees(double radians) {
  return static_cast<double>(radians / astro::DegToRad);
}

int FormatDateTime(char* out, std::size_t size, double jd) {
  astro::CalDate date;
  double time = 0;
  astro::CalendarDate(date, time, jd);
  // hh.mm form: whole hours, then minutes (with their fraction) as hundredths.
  const double hours = std::trunc(time);
  double seconds = std::nearbyint(hours * 3600 + (time - hours) * 100 * 60);
  if (!(seconds >= 0 && seconds <= 86400)) seconds = 0;  // only for instants without a date
  auto total = static_cast<std::int32_t>(seconds);
  if (total == 86400) {
    // Rounded up to midnight: the date is the next day's.
    astro::CalDate later;
    double laterTime = 0;
    astro::CalendarDate(later, laterTime, static_cast<double>(jd + 1.0L / 24.0L));
    date = later;
    total = 0;
  }
  const long long year = date.Year;
  const int n = std::snprintf(out, size, "%s%04lld-%02d-%02dT%02d:%02d:%02d", year < 0 ? "-" : "",
                              year < 0 ? -year : year, static_cast<int>(date.Month),
                              static_cast<int>(date.Day), static_cast<int>(total / 3600),
                              static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
  return n < 0 ? 0 : std::min(n, static_cast<int>(size) - 1);
}

char* PutFixed6(char* p, char* end, double v) {
  // std::to_chars gives the same correctly rounded digits as printf's %.6f, much faster.
  p = std::to_chars(p, end - 1, v, std::chars_format::fixed, 6).ptr;
  *p++ = ',';
  return p;
}

}  // namespace cli
