#include "astro/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "astro/angles.h"
#include "common/saturate.h"

namespace astro {

namespace {

// Truncation toward zero into 64 bits. A value outside the 64-bit range saturates and a NaN
// gives 0, so that no input reaches an undefined conversion; within the range the value is the
// plain truncation.
std::int64_t Trunc(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
  if (x < -0x1p63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

// The UT date of jd and its time of day turned into MEZ, which may pass 24.
CivilTime UtDateAndMezTime(double jd) {
  CivilTime c;
  CalDate& date = c.Date;
  // Beyond 2^53 a double carries no fraction of a day, and the day counts below would overflow
  // further out; such days lie far beyond any 32-bit year and are saturated below anyway.
  constexpr double Limit = 0x1p53;
  const double J = std::clamp(jd + 0.5, -Limit, Limit);
  const std::int64_t Z = Trunc(J);
  const double F = J - static_cast<double>(Z);

  std::int64_t A = Z;
  if (Z > 2299160) {
    const std::int64_t alpha = Trunc((static_cast<double>(Z) - 1867216.25) / 36524.25);
    A = Z + 1 + alpha - alpha / 4;  // integer division truncates toward zero, as Trunc(alpha / 4)
  }
  const std::int64_t B = A + 1524;
  const std::int64_t C = Trunc((static_cast<double>(B) - 122.1) / 365.25);
  const std::int64_t D = Trunc(365.25 * static_cast<double>(C));
  const std::int64_t E = Trunc(static_cast<double>(B - D) / 30.6001);
  const double dayF = static_cast<double>(B - D - Trunc(30.6001 * static_cast<double>(E))) + F;

  const std::int64_t year = E <= 13 ? C - 4716 : C - 4715;
  if (year > std::numeric_limits<std::int32_t>::max()) {
    date = {31, 12, std::numeric_limits<std::int32_t>::max()};
  } else if (year < std::numeric_limits<std::int32_t>::min()) {
    date = {1, 1, std::numeric_limits<std::int32_t>::min()};
  } else {
    date.Day = SaturateInt32(Trunc(dayF));
    date.Month = SaturateInt32(E <= 13 ? E - 1 : E - 13);
    date.Year = static_cast<std::int32_t>(year);
  }
  c.Time = HoursToHhMm((dayF - std::trunc(dayF)) * 24.0) + 1.0;
  return c;
}

}  // namespace

double HoursToHhMm(double hours) {
  const double s = hours >= 0.0 ? 1.0 : -1.0;
  const double a = std::fabs(hours);
  // The whole hours as a real: the same value as the integer truncation, and defined for any a.
  const double whole = std::trunc(a);
  return s * (whole + (a - whole) * 0.6);
}

double JulianCenturies(double jd) {
  return (jd - 2451545.0) / 36525.0;
}

// Every integer here is formed in double or 64-bit arithmetic: for any 32-bit day, month and
// year the intermediate values stay far inside both ranges, and a huge or non-finite time only
// ever meets floating-point operations.
double JulianDay(const CalDate& date, double time) {
  const double h = std::trunc(time);
  const double hours = h + (time - h) / 0.6;
  const double D = hours / 24.0 + date.Day;
  const double key = date.Year * 10000.0 + date.Month * 100.0 + D;
  double Y = date.Year + 4712.0;
  double M = date.Month + 1.0;
  if (!(M > 3.0)) {
    Y = Y - 1.0;
    M = M + 12.0;
  }
  double B = -63.5;
  if (key >= 15821015.0) {
    const std::int64_t A = Trunc((Y + 88.0) / 100.0);
    B = static_cast<double>(A / 4) - 25.5 - static_cast<double>(A);
  }
  const std::int64_t days = Trunc(365.25 * Y) + Trunc(30.6001 * M);
  const double J = static_cast<double>(static_cast<long double>(days) + D + B);
  return static_cast<double>(J - 1.0L / 24.0L);
}

// A NaN has no date: the record becomes 0.0.0 and the time NaN. A Julian Day whose year does
// not fit into 32 bits (infinities included) gives the last representable day,
// 31.12.2147483647, or the first, 1.1.-2147483648, with the time of day that its fraction gives.
CivilTime CalendarDate(double jd) {
  CivilTime c;
  if (std::isnan(jd)) {
    c.Date = {0, 0, 0};
    c.Time = jd;
    return c;
  }
  c = UtDateAndMezTime(jd);
  if (c.Time > 24.0) {
    // Past midnight MEZ: the date is that of the instant one hour later. That instant is at
    // most a little past 1 h UT, so this is needed once only.
    c = UtDateAndMezTime(static_cast<double>(jd + 1.0L / 24.0L));
    c.Time = c.Time - 1.0;
  }
  return c;
}

}  // namespace astro
