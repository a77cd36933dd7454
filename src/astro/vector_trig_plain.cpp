// The kernels of vector_trig.h for the plain path (see vector_trig_kernel.inc).
#define VECTOR_TRIG_NAMESPACE plain
#define VECTOR_TRIG_LANES 8
#define VECTOR_TRIG_FMA "astro/vector_trig_fma_plain.inc"
#include "astro/vector_trig_kernel.inc"
