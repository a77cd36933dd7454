// The surface's kernel (surface_kernel.inc) for the plain path, which any x86-64 runs.
#define SURFACE_NAMESPACE plain
#define SURFACE_LANES 2
#include "disc/surface_kernel.inc"
