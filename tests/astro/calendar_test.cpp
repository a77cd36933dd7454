#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

using namespace astro;

constexpr std::int32_t kMaxI32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinI32 = std::numeric_limits<std::int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool SameDate(const CalDate& a, const CalDate& b) {
  return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

std::string Show(const CalDate& d) {
  return std::to_string(d.Day) + "." + std::to_string(d.Month) + "." + std::to_string(d.Year);
}

// hh.mm back to decimal hours, for comparing times that may come back as 11.5999... for 12.00.
double DecimalHours(double hhmm) {
  const double h = std::trunc(hhmm);
  return h + (hhmm - h) / 0.6;
}

// CalendarDate's record into two variables, as the tests below compare them.
void CalendarDateInto(CalDate& date, double& time, double jd) {
  const CivilTime civil = CalendarDate(jd);
  date = civil.Date;
  time = civil.Time;
}

TEST(HoursToHhMm, MinutesAreTruncatedNotRounded) {
  struct Case {
    double hours, expected;
  };
  const Case cases[] = {
      {12.5, 12.30},  {-1.5, -1.30}, {0.0, 0.0}, {23.75, 23.45}, {22.99999999, 22.599999994},
      {-0.25, -0.15}, {36.0, 36.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(HoursToHhMm(c.hours), c.expected, 1e-12) << c.hours;
  EXPECT_LT(HoursToHhMm(22.99999999), 22.6);
}

TEST(JulianCenturies, Epochs) {
  EXPECT_EQ(JulianCenturies(2451545.0), 0.0);
  EXPECT_DOUBLE_EQ(JulianCenturies(2448724.5), -0.07722108145106092);
  EXPECT_DOUBLE_EQ(JulianCenturies(2451545.0 + 36525.0), 1.0);
}

struct JdCase {
  CalDate date;
  double time;  // hh.mm MEZ
  double jd;
};

TEST(JulianDay, KnownInstants) {
  const JdCase cases[] = {
      {{1, 1, 2000}, 13.00, 2451545.0},
      {{1, 1, 2000}, 0.00, 2451544.5 - 1.0 / 24},
      {{15, 10, 1582}, 1.00, 2299160.5},
      // Still 14 October in UT, but the switch goes by the MEZ date: Gregorian.
      {{15, 10, 1582}, 0.30, 2299160.5 - 0.5 / 24},
      {{4, 10, 1582}, 1.00, 2299159.5},   // the day before 15 October 1582
      {{10, 10, 1582}, 1.00, 2299165.5},  // inside the gap: read in the Julian calendar
      {{20, 10, 1582}, 1.00, 2299165.5},
      {{1, 1, 1990}, 1.00, 2447892.5},
      {{12, 4, 1992}, 1.00, 2448724.5},
      {{10, 4, 1987}, 1.00, 2446895.5},
      {{1, 1, 2000}, 13.75, 2451545.0 + 1.25 / 24},  // 75 minutes are 1.25 hours
      {{1, 3, 2000}, 1.00, 2451604.5},               // after 29 February of a Gregorian leap year
      {{1, 3, 1900}, 1.00, 2415079.5},               // 1900 has no 29 February
      {{1, 1, -4712}, 13.00, 1.0},  // one day above Meeus's 0.0: a negative product truncated
      {{1, 3, -4712}, 13.00, 60.0},
      {{31, 12, 1582}, 1.00, 2299237.5},
      {{1, 1, 1582}, 1.00, 2298883.5},  // Julian calendar, whole year before the switch
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(JulianDay(c.date, c.time), c.jd, 1e-9) << Show(c.date) << " " << c.time;
  }
}

// Out-of-range fields are read as continuing counts, not rejected.
TEST(JulianDay, FieldsOutsideTheirRangesRollOver) {
  EXPECT_EQ(JulianDay({1, 0, 2000}, 12.0), JulianDay({1, 12, 1999}, 12.0));
  EXPECT_EQ(JulianDay({1, 13, 2000}, 12.0), JulianDay({1, 1, 2001}, 12.0));
  EXPECT_NEAR(JulianDay({0, 3, 2000}, 12.0), JulianDay({29, 2, 2000}, 12.0), 1e-9);
  EXPECT_NEAR(JulianDay({400, 1, 2000}, 12.0), JulianDay({1, 1, 2000}, 12.0) + 399, 1e-9);
  EXPECT_NEAR(JulianDay({1, 1, 2000}, 48.0), JulianDay({3, 1, 2000}, 0.0), 1e-9);
  EXPECT_NEAR(JulianDay({1, 1, 2000}, -1.0), JulianDay({31, 12, 1999}, 23.0), 1e-9);
}

TEST(JulianDay, AnyThirtyTwoBitFieldsGiveAFiniteDay) {
  const std::int32_t days[] = {kMinI32, -1, 0, 1, 31, 400, kMaxI32};
  const std::int32_t months[] = {kMinI32, -1, 0, 1, 2, 3, 12, 13, kMaxI32};
  const std::int32_t years[] = {kMinI32, -4713, -4712, 0, 1582, 2000, kMaxI32};
  const double times[] = {0.0, 23.59, -5.0, 1e15, -1e15, 1e308, -1e308};
  for (auto d : days)
    for (auto m : months)
      for (auto y : years)
        for (double t : times) {
          const double jd = JulianDay({d, m, y}, t);
          EXPECT_TRUE(std::isfinite(jd)) << d << "." << m << "." << y << " " << t;
        }
  // The far end of the 32-bit years is about 2.1e9 * 365.2425 days out.
  EXPECT_NEAR(JulianDay({1, 1, kMaxI32}, 1.0), 1721059.5 + 2147483647.0 * 365.2425, 2.0);
  // A time that is not finite has no whole hours: the day is NaN.
  EXPECT_TRUE(std::isnan(JulianDay({1, 1, 2000}, kNaN)));
  EXPECT_TRUE(std::isnan(JulianDay({1, 1, 2000}, kInf)));
  EXPECT_TRUE(std::isnan(JulianDay({1, 1, 2000}, -kInf)));
}

struct CalCase {
  double jd;
  CalDate date;
  double time;
};

TEST(CalendarDate, KnownInstants) {
  const CalCase cases[] = {
      {2451545.0, {1, 1, 2000}, 13.00},
      {2451544.5, {1, 1, 2000}, 1.00},
      {2299160.5, {15, 10, 1582}, 1.00},
      {2299160.4, {4, 10, 1582}, 22.36},  // 21.6 h UT on the last Julian day
      {2299165.5, {20, 10, 1582}, 1.00},
      {2451545.0 + 11.5 / 24, {2, 1, 2000}, 0.30},  // 23.30 UT: past midnight MEZ
      {2451544.5 + 22.5 / 24, {1, 1, 2000}, 23.30},
      {2447892.5, {1, 1, 1990}, 1.00},
      {2448724.5, {12, 4, 1992}, 1.00},
      {0.0, {1, 1, -4712}, 13.00},
  };
  for (const auto& c : cases) {
    CalDate date;
    double time;
    CalendarDateInto(date, time, c.jd);
    EXPECT_TRUE(SameDate(date, c.date)) << c.jd << " gave " << Show(date);
    EXPECT_NEAR(time, c.time, 1e-7) << c.jd;
  }
}

TEST(CalendarDate, MinutesJustBelowAnHourStayBelowSixty) {
  CalDate date;
  double time;
  // A fifth of a second before 23:00 UT on 1 January 2000.
  CalendarDateInto(date, time, 2451544.5 + 23.0 / 24 - 0.2 / 86400);
  EXPECT_TRUE(SameDate(date, {1, 1, 2000})) << Show(date);
  EXPECT_GT(time, 23.5999);
  EXPECT_LT(time, 23.6);
}

TEST(CalendarDate, ExactlyTwentyFourStaysOnTheUtDate) {
  // Near JD 0 there are doubles whose UT hours come out as 23 exactly: MEZ 24.00, same date.
  CalDate date;
  double time;
  CalendarDateInto(date, time, 0.4583333333333332);
  EXPECT_EQ(time, 24.0);
  EXPECT_TRUE(SameDate(date, {1, 1, -4712})) << Show(date);
  // A hair later the time passes 24 and the date moves on.
  CalendarDateInto(date, time, 0.4583333333333334);
  EXPECT_TRUE(SameDate(date, {2, 1, -4712})) << Show(date);
  EXPECT_NEAR(time, 0.0, 1e-12);
}

TEST(CalendarDate, ExtremeJulianDaysSaturateAndNaNHasNoDate) {
  CalDate date;
  double time;
  CalendarDateInto(date, time, kNaN);
  EXPECT_TRUE(SameDate(date, {0, 0, 0}));
  EXPECT_TRUE(std::isnan(time));

  for (double jd : {kInf, 1e300, 9e15, 1e17}) {
    CalendarDateInto(date, time, jd);
    EXPECT_TRUE(SameDate(date, {31, 12, kMaxI32})) << jd << " gave " << Show(date);
    EXPECT_EQ(time, 1.0) << jd;  // no fraction of a day left at this size
  }
  // Where a double still holds half a day, that half still shows in the time.
  CalendarDateInto(date, time, 1e15);
  EXPECT_TRUE(SameDate(date, {31, 12, kMaxI32})) << Show(date);
  EXPECT_EQ(time, 13.0);
  for (double jd : {-kInf, -1e300, -1e17}) {
    CalendarDateInto(date, time, jd);
    EXPECT_TRUE(SameDate(date, {1, 1, kMinI32})) << jd << " gave " << Show(date);
    EXPECT_EQ(time, 1.0) << jd;
  }
  // The last 32-bit year still comes back; the day after it saturates.
  const double last = JulianDay({31, 12, kMaxI32}, 12.0);
  CalendarDateInto(date, time, last);
  EXPECT_TRUE(SameDate(date, {31, 12, kMaxI32})) << Show(date);
  EXPECT_NEAR(DecimalHours(time), 12.0, 0.01);
  CalendarDateInto(date, time, last + 1);
  EXPECT_TRUE(SameDate(date, {31, 12, kMaxI32})) << Show(date);
  CalendarDateInto(date, time, last + 400);
  EXPECT_TRUE(SameDate(date, {31, 12, kMaxI32})) << Show(date);
  // Below the valid range the arithmetic runs on without a defined calendar meaning.
  for (double jd : {-0.6, -1e6, -8e11, -5e12, -1e15}) {
    CalendarDateInto(date, time, jd);
    EXPECT_TRUE(std::isfinite(time)) << jd;
  }
}

// An independent calendar: Julian leap years up to 4 October 1582, then Gregorian from 15 October.
bool IsLeap(std::int32_t y, bool gregorian) {
  if (!gregorian) return y % 4 == 0;
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

void NextDay(CalDate& d) {
  if (d.Year == 1582 && d.Month == 10 && d.Day == 4) {
    d.Day = 15;
    return;
  }
  const bool gregorian = d.Year > 1582 || (d.Year == 1582 && d.Month >= 10);
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int length = lengths[d.Month - 1];
  if (d.Month == 2 && IsLeap(d.Year, gregorian)) length = 29;
  if (++d.Day > length) {
    d.Day = 1;
    if (++d.Month > 12) {
      d.Month = 1;
      ++d.Year;
    }
  }
}

TEST(CalendarRoundTrip, EveryDayFromMinus4000To4000) {
  // 1 January -4000, 0 h UT: 712 Julian years after JD 0 (1 January -4712, 12 h UT).
  CalDate day{1, 1, -4000};
  double expectedJd = 712 * 365.25 - 0.5;
  // MEZ times that the days cycle through, midnight MEZ among them.
  const double times[] = {1.00, 0.00, 0.01, 23.59, 12.00, 23.00, 0.30, 13.45, 0.5959, 24.00};
  long n = 0;
  int failures = 0;
  while (day.Year < 4000 && failures < 10) {
    const double time = times[n % std::size(times)];
    const double jd = JulianDay(day, time);
    const double wanted = expectedJd + (DecimalHours(time) - 1.0) / 24;
    if (std::fabs(jd - wanted) > 2e-9) {
      ADD_FAILURE() << Show(day) << " " << time << ": " << jd << " wanted " << wanted;
      ++failures;
    }
    CalDate back;
    double backTime;
    CalendarDateInto(back, backTime, jd);
    // The same instant, and the same day unless the time is midnight MEZ, which may also come
    // back as 24.00 (or 23.5999...) of the day before.
    const bool sameDay = SameDate(back, day);
    CalDate previous = back;
    NextDay(previous);
    const bool dayBefore = SameDate(previous, day) && DecimalHours(backTime) > 23.99;
    CalDate next = day;
    NextDay(next);
    const bool dayAfter = SameDate(back, next) && DecimalHours(backTime) < 0.01;
    const bool accepted = sameDay || (time == 0.00 && dayBefore) || (time == 24.00 && dayAfter);
    const double backJd = JulianDay(back, backTime);
    if (!accepted || std::fabs(backJd - jd) > 2e-9 || backTime < 0.0 || backTime > 24.0) {
      ADD_FAILURE() << Show(day) << " " << time << " came back as " << Show(back) << " "
                    << backTime;
      ++failures;
    }
    NextDay(day);
    expectedJd += 1.0;
    ++n;
  }
  EXPECT_EQ(day.Year, 4000);
  EXPECT_EQ(failures, 0);
}

TEST(CalendarRoundTrip, AroundTheSwitchOf1582) {
  // From 1 October to 20 October 1582 in hourly steps of Julian Day.
  const double start = JulianDay({1, 10, 1582}, 1.00);
  CalDate expected{1, 10, 1582};
  for (int day = 0; day < 10; ++day, NextDay(expected)) {
    for (int hour = 0; hour < 24; ++hour) {
      CalDate date;
      double time;
      CalendarDateInto(date, time, start + day + hour / 24.0);
      // MEZ is one hour ahead: the last UT hour of a day is 0 h MEZ of the next.
      CalDate wanted = expected;
      if (hour == 23) NextDay(wanted);
      // 23 h UT is either 24.00 of the day or 0.00 of the next; both name the instant.
      if (hour == 23 && DecimalHours(time) > 23.99) wanted = expected;
      EXPECT_TRUE(SameDate(date, wanted))
          << day << " " << hour << ": " << Show(date) << " wanted " << Show(wanted);
      EXPECT_NEAR(JulianDay(date, time), start + day + hour / 24.0, 1e-9);
    }
  }
  EXPECT_TRUE(SameDate(expected, {21, 10, 1582}));
}

}  // namespace
