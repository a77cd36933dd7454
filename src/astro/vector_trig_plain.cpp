// The kernels of vector_trig.h for the plain path (see vector_trig_kernel.inc).
#define VECTOR_TRIG_NAMESPACE plain
#include "astro/vector_trig_kernel.inc"
