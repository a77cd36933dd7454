// The Moon's and the nutation's series turned on from instant to instant against the series
// evaluated afresh at every instant: on every path, for steps of a minute to a year either way
// and at the ends of the instants computed; bit for bit at the seeds, and afresh wherever an
// instant does not follow the one before or the step is too large to turn.

#include "astro/series_stepper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "astro/calendar.h"
#include "astro/moon.h"
#include "astro/moon_physical.h"
#include "astro/nutation.h"

namespace {

using namespace astro;
using vector_trig::Path;

bool Same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const SeriesStepper::Series& s, const FundamentalArguments& a,
              const NutationAngles& n, const SphericalPosition& m, const PhysicalLibrations& p) {
  return Same(s.Arguments.D, a.D) && Same(s.Arguments.M, a.M) &&
         Same(s.Arguments.MPrime, a.MPrime) && Same(s.Arguments.F, a.F) &&
         Same(s.Arguments.Omega, a.Omega) && Same(s.Arguments.E, a.E) &&
         Same(s.Nutation.Longitude, n.Longitude) && Same(s.Nutation.Obliquity, n.Obliquity) &&
         Same(s.Moon.Longitude, m.Longitude) && Same(s.Moon.Latitude, m.Latitude) &&
         Same(s.Moon.Distance, m.Distance) && Same(s.Physical.Rho, p.Rho) &&
         Same(s.Physical.Sigma, p.Sigma) && Same(s.Physical.Tau, p.Tau);
}

// A few units in the last place of the terms' sums: the Moon's longitude and latitude in
// radians (the table's last digit, 1e-6 degree, is 1.7e-8 rad), its distance in km, the
// nutation and the physical librations in radians.
constexpr double AllowedAngle = 2e-13, AllowedDistance = 5e-8, AllowedNutation = 5e-16;
constexpr double AllowedPhysical = 2e-15;

struct Case {
  double firstJd, stepDays;
  int rows;
  int seeds;  // -1: every ReseedSteps rows, -2 more often, 0: never turned; or this many
};

TEST(SeriesStepper, TurnedTermsFollowTheSeriesOnEveryPath) {
  const int every = -1;
  const Case cases[] = {
      {2451545.0, 1.0, 300, every},
      {2415020.5, 0.0731, 300, every},
      {2461410.25, 1.0 / 24, 200, every},
      {2488000.0, -0.5, 200, every},
      {2451545.0, 0.001, 200, every},
      {2305447.5, 30.0, 200, every},
      {990545.0, 1.0, 200, every},
      {3912000.0, -1.0, 200, every},
      {2451545.0, 1.0 / 1440, 130, every},
      // A year: the third differences make seeds within the span too, but not every row.
      {2451545.0, 365.25, 200, -2},
      // Steps below the rounding of the Julian Days, and beyond what is turned: every row.
      {2451545.0, 1e-5, 100, 100},
      {2451545.0, 7305.0, 100, 0},
  };
  for (const Path path : {Path::Plain, Path::Avx2, Path::Avx512}) {
    if (!vector_trig::Supported(path)) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(vector_trig::Name(path)) + " from " + std::to_string(c.firstJd) +
                   " step " + std::to_string(c.stepDays));
      SeriesStepper stepper(c.stepDays / 36525, path);
      double worst[4] = {0, 0, 0, 0};
      int seeds = 0;
      for (int i = 0; i < c.rows; ++i) {
        const double T = JulianCenturies(c.firstJd + i * c.stepDays);  // as the table's rows
        // Seeded at the same rows as the table seeds it.
        if (i % SeriesStepper::ReseedSteps == 0) stepper.SeedAtNext();
        const SeriesStepper::Series got = stepper.At(T);
        const FundamentalArguments a = MoonArguments(T);
        const NutationAngles n = Nutation(T);
        const SphericalPosition m = MoonPosition(T, a);
        const PhysicalLibrations p = PhysicalLibration(T, a);
        if (i % SeriesStepper::ReseedSteps == 0 && c.seeds != 0) {
          EXPECT_TRUE(stepper.LastSeeded()) << i;
        }
        if (stepper.LastSeeded() || c.seeds == 0) {
          seeds += stepper.LastSeeded();
          ASSERT_TRUE(SameBits(got, a, n, m, p)) << "afresh at row " << i;
        }
        // The arguments are always those of the instant.
        ASSERT_TRUE(Same(got.Arguments.MPrime, a.MPrime) && Same(got.Arguments.E, a.E));
        double dl = std::fabs(got.Moon.Longitude - m.Longitude);
        dl = std::min(dl, 2 * 3.141592653589793 - dl);
        worst[0] = std::max({worst[0], dl, std::fabs(got.Moon.Latitude - m.Latitude)});
        worst[1] = std::max(worst[1], std::fabs(got.Moon.Distance - m.Distance));
        worst[2] = std::max({worst[2], std::fabs(got.Nutation.Longitude - n.Longitude),
                             std::fabs(got.Nutation.Obliquity - n.Obliquity)});
        worst[3] = std::max({worst[3], std::fabs(got.Physical.Rho - p.Rho),
                             std::fabs(got.Physical.Sigma - p.Sigma),
                             std::fabs(got.Physical.Tau - p.Tau)});
        ASSERT_LE(worst[0], AllowedAngle) << "row " << i;
        ASSERT_LE(worst[1], AllowedDistance) << "row " << i;
        ASSERT_LE(worst[2], AllowedNutation) << "row " << i;
        ASSERT_LE(worst[3], AllowedPhysical) << "row " << i;
      }
      const int span = SeriesStepper::ReseedSteps;
      if (c.seeds == every) {
        EXPECT_EQ(seeds, (c.rows + span - 1) / span);
      } else if (c.seeds == -2) {
        EXPECT_GT(seeds, (c.rows + span - 1) / span);
        EXPECT_LT(seeds, c.rows / 2);
      } else {
        EXPECT_EQ(seeds, c.seeds);
      }
      char text[96];
      std::snprintf(text, sizeof text, "%.3g rad, %.3g km, %.3g rad, %.3g rad", worst[0], worst[1],
                    worst[2], worst[3]);
      RecordProperty(std::string("worst ") + vector_trig::Name(path) + " " +
                         std::to_string(c.firstJd) + " " + std::to_string(c.stepDays),
                     text);
    }
  }
}

