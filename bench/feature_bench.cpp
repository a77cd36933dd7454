// A year of hourly rows for one named feature (8,760), and one limb list: in the process (the
// ephemeris from terms read once, then the feature's geometry) and as libration-cli feature and
// limb run as whole processes with their output thrown away (LIBRATION_CLI names another
// binary to measure, as for table_bench).

#include <benchmark/benchmark.h>

#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "astro/calendar.h"
#include "astro/features.h"
#include "astro/libration.h"
#include "run_quietly.h"

namespace {

constexpr double Hour = 1.0 / 24;
constexpr int HoursOfAYear = 8760;

void FeatureYearInProcess(benchmark::State& state) {
  const astro::PlanetTerms earth = astro::ReadEarthTerms(PLANET_FILES_DIR);
  const double lat = -19.8655 * std::numbers::pi / 180, lon = -94.6703 * std::numbers::pi / 180;
  for (auto _ : state) {
    double jd = 2459580.5;
    for (int k = 0; k < HoursOfAYear; ++k, jd += Hour) {
      const astro::EphemerisResult e = astro::LibrationAt(astro::JulianCenturies(jd), earth).Ephemeris;
      benchmark::DoNotOptimize(astro::FeatureGeometryAt(lat, lon, e));
    }
  }
}
BENCHMARK(FeatureYearInProcess)->Unit(benchmark::kMillisecond);

// The geometry alone, for one feature at one instant.
void FeatureGeometryOnly(benchmark::State& state) {
  astro::EphemerisResult e;
  e.LibrationL = -0.12;
  e.LibrationB = 0.05;
  e.PositionAngle = 0.3;
  e.SubsolarL = 1.1;
  e.SubsolarB = 0.02;
  double lon = -1.65;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::FeatureGeometryAt(-0.35, lon, e));
    lon += 1e-9;
  }
}
BENCHMARK(FeatureGeometryOnly);

void ReadTheGazetteer(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(astro::ReadGazetteer(astro::GazetteerPath));
}
BENCHMARK(ReadTheGazetteer)->Unit(benchmark::kMillisecond);

// libration-cli (bench::CliBinary) with these arguments, standard output to /dev/null; false
// if it failed.
bool Run(std::vector<std::string> args) {
  args.insert(args.begin(), bench::CliBinary());
  return bench::RunQuietly(std::move(args));
}

// Argument: threads (0: as many as the process may use).
void FeatureYearCommand(benchmark::State& state) {
  std::vector<std::string> args = {"feature", "Mare Orientale",       "--jd",    "2459580.5",
                                   "--step",  "0.041666666666666667", "--count", "8760"};
  if (state.range(0) > 0) {
    args.push_back("--jobs");
    args.push_back(std::to_string(state.range(0)));
  }
  for (auto _ : state) {
    if (!Run(args)) {
      state.SkipWithError("libration-cli feature failed");
      return;
    }
  }
}
BENCHMARK(FeatureYearCommand)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void LimbCommand(benchmark::State& state) {
  for (auto _ : state) {
    if (!Run({"limb", "--jd", "2459327.5"})) {
      state.SkipWithError("libration-cli limb failed");
      return;
    }
  }
}
BENCHMARK(LimbCommand)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
