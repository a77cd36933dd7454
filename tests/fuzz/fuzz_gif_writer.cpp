// The GIF writer on random rectangles, pixels and colour tables. The file is decoded again by
// giflib, an independent decoder, and must give the rectangle (cut to 1280 x 1024) with every
// pixel's low eight bits and the colour table as given.
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gif_adapter.h"

namespace {

[[noreturn]] void Fail(const char* what, std::int64_t a = 0, std::int64_t b = 0) {
  std::fprintf(stderr, "%s (%lld, %lld)\n", what, static_cast<long long>(a),
               static_cast<long long>(b));
  std::abort();
}

std::string FileName() {
  static const std::string name =
      (std::filesystem::temp_directory_path() / ("fuzz_gif_" + std::to_string(::getpid()) + ".gif"))
          .string();
  return name;
}

}  // namespace

// Input: bytes 0-1 left, 2-3 top (signed), 4-5 width - 1 (up to 1400, beyond the cut), 6-7
// height - 1 (up to 1100), byte 8 the mask of the pixel values (few values give long runs),
// bytes 9-10 the colour table's seed; the rest is the pixels, repeated over the rectangle.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return 0;
  const auto word = [&](std::size_t at) {
    return static_cast<std::int16_t>(data[at] | (data[at + 1] << 8));
  };
  const std::int32_t left = word(0), top = word(2);
  const std::int32_t width = 1 + (static_cast<std::uint16_t>(word(4)) % 1400);
  // Only narrow pictures pass the height of the cut, to keep each input quick.
  const std::int32_t height = 1 + static_cast<std::uint16_t>(word(6)) % (width <= 16    ? 1100
                                                                         : width <= 300 ? 64
                                                                                        : 4);
  const std::uint8_t mask = data[8];
  const std::uint16_t seed = static_cast<std::uint16_t>(data[9] | (data[10] << 8));
  const std::vector<std::uint8_t> pixels(data + 11, data + size);
  const std::int32_t right = left + width - 1, bottom = top + height - 1;

  fuzz::Colours colours;
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& entry : colours)
    for (auto& c : entry)
      c = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  // Any 32-bit value may come; only its low byte counts. Outside the rectangle nothing is read.
  const auto pixel = [&](std::int32_t x, std::int32_t y) -> std::int32_t {
    if (x < left || x > right || y < top || y > bottom)
      Fail("pixel read outside the rectangle", x, y);
    const std::int64_t i = std::int64_t{y - top} * width + (x - left);
    const std::uint8_t v = pixels.empty() ? 0 : pixels[static_cast<std::size_t>(i) % pixels.size()];
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(i) << 8) | (v & mask));
  };
  const std::string name = FileName();
  fuzz::WriteGif(name, colours, pixel, left, top, right, bottom);

  const std::int32_t w = std::min(width, 1280), h = std::min(height, 1024);
  int error = 0;
  GifFileType* file = DGifOpenFileName(name.c_str(), &error);
  if (file == nullptr) Fail("giflib cannot open the file", error);
  if (DGifSlurp(file) != GIF_OK || file->ImageCount != 1)
    Fail("giflib cannot decode the file", file->Error);
  const SavedImage& image = file->SavedImages[0];
  if (file->SWidth != w || file->SHeight != h || image.ImageDesc.Width != w ||
      image.ImageDesc.Height != h || image.ImageDesc.Left != 0 || image.ImageDesc.Top != 0)
    Fail("wrong size", image.ImageDesc.Width, image.ImageDesc.Height);
  if (file->SColorMap == nullptr || file->SColorMap->ColorCount != 256)
    Fail("no table of 256 colours");
  for (int i = 0; i < 256; ++i) {
    const GifColorType& c = file->SColorMap->Colors[i];
    if (c.Red != colours[i][0] || c.Green != colours[i][1] || c.Blue != colours[i][2])
      Fail("wrong colour", i);
  }
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint8_t got = image.RasterBits[static_cast<std::size_t>(y) * w + x];
      if (got != static_cast<std::uint8_t>(pixel(left + x, top + y) & 0xFF))
        Fail("wrong pixel", x, y);
    }
  }
  DGifCloseFile(file, &error);
  return 0;
}
