// The surface's pixels on the instruction set of the program's vector path: the kernel of
// surface_kernel.inc, compiled for AVX-512, for AVX2 and for the plain x86-64 (or whatever the
// target is), chosen by common::BestVectorPath() unless the caller names a path. Every path gives
// the same bits: no path fuses a multiplication with an addition, and the arc tangent and arc
// sine are the kernel's own, one polynomial on every path.
#pragma once

#include <cstdint>

#include "common/vector_path.h"
#include "disc/surface_setup.h"

namespace disc::surface {

// The pixels first .. last - 1 of the picture's row whose centre lies dy pixels above the disc's
// centre, into row[first] .. row[last - 1]. A path the processor lacks falls back to the plain
// one.
void Row(const SurfaceSetup& setup, double dy, std::int32_t first, std::int32_t last,
         std::uint8_t* row, common::VectorPath path);

// The kernel's own arc tangent of y[i] / x[i] in the quadrant of (x[i], y[i]) (as atan2) and arc
// sine of z[i] (z[i] in -1 .. 1), for count values, so that tests can hold them against the C
// library's. The arc tangent's domain is the disc's: magnitudes below 1e300, x and y not both
// subnormal (both zero is fine).
void Arctangents(const double* y, const double* x, std::int32_t count, double* out,
                 common::VectorPath path);
void Arcsines(const double* z, std::int32_t count, double* out, common::VectorPath path);

}  // namespace disc::surface
