// The one place where the fuzz target meets the GIF writer's interface: how it is given its
// colour table and its pixels. When the writer takes them as parameters, only this changes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "gif/gif_writer.h"

namespace fuzz {

using Colours = std::array<std::array<std::uint8_t, 3>, 256>;
using Pixels = std::function<std::int32_t(std::int32_t x, std::int32_t y)>;

// Writes the rectangle (left, top) to (right, bottom) of pixels, with colours, to name.
inline void WriteGif(const std::string& name, const Colours& colours, const Pixels& pixels,
                     std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  static const Pixels* current = nullptr;
  current = &pixels;
  gif::GifColourTable = colours;
  gif::GifPixelSource = [](std::int32_t x, std::int32_t y) { return (*current)(x, y); };
  gif::GifWriteRect(name, left, top, right, bottom);
  current = nullptr;
}

}  // namespace fuzz
