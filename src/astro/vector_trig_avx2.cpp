// The kernels of vector_trig.h for the AVX2 path with FMA (see vector_trig_kernel.inc).
#include <immintrin.h>
#define VECTOR_TRIG_NAMESPACE avx2
#define VECTOR_TRIG_LANES 4
#define VECTOR_TRIG_FMA "astro/vector_trig_fma_avx2.inc"
#include "astro/vector_trig_kernel.inc"
