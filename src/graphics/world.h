// World windows over the pixel screen (a current point, one viewport with its world window, axes
// with ticks and labels: members of graphics::Screen), and the width-and-decimals number format.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/screen.h"

namespace graphics {

// w.d: at least w characters for d = 0 (integer, ties to even), otherwise exactly d decimals
// padded to at least w + d + 2 characters.
std::string FormatReal(double value, double format);

}  // namespace graphics
