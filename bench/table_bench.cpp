// libration-cli table as a user runs it, whole processes with the output thrown away: the time
// of a row on one thread, and of 100,000 rows on one thread and on all the process may use.
// LIBRATION_CLI names another binary to measure (an older build, say); with
// LIBRATION_CLI_NO_JOBS set, --jobs is not passed and only the one-thread cases run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_quietly.h"

namespace {

bool WithoutJobs() {
  const char* value = std::getenv("LIBRATION_CLI_NO_JOBS");
  return value != nullptr && *value != '\0';
}

// Runs the table of `rows` rows on `jobs` threads (0: the default, all); false if it failed.
bool RunTable(std::int64_t rows, std::int64_t jobs) {
  std::vector<std::string> args = {bench::CliBinary(), "table", "--jd",    "2451545",
                                   "--step",           "0.37",  "--count", std::to_string(rows)};
  if (!WithoutJobs() && jobs > 0) {
    args.push_back("--jobs");
    args.push_back(std::to_string(jobs));
  }
  return bench::RunQuietly(args);
}

void Table(benchmark::State& state) {
  const std::int64_t rows = state.range(0);
  const std::int64_t jobs = state.range(1);
  if (WithoutJobs() && jobs != 1) {
    state.SkipWithError("the binary has no --jobs");
    return;
  }
  for (auto _ : state) {
    if (!RunTable(rows, jobs)) {
      state.SkipWithError("libration-cli failed");
      return;
    }
  }
  state.counters["us_per_row"] = benchmark::Counter(
      static_cast<double>(rows) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Arguments: rows, threads (0: as many as the process may use).
BENCHMARK(Table)
    ->ArgNames({"rows", "jobs"})
    ->Args({20000, 1})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
