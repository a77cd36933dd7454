// The program's one saturating conversion: sums of 32-bit coordinates and day counts are formed
// in 64 bits and come back held to the ends of the 32-bit range instead of wrapping around.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline std::int32_t SaturateInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
