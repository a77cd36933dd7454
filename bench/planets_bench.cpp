// One instant of the display and its parts: the planetary files read afresh, the Earth's
// series, the Moon, and the whole of LibrationAt; and both again from terms read once.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/libration.h"
#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/planets.h"
#include "astro/series_sum.h"

namespace {

constexpr double T0 = -0.07722108145106092;

void LibrationAtInstant(benchmark::State& state) {
  double ra = 0, dec = 0;
  astro::EphemerisResult e;
  double T = T0;
  for (auto _ : state) {
    astro::LibrationAt(ra, dec, e, T);
    benchmark::DoNotOptimize(e);
    T += 1.0 / 36525;
  }
}
BENCHMARK(LibrationAtInstant);

void LoadEarthTerms(benchmark::State& state) {
  for (auto _ : state) {
    astro::OpenPlanetData(astro::PlanetDataDirectory);
    astro::LoadPlanetTerms(3);
    astro::ClosePlanetData();
  }
}
BENCHMARK(LoadEarthTerms);

void EarthSeries(benchmark::State& state) {
  astro::OpenPlanetData(astro::PlanetDataDirectory);
  astro::LoadPlanetTerms(3);
  astro::SphericalPosition p;
  double T = T0;
  for (auto _ : state) {
    astro::SunGeocentric(3, p, T);
    benchmark::DoNotOptimize(p);
    T += 1.0 / 36525;
  }
  astro::ClosePlanetData();
}
BENCHMARK(EarthSeries);

void MoonAndNutation(benchmark::State& state) {
  double T = T0;
  for (auto _ : state) {
    astro::SphericalPosition moon;
    astro::MoonPosition(T, moon);
    double dPsi, dEps;
    astro::Nutation(dPsi, dEps, T);
    benchmark::DoNotOptimize(moon);
    benchmark::DoNotOptimize(dPsi);
    T += 1.0 / 36525;
  }
}
BENCHMARK(MoonAndNutation);

// The Earth's 2425 terms of PLANETS.DAT summed as one series, with the vector cosine where the
// processor has it and with the scalar one: what the vector path is kept for.
std::vector<astro::SeriesTerm> EarthTerms() {
  std::ifstream in(std::string(astro::PlanetDataDirectory) + "PLANETS.DAT", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<astro::SeriesTerm> terms(bytes.size() / sizeof(astro::SeriesTerm));
  std::memcpy(terms.data(), bytes.data(), terms.size() * sizeof(astro::SeriesTerm));  // x86-64
  return terms;
}

template <double (*Sum)(const astro::SeriesTerm*, std::int32_t, double)>
void EarthTermsSum(benchmark::State& state) {
  const std::vector<astro::SeriesTerm> terms = EarthTerms();
  double tau = T0 / 10;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sum(terms.data(), static_cast<std::int32_t>(terms.size()), tau));
    tau += 1.0 / 365250;
  }
  state.counters["terms"] = static_cast<double>(terms.size());
}
BENCHMARK(EarthTermsSum<astro::SeriesSum>)->Name("EarthTermsSum/vector");
BENCHMARK(EarthTermsSum<astro::SeriesSumScalar>)->Name("EarthTermsSum/scalar");

// The same series from terms read once, as the table tool evaluates them.
void EarthSeriesPreloaded(benchmark::State& state) {
  const astro::PlanetTerms earth = astro::ReadEarthTerms();
  astro::SphericalPosition p;
  double T = T0;
  for (auto _ : state) {
    astro::SunGeocentric(earth, p, T);
    benchmark::DoNotOptimize(p);
    T += 1.0 / 36525;
  }
}
BENCHMARK(EarthSeriesPreloaded);

void LibrationAtPreloaded(benchmark::State& state) {
  const astro::PlanetTerms earth = astro::ReadEarthTerms();
  double ra = 0, dec = 0;
  astro::EphemerisResult e;
  double T = T0;
  for (auto _ : state) {
    astro::LibrationAt(ra, dec, e, T, earth);
    benchmark::DoNotOptimize(e);
    T += 1.0 / 36525;
  }
}
BENCHMARK(LibrationAtPreloaded);

}  // namespace

BENCHMARK_MAIN();
