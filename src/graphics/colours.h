// The kernel's colour indexes and palette; the drawing itself is graphics::Screen's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/screen.h"
#include "platform/canvas.h"

namespace graphics {

using platform::DeviceColour;

// The colour indexes of the sixteen standard colours.
inline constexpr std::int32_t BlackIndex = 0, BlueIndex = 1, GreenIndex = 2, CyanIndex = 3,
                              RedIndex = 4, MagentaIndex = 5, BrownIndex = 6, LightGreyIndex = 7,
                              DarkGreyIndex = 8, LightBlueIndex = 9, LightGreenIndex = 10,
                              LightCyanIndex = 11, LightRedIndex = 12, LightMagentaIndex = 13,
                              YellowIndex = 14, WhiteIndex = 15;

struct PaletteColour {
  std::uint8_t Red, Green, Blue;  // 6-bit values 0 .. 63
};
extern const std::array<PaletteColour, 16> StandardPalette;

// The executable's file name without directory and extension; the window caption.
const std::string& ProgramTitle();

// The title rule: file name without directory, cut before the last "." of the file name.
std::string TitleFromPath(const std::string& path);

}  // namespace graphics
