// One batch of 550 time steps (the default step of 0.05 days): 550 instants computed, both
// curves extended on an offscreen canvas, the end date written. The wait after the batch is
// left out (a negative delay returns at once).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "app/display.h"
#include "app/run.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "platform/canvas.h"

namespace {

void BM_Batch(benchmark::State& state) {
  graphics::Screen screen(1024, 768);
  screen.InitColourTable();
  screen.InitPalette();
  screen.SetTextFont("Courier", 10, 0);
  app::Run run;
  run.CurrentDate = {1, 1, 1990};
  run.CurrentTime = 1.00;
  run.TimeStep = 0.05;
  app::DrawLayout(run, screen);
  for (auto _ : state) {
    run.StepDelay = -1;
    app::AdvanceBatch(run, screen);
    benchmark::ClobberMemory();
  }
  state.counters["steps"] = app::StepsPerBatch(run.TimeStep);
}
BENCHMARK(BM_Batch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