TEST(SeriesStepper, TheCarriedMoonFollowsTheBatchOfItsInstant) {
  bool turned = false;
  for (const Path path : {Path::Plain, Path::Avx2, Path::Avx512}) {
    if (!vector_trig::Supported(path)) continue;
    for (const double step : {1.0, 0.0731, 30.0}) {
      for (const double carry : {69.2, -250.0}) {
        SCOPED_TRACE(std::string(vector_trig::Name(path)) + " step " + std::to_string(step) +
                     " carry " + std::to_string(carry));
        SeriesStepper stepper(step / 36525, path);
        const double dT = carry / 86400 / 36525;
        for (int i = 0; i < 150; ++i) {
          const double T = JulianCenturies(2440000.5 + i * step);
          const SeriesStepper::Series got = stepper.At(T, dT);
          const CarriedMoon expected = MoonPositionCarried(T, MoonArguments(T), dT);
          ASSERT_TRUE(got.Carried.has_value());
          const CarriedMoon& c = *got.Carried;
          EXPECT_TRUE(Same(c.Now.Longitude, got.Moon.Longitude) &&
                      Same(c.Now.Distance, got.Moon.Distance));
          if (stepper.LastSeeded()) {
            ASSERT_TRUE(Same(c.Now.Longitude, expected.Now.Longitude) &&
                        Same(c.Later.Longitude, expected.Later.Longitude) &&
                        Same(c.Later.Latitude, expected.Later.Latitude) &&
                        Same(c.Later.Distance, expected.Later.Distance))
                << "afresh at row " << i;
          } else {
            turned = true;
          }
          for (const auto& [a, b] : {std::pair{c.Now, expected.Now}, {c.Later, expected.Later}}) {
            ASSERT_NEAR(a.Longitude, b.Longitude, AllowedAngle) << "row " << i;
            ASSERT_NEAR(a.Latitude, b.Latitude, AllowedAngle) << "row " << i;
            ASSERT_NEAR(a.Distance, b.Distance, AllowedDistance) << "row " << i;
          }
        }
      }
    }
  }
  EXPECT_TRUE(turned);
}

TEST(SeriesStepper, AnInstantOffTheStepIsTakenAfresh) {
  const double step = 1.0 / 36525;
  SeriesStepper stepper(step);
  const double T0 = JulianCenturies(2460000.5);
  stepper.At(T0);
  EXPECT_TRUE(stepper.LastSeeded());
  stepper.At(T0 + step);
  EXPECT_FALSE(stepper.LastSeeded());
  // A row left out, a row again, a step back, a second off the step: each afresh, bit for bit.
  for (const double T :
       {T0 + 3 * step, T0 + 3 * step, T0 + 2 * step, T0 + 3 * step + 1.0 / 86400 / 36525}) {
    const SeriesStepper::Series got = stepper.At(T);
    EXPECT_TRUE(stepper.LastSeeded()) << T;
    const FundamentalArguments a = MoonArguments(T);
    EXPECT_TRUE(SameBits(got, a, Nutation(T), MoonPosition(T, a), PhysicalLibration(T, a))) << T;
  }
  // And turned again from there; SeedAtNext makes the next one a seed.
  stepper.At(T0 + 4 * step + 1.0 / 86400 / 36525);
  EXPECT_FALSE(stepper.LastSeeded());
  stepper.SeedAtNext();
  stepper.At(T0 + 5 * step + 1.0 / 86400 / 36525);
  EXPECT_TRUE(stepper.LastSeeded());
}

}  // namespace
