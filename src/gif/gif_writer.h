// GIF87a writer with its own LZW encoder: one image, 8 bits per pixel, a global table of 256
// colours. Pixels come through GifPixelSource, so the writer knows nothing about the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gif {

// Colour index (0 .. 255) of the pixel at (x, y); only the low 8 bits are written.
using PixelSource = std::int32_t (*)(std::int32_t x, std::int32_t y);

// Red, green, blue of each colour index.
extern std::array<std::array<std::uint8_t, 3>, 256> GifColourTable;
extern PixelSource GifPixelSource;

// Writes the rectangle from (left, top) to (right, bottom), both corners included, cut to its
// top-left 1280 x 1024 pixels. An existing file is replaced. Throws IoError when the file cannot be
// created, written or closed; a partly written file may remain.
void GifWriteRect(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom);

// Called for every code written, with its width in bits; lets tests watch the code stream.
// Null (the default) costs one test per code.
using CodeObserver = void (*)(std::int32_t code, std::int32_t width);
extern CodeObserver GifCodeObserver;

}  // namespace gif
