// The sizes shared by vector_trig.h and its kernels (which include nothing else of ours with
// inline functions).
#pragma once

#include "astro/series_count.h"

namespace astro::vector_trig {

// The lanes of one block; every count of values is in blocks of this many.
inline constexpr int Width = 8;
// The series summed side by side; one sum takes at most a body's SeriesPerBody series.
inline constexpr int LaneCount = 4;
// The largest argument the polynomial takes; a batch with a larger one (or a NaN) goes to the
// C library's sine and cosine instead.
inline constexpr double ArgumentLimit = 1e6;

// The most rows that SeriesStepRows turns on in one pass.
inline constexpr int MaxStepRows = 4;

}  // namespace astro::vector_trig
