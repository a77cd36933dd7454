// Civil date and time of day against the Julian Day: Meeus, "Astronomical Algorithms" (2nd ed.,
// 1998), chapter 7, Gregorian from 15 October 1582 on, Julian before.
//
// Time scale: the Julian Day is UT; the civil time of day is MEZ, UT + 1 h all year. The series
// of the library take T from it as dynamical time; Delta T is neglected, as the published series
// for this purpose do.
#pragma once

#include <cstdint>

namespace astro {

struct CalDate {
  std::int32_t Day = 0, Month = 0, Year = 0;  // Year counted astronomically (1 BC is 0)
};

// Given hours as a decimal number; returns them in hh.mm form (the fraction holds the minutes as
// hundredths: 1.5 h becomes 1.30). The sign is kept.
double HoursToHhMm(double hours);

// Given a Julian Day; returns T, Julian centuries of 36525 days since J2000.0 (JD 2451545.0).
double JulianCenturies(double jd);

// Given the civil date and its MEZ time of day in hh.mm form; returns the Julian Day (UT).
double JulianDay(const CalDate& date, double time);

// Given a Julian Day (UT); returns the civil date and the MEZ time of day in hh.mm form.
struct CivilTime {
  CalDate Date;
  double Time = 0;  // hh.mm, MEZ
};
CivilTime CalendarDate(double jd);

}  // namespace astro
