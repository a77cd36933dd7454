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
  const gif::RowSource rows = [&](std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::uint8_t* row) {
    for (std::int32_t i = 0; i < width; ++i) row[i] = static_cast<std::uint8_t>(pixels(x + i, y));
  };
  gif::GifWriteRect(name, colours, rows, left, top, right, bottom);
}

}  // namespace fuzz
