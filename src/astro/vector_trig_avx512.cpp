// The kernels of vector_trig.h for the AVX-512 path (see vector_trig_kernel.inc).
#include <immintrin.h>
#define VECTOR_TRIG_NAMESPACE avx512
#define VECTOR_TRIG_LANES 8
#define VECTOR_TRIG_FMA "astro/vector_trig_fma_avx512.inc"
#include "astro/vector_trig_kernel.inc"
