// The search for the libration's turns over a year, and the topocentric place of one instant
// that table --observer adds to every row.

#include <benchmark/benchmark.h>

#include <vector>

#include "astro/extremes.h"
#include "astro/topocentric.h"

namespace {

constexpr double Jd2027 = 2461406.5;  // 1 January 2027, 0 h UT

void ExtremesOfAYear(benchmark::State& state) {
  std::vector<astro::LibrationExtreme> extremes;
  for (auto _ : state) {
    extremes = astro::LibrationExtremes(Jd2027, 365.25);
    benchmark::DoNotOptimize(extremes.data());
  }
  state.counters["extremes"] = static_cast<double>(extremes.size());
}
BENCHMARK(ExtremesOfAYear)->Unit(benchmark::kMillisecond);

// A century, about a million samples of the Moon.
void ExtremesOfACentury(benchmark::State& state) {
  std::vector<astro::LibrationExtreme> extremes;
  for (auto _ : state) {
    extremes = astro::LibrationExtremes(Jd2027, 36525);
    benchmark::DoNotOptimize(extremes.data());
  }
  state.counters["extremes"] = static_cast<double>(extremes.size());
}
BENCHMARK(ExtremesOfACentury)->Unit(benchmark::kMillisecond)->Iterations(3);

void TopocentricInstant(benchmark::State& state) {
  const astro::Observer berlin{0.91664, 0.23396, 34};
  double jd = Jd2027;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::TopocentricMoonAt(berlin, jd));
    jd += 0.01;
  }
}
BENCHMARK(TopocentricInstant);

}  // namespace

BENCHMARK_MAIN();
