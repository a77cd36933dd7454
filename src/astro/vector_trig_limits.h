// The sizes shared by vector_trig.h and its kernels (which include nothing else of ours).
#pragma once

namespace astro::vector_trig {

// The lanes of one block; every count of values is in blocks of this many.
inline constexpr int Width = 8;
// The series summed side by side, and the most series of one sum.
inline constexpr int LaneCount = 4;
inline constexpr int MaxSeries = 18;
// The largest argument the polynomial takes; a batch with a larger one (or a NaN) goes to the
// C library's sine and cosine instead.
inline constexpr double ArgumentLimit = 1e6;

}  // namespace astro::vector_trig
