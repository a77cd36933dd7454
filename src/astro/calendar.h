// Civil date and MEZ time of day against Julian Day (UT); the IAU mean obliquity.
#pragma once

#include <cstdint>

namespace astro {

struct CalDate {
  std::int32_t Day = 0, Month = 0, Year = 0;  // Year counted astronomically
};

double HoursToHhMm(double hours);
double JulianCenturies(double jd);
void MeanObliquity(double& eps, double& sinEps, double& cosEps, double T);
// time: hh.mm form, MEZ (UT + 1 h). The result is on the UT scale.
double JulianDay(const CalDate& date, double time);
void CalendarDate(CalDate& date, double& time, double jd);

}  // namespace astro
