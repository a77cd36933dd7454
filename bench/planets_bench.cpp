// One instant of the display and its parts: the planetary files read afresh, the Earth's
// series, the Moon, and the whole of LibrationAt; and both again from terms read once.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/delta_t.h"
#include "astro/libration.h"
#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/observer_instant.h"
#include "astro/planet_stepper.h"
#include "astro/planets.h"
#include "astro/topocentric.h"
#include "astro/vector_trig.h"

namespace {

constexpr double T0 = -0.07722108145106092;

void LibrationAtInstant(benchmark::State& state) {
  double T = T0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::LibrationAt(T));
    T += 1.0 / 36525;
  }
}
BENCHMARK(LibrationAtInstant);

void LoadEarthTerms(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::ReadEarthTerms());
  }
}
BENCHMARK(LoadEarthTerms);

// The Earth's series from the files read afresh, as the window program does at every instant.
void EarthSeries(benchmark::State& state) {
  double T = T0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::SunGeocentric(astro::ReadEarthTerms(), T));
    T += 1.0 / 36525;
  }
}
BENCHMARK(EarthSeries);

void MoonAndNutation(benchmark::State& state) {
  double T = T0;
  for (auto _ : state) {
    astro::SphericalPosition moon;
    astro::MoonPosition(T, moon);
    benchmark::DoNotOptimize(moon);
    benchmark::DoNotOptimize(astro::Nutation(T));
    T += 1.0 / 36525;
  }
}
BENCHMARK(MoonAndNutation);

// The same series from terms read once, as the table tool evaluates them, on every path of
// the vector sines this processor has.
void EarthSeriesPreloaded(benchmark::State& state) {
  const auto path = static_cast<astro::vector_trig::Path>(state.range(0));
  if (!astro::vector_trig::Supported(path)) {
    state.SkipWithError("path not supported by this processor");
    return;
  }
  state.SetLabel(astro::vector_trig::Name(path));
  const astro::PlanetTerms earth = astro::ReadEarthTerms();
  double T = T0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::PlanetHeliocentric(earth, T, path));
    T += 1.0 / 36525;
  }
}
BENCHMARK(EarthSeriesPreloaded)->DenseRange(0, 2);

void LibrationAtPreloaded(benchmark::State& state) {
  const astro::PlanetTerms earth = astro::ReadEarthTerms();
  double T = T0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::LibrationAt(T, earth));
    T += 1.0 / 36525;
  }
}
BENCHMARK(LibrationAtPreloaded);

// One row of the table as the table computes it: the display's instant with the pole at the
// row's own obliquity and the Sun on the Moon carried to TT (SunOnTheMoonNear); the same with the
// view from a place at TT added (ObserverInstantNear); and, for comparison, the row as it was
// before the Sun on the Moon and the view from a place were taken at TT: the display's instant
// with its own sub-solar point, and that with the topocentric step on the row's values. The
// Sun's terms are turned on from one daily row to the next in every case.
void TableRow(benchmark::State& state) {
  const astro::PlanetTerms earth = astro::ReadEarthTerms();
  const astro::Observer berlin{0.91664, 0.23396, 34};
  // The Sun's terms turned on from row to row, as the table does.
  astro::PlanetStepper stepper(earth, 1.0 / 36525);
  const int mode = static_cast<int>(state.range(0));
  const bool observer = mode == 1 || mode == 3, before = mode >= 2;
  state.SetLabel(std::string(observer ? "with --observer" : "geocentric") +
                 (before ? ", as before (no TT)" : ""));
  double T = T0;
  for (auto _ : state) {
    const double jd = 2451545.0 + T * 36525;
    // With a place, the Moon carried on to TT from the row's sums, as the table does.
    const double carry =
        observer && !before ? astro::JulianCenturies(astro::TerrestrialTime(jd)) - T : 0.0;
    const astro::DisplayInstant d = astro::DisplayInstantAt(T, T, stepper, before, carry);
    benchmark::DoNotOptimize(d);
    if (observer && !before) {
      const astro::ObserverInstant seen = astro::ObserverInstantNear(jd, d, berlin, false);
      benchmark::DoNotOptimize(seen);
      benchmark::DoNotOptimize(astro::SunOnTheMoonNear(seen, d));
    } else if (!before) {
      benchmark::DoNotOptimize(astro::SunOnTheMoonNear(jd, d));
    } else if (observer) {
      benchmark::DoNotOptimize(astro::TopocentricMoonAt(berlin, jd, d.Geocentric));
    }
    T += 1.0 / 36525;
  }
}
BENCHMARK(TableRow)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
