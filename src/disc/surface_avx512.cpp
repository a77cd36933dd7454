// The surface's kernel (surface_kernel.inc) for the AVX-512 path.
#define SURFACE_NAMESPACE avx512
#define SURFACE_LANES 8
#include "disc/surface_kernel.inc"
