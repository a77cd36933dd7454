// The truth extracts of tests/data/truth (TRUTH_DATA_DIR) as the accuracy tests read them: NASA
// SVS's weekly Moon of 2021, and the largest deviation of a quantity, printed at the end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace truth {

inline std::ifstream OpenTruth(const char* name) {
  std::ifstream in(std::string(TRUTH_DATA_DIR) + name);
  EXPECT_TRUE(in) << "cannot read " << name;
  return in;
}

struct SvsRow {
  std::string date;
  double jd;
  double phase;       // percent of the disc
  double ra, dec;     // J2000, hours and degrees
  double slon, slat;  // sub-solar point, degrees
  double elon, elat;  // sub-Earth point: the total librations, degrees
  double axisA;       // position angle from the north of J2000, degrees
};

inline std::vector<SvsRow> ReadSvs() {
  static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::ifstream in = OpenTruth("svs-moon-2021-weekly.txt");
  std::vector<SvsRow> rows;
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::istringstream s(line);
    int day, year;
    std::string month, time, ut;
    double age, diam, dist;
    SvsRow r;
    s >> day >> month >> year >> time >> ut >> r.phase >> age >> diam >> dist >> r.ra >> r.dec >>
        r.slon >> r.slat >> r.elon >> r.elat >> r.axisA;
    const auto m = std::find(months.begin(), months.end(), month);
    if (!s || m == months.end() || time != "00:00" || ut != "UT") {
      ADD_FAILURE() << "unreadable row: " << line;
      continue;
    }
    const std::chrono::year_month_day civil{std::chrono::year(year),
                                            std::chrono::month(unsigned(m - months.begin()) + 1),
                                            std::chrono::day(unsigned(day))};
    // 1 January 1970, 0 h UT, is Julian Day 2440587.5.
    r.jd = 2440587.5 + std::chrono::sys_days(civil).time_since_epoch().count();
    r.date = line.substr(0, 11);
    rows.push_back(r);
  }
  return rows;
}

// a - b in degrees, reduced to [-180, 180].
inline double DegreesApart(double a, double b) {
  return std::remainder(a - b, 360.0);
}

// Directions on the Moon as unit vectors, and the angle between two, in degrees.
using Vec = std::array<double, 3>;
inline constexpr double DegreeInRadians = std::numbers::pi / 180;
inline Vec Unit(double latDeg, double lonDeg) {
  const double lat = latDeg * DegreeInRadians, lon = lonDeg * DegreeInRadians;
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}
inline double Dot(const Vec& a, const Vec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double AngleDeg(const Vec& a, const Vec& b) {
  const Vec c = Cross(a, b);
  return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b)) / DegreeInRadians;
}

// The largest deviation of one quantity and the row where it occurred; each deviation beyond
// the limit fails the test.
struct Worst {
  Worst(std::string quantity, double largestAllowed)
      : what(std::move(quantity)), limit(largestAllowed) {}
  std::string what;
  double limit;
  double deviation = 0;
  std::string where;
  void Take(double d, const std::string& at) {
    EXPECT_LE(std::fabs(d), limit) << what << " at " << at;
    if (std::fabs(d) > deviation) {
      deviation = std::fabs(d);
      where = at;
    }
  }
  ~Worst() {
    std::printf("%-40s largest deviation %.4f (limit %.3f) at %s\n", what.c_str(), deviation, limit,
                where.c_str());
  }
};

}  // namespace truth
