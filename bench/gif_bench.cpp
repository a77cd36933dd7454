// Speed of the screen capture: the whole path with pixel lookups, and the encoder alone.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gif/gif_writer.h"
#include "graphics/colours.h"
#include "graphics/gif_capture.h"
#include "platform/canvas.h"

namespace {

constexpr int Width = 1280;
constexpr int Height = 1024;

std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// A screen like the program's: white, two framed panels, curves in blue and light red.
void DrawTypicalScreen(graphics::Screen& screen) {
  platform::Canvas& canvas = screen.Canvas();
  canvas.SetBrushStyle(platform::BrushStyle::Solid);
  canvas.SetBrushColour(screen.ColourTable()[15]);
  canvas.FillRect(0, 0, Width, Height);
  canvas.SetPenWidth(1);
  canvas.SetPenColour(screen.ColourTable()[0]);
  for (int panel = 0; panel < 2; ++panel) {
    const int left = 40 + panel * 620;
    canvas.Line(left, 100, left + 580, 100);
    canvas.Line(left + 580, 100, left + 580, 900);
    canvas.Line(left + 580, 900, left, 900);
    canvas.Line(left, 900, left, 100);
  }
  for (int i = 0; i < 4000; ++i) {
    const int panel = i & 1;
    canvas.SetPenColour(screen.ColourTable()[panel == 0 ? 1 : 12]);
    const int x = 60 + panel * 620 + static_cast<int>(Mix(static_cast<std::uint32_t>(i)) % 540);
    const int y = 120 + static_cast<int>(Mix(static_cast<std::uint32_t>(i) + 99991u) % 760);
    canvas.Line(x, y, x + 3, y + 2);
  }
}

void DrawRandomScreen(graphics::Screen& screen) {
  platform::Canvas& canvas = screen.Canvas();
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const auto index = Mix(static_cast<std::uint32_t>(y * Width + x)) & 15u;
      canvas.SetPixel(x, y, screen.ColourTable()[index]);
    }
  }
}

std::unique_ptr<graphics::Screen> MakeScreen(bool random) {
  auto screen = std::make_unique<graphics::Screen>(Width, Height);
  screen->InitPalette();
  if (random) {
    DrawRandomScreen(*screen);
  } else {
    DrawTypicalScreen(*screen);
  }
  return screen;
}

// The whole capture of the screen's top-left width x height pixels (1024 x 768 is the screen
// the program is usually run on).
void BM_CaptureScreen(benchmark::State& state) {
  const auto screen = MakeScreen(state.range(0) != 0);
  const auto right = static_cast<std::int32_t>(state.range(1)) - 1;
  const auto bottom = static_cast<std::int32_t>(state.range(2)) - 1;
  const std::string file = TempFile("gif_bench_capture.gif");
  for (auto _ : state) {
    graphics::SaveScreenGif(*screen, file, 0, 0, right, bottom);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_CaptureScreen)
    ->ArgNames({"random", "width", "height"})
    ->Args({0, 1024, 768})
    ->Args({0, 1280, 1024})
    ->Args({1, 1280, 1024})
    ->Unit(benchmark::kMillisecond);

// The lookups alone, pixel by pixel and a scan line at a time, to tell their share of the capture.
void BM_PixelColourIndexOfScreen(benchmark::State& state) {
  const auto screen = MakeScreen(state.range(0) != 0);
  for (auto _ : state) {
    std::int32_t sum = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) sum += screen->PixelColourIndex(x, y);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PixelColourIndexOfScreen)
    ->ArgName("random")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_PixelColourIndexesOfScreen(benchmark::State& state) {
  const auto screen = MakeScreen(state.range(0) != 0);
  std::vector<std::uint8_t> row(Width);
  for (auto _ : state) {
    std::int32_t sum = 0;
    for (int y = 0; y < Height; ++y) {
      screen->PixelColourIndexes(0, y, Width, row.data());
      sum += row[static_cast<std::size_t>(y % Width)];
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PixelColourIndexesOfScreen)
    ->ArgName("random")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_EncoderAlone(benchmark::State& state) {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(Width) * Height, 15);
  if (state.range(0) != 0) {
    for (std::size_t i = 0; i < picture.size(); ++i) {
      picture[i] = static_cast<std::uint8_t>(Mix(static_cast<std::uint32_t>(i)) & 15u);
    }
  }
  const gif::RowSource rows = [&picture](std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::uint8_t* row) {
    const std::uint8_t* from = picture.data() + static_cast<std::size_t>(y) * Width + x;
    std::copy(from, from + width, row);
  };
  const gif::ColourTable colours{};
  const std::string file = TempFile("gif_bench_encoder.gif");
  for (auto _ : state) {
    gif::GifWriteRect(file, colours, rows, 0, 0, Width - 1, Height - 1);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_EncoderAlone)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
