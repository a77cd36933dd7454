// The kernels of vector_trig.h for the avx2 path (see vector_trig_kernel.inc).
#define VECTOR_TRIG_NAMESPACE avx2
#include "astro/vector_trig_kernel.inc"
