/*
 * Adds up A cos(B + C tau) over a run of terms, or writes the products one by one, taking four
 * cosines at a time where the build has libmvec's cosine and the processor reports AVX2. SeriesSum
 * and SeriesProducts read the same flag, UseAvx2, so in one run both use the same cosine routine.
 * In other builds they pass straight to the scalar loops. No term or result is kept between calls.
 */
#include "astro/series_sum.h"

#include <cmath>

#if defined(LIBRATION_HAVE_MVEC) && defined(__x86_64__)
#include <immintrin.h>
// The C library's four-wide cosine (glibc's libmvec), for processors with AVX2.
// Declared for AVX2 as well, so that every compiler passes its vector argument the same way.
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_cos(__m256d);
#define LIBRATION_VECTOR_COS 1
#endif

namespace astro {

double SeriesSumScalar(const SeriesTerm* term, std::int32_t n, double tau) {
  double s = 0;
  for (std::int32_t j = 0; j < n; ++j) s += term[j].A * std::cos(term[j].B + term[j].C * tau);
  return s;
}

#ifdef LIBRATION_VECTOR_COS
namespace {

__attribute__((target("avx2"))) double SeriesSumAvx2(const SeriesTerm* term, std::int32_t n,
                                                     double tau) {
  const __m256d vtau = _mm256_set1_pd(tau);
  double s = 0;
  std::int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const SeriesTerm* t = term + j;
    // _mm256_set_pd lists its arguments from the highest lane down, so t[0] lands in lane 0 and
    // cosines[i] belongs to t[i].
    const __m256d b = _mm256_set_pd(t[3].B, t[2].B, t[1].B, t[0].B);
    const __m256d c = _mm256_set_pd(t[3].C, t[2].C, t[1].C, t[0].C);
    alignas(32) double cosines[4];
    _mm256_store_pd(cosines, _ZGVdN4v_cos(_mm256_add_pd(b, _mm256_mul_pd(c, vtau))));
    // Added one at a time, since floating-point addition depends on its order and a lane-wise sum
    // would round differently from the scalar loop.
    s += t[0].A * cosines[0];
    s += t[1].A * cosines[1];
    s += t[2].A * cosines[2];
    s += t[3].A * cosines[3];
  }
  for (; j < n; ++j) s += term[j].A * std::cos(term[j].B + term[j].C * tau);
  return s;
}

// Set during static initialisation; until then it reads false, which merely selects the scalar
// loop.
const bool UseAvx2 = __builtin_cpu_supports("avx2");

}  // namespace

double SeriesSum(const SeriesTerm* term, std::int32_t n, double tau) {
  return UseAvx2 ? SeriesSumAvx2(term, n, tau) : SeriesSumScalar(term, n, tau);
}
#else
double SeriesSum(const SeriesTerm* term, std::int32_t n, double tau) {
  return SeriesSumScalar(term, n, tau);
}
#endif

void SeriesProductsScalar(const double* a, const double* b, const double* c, std::int32_t n,
                          double tau, double* products) {
  for (std::int32_t j = 0; j < n; ++j) products[j] = a[j] * std::cos(b[j] + c[j] * tau);
}

#ifdef LIBRATION_VECTOR_COS
namespace {

__attribute__((target("avx2"))) void SeriesProductsAvx2(const double* a, const double* b,
                                                        const double* c, std::int32_t n, double tau,
                                                        double* products) {
  const __m256d vtau = _mm256_set1_pd(tau);
  std::int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m256d x =
        _mm256_add_pd(_mm256_loadu_pd(b + j), _mm256_mul_pd(_mm256_loadu_pd(c + j), vtau));
    _mm256_storeu_pd(products + j, _mm256_mul_pd(_mm256_loadu_pd(a + j), _ZGVdN4v_cos(x)));
  }
  // The remaining 0 to 3 terms, split off where SeriesSumAvx2 splits them: of 10 terms, 0 to 7
  // take the vector cosine, 8 and 9 the scalar one.
  SeriesProductsScalar(a + j, b + j, c + j, n - j, tau, products + j);
}

}  // namespace

void SeriesProducts(const double* a, const double* b, const double* c, std::int32_t n, double tau,
                    double* products) {
  if (UseAvx2)
    SeriesProductsAvx2(a, b, c, n, tau, products);
  else
    SeriesProductsScalar(a, b, c, n, tau, products);
}
#else
void SeriesProducts(const double* a, const double* b, const double* c, std::int32_t n, double tau,
                    double* products) {
  SeriesProductsScalar(a, b, c, n, tau, products);
}
#endif

}  // namespace astro
