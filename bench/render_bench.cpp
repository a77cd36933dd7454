// libration-cli render at 1024 x 768: the layout and 14 batches of 550 steps (about a year from
// 1 January 1990) written as the s key's GIF, and the same year as an animation of 14 frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/render.h"
#include "gif/gif_writer.h"
#include "graphics/colours.h"
#include "graphics/gif_capture.h"
#include "platform/canvas.h"
#include "platform/system.h"

namespace {

constexpr int Width = 1024, Height = 768, Batches = 14;
const astro::CalDate Start{1, 1, 1990};

std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void BM_RenderPicture(benchmark::State& state) {
  const std::string file = TempFile("render_bench_picture.gif");
  for (auto _ : state) {
    graphics::Screen screen(Width, Height);
    app::RenderRun(screen, Start, 1.00, 0.05, Batches, [&](std::int32_t batch) {
      if (batch == Batches)
        gif::GifWritePicture(file, graphics::GifColours(screen), graphics::ScreenPixels(screen), 0,
                             0, Width, Height);
    });
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_RenderPicture)->Unit(benchmark::kMillisecond);

// The s key's capture of the screen a year's run leaves, the program's typical picture.
void BM_CaptureOfTheYearsScreen(benchmark::State& state) {
  const std::string file = TempFile("render_bench_capture.gif");
  graphics::Screen screen(Width, Height);
  app::RenderRun(screen, Start, 1.00, 0.05, Batches, [&](std::int32_t batch) {
    if (batch < Batches) return;
    for (auto _ : state) graphics::SaveScreenGif(screen, file, 0, 0, Width - 1, Height - 1);
  });
  std::filesystem::remove(file);
}
BENCHMARK(BM_CaptureOfTheYearsScreen)->Unit(benchmark::kMillisecond);

void BM_RenderAnimation(benchmark::State& state) {
  const std::string file = TempFile("render_bench_animation.gif");
  for (auto _ : state) {
    graphics::Screen screen(Width, Height);
    app::RenderAnimation(file, screen, Start, 1.00, 0.05, Batches, 1, 10);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_RenderAnimation)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::OffscreenApplication application;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
