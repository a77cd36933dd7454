// Cost of the per-instant astronomy: the Moon's position, nutation, its physical ephemeris, and
// the calendar pair that every plotted instant goes through.
#include <benchmark/benchmark.h>

#include "astro/calendar.h"
#include "astro/moon.h"
#include "astro/moon_physical.h"
#include "astro/nutation.h"

namespace {

// Instants a little apart, so that no call sees exactly the arguments of the one before.
double NextT(double& T) {
  T += 1.0 / 36525 / 24;
  if (T > 0.5) T = -0.5;
  return T;
}

void BM_MoonPosition(benchmark::State& state) {
  double T = -0.1;
  astro::SphericalPosition p;
  for (auto _ : state) {
    astro::MoonPosition(NextT(T), p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_MoonPosition);

void BM_Nutation(benchmark::State& state) {
  double T = -0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::Nutation(NextT(T)));
  }
}
BENCHMARK(BM_Nutation);

void BM_MoonPositionAndNutation(benchmark::State& state) {
  double T = -0.1;
  astro::SphericalPosition p;
  for (auto _ : state) {
    const double t = NextT(T);
    astro::MoonPosition(t, p);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(astro::Nutation(t));
  }
}
BENCHMARK(BM_MoonPositionAndNutation);

// The librations, axis, phase, bright limb and the Sun's selenographic position for a Moon and
// Sun computed once: the ephemeris's own cost.
void BM_MoonPhysicalEphemeris(benchmark::State& state) {
  double T = -0.1;
  astro::SphericalPosition moon;
  astro::MoonPosition(T, moon);
  const astro::SphericalPosition sun{0.39, 0, 1.0024};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        astro::MoonPhysicalEphemeris(moon, sun, NextT(T), 0.40910, 8.0e-5, 6.0e-6));
  }
}
BENCHMARK(BM_MoonPhysicalEphemeris);

void BM_JulianDayAndCalendarDate(benchmark::State& state) {
  double jd = 2451545.0;
  for (auto _ : state) {
    jd += 0.0417;
    const astro::CivilTime civil = astro::CalendarDate(jd);
    benchmark::DoNotOptimize(astro::JulianDay(civil.Date, civil.Time));
  }
}
BENCHMARK(BM_JulianDayAndCalendarDate);

}  // namespace

BENCHMARK_MAIN();
