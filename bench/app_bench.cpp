// One batch of 550 time steps (the default step of 0.05 days): 550 instants computed, both
// curves extended on an offscreen canvas, the end date written. The wait after the batch is
// left out (a negative delay returns at once).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "app/display.h"
#include "app/testing.h"
#include "graphics/colours.h"
#include "graphics/text.h"
#include "platform/canvas.h"

namespace {

void BM_Batch(benchmark::State& state) {
  auto canvas = std::make_unique<platform::Canvas>(1024, 768);
  graphics::SetDrawCanvas(canvas.get());
  graphics::SetScreenSize(1024, 768);
  graphics::InitColourTable();
  graphics::InitPalette();
  graphics::SetTextFont("Courier", 10, 0);
  app::SetCurrentInstant({1, 1, 1990}, 1.00);
  app::SetTimeStep(0.05);
  app::DrawLayout();
  for (auto _ : state) {
    app::SetStepDelay(-1);
    app::AdvanceBatch();
    benchmark::ClobberMemory();
  }
  state.counters["steps"] = app::StepsPerBatch(app::testing::TimeStep());
  graphics::SetDrawCanvas(nullptr);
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
