// The surface's kernel (surface_kernel.inc) for the AVX2 path.
#define SURFACE_NAMESPACE avx2
#define SURFACE_LANES 4
#include "disc/surface_kernel.inc"
