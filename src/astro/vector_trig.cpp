/*
 * Sends batches of sines, series sums and angle turns to the kernel built for the instruction set
 * that the caller's path names. Each dispatcher tests for AVX-512, then AVX2, and ends at the
 * plain kernel; questions about the paths themselves go to the common module. Only QuarterSines
 * learns from its kernel whether the batch was in range and redoes it with the C library if not;
 * for series sums the caller has to pick SeriesSumsLibm itself. The running cosines and sines of
 * the stepping kernels live in the caller's arrays, so they must come back untouched for the next
 * call.
 */
#include "astro/vector_trig.h"

#include <cmath>

namespace astro::vector_trig {

// One list of signatures serves every namespace, so the kernels stay interchangeable; a changed
// parameter must also change in the kernels' definitions and in the dispatchers below. The x86
// namespaces exist only under the same condition that guards their calls.
#define VECTOR_TRIG_DECLARE(ns)                                                                \
  namespace ns {                                                                               \
  bool QuarterSines(const double* x, const double* quarter, std::int32_t blocks, double* out); \
  void SeriesSums(const double* a, const double* b, const double* c, const std::uint8_t* ends, \
                  std::int32_t blocks, const std::int8_t (*lanes)[SeriesPerBody], double tau,      \
                  double* sums);                                                               \
  void SeriesStepRows(const double* a, const double* c, const double* stepCos,                 \
                      const double* stepSin, double* cosines, double* sines,                   \
                      const std::uint8_t* ends, std::int32_t blocks,                           \
                      const std::int8_t (*lanes)[SeriesPerBody], std::int32_t rows,            \
                      double* sums, double* rates);                                            \
  void TurnAngles(double* cosines, double* sines, double* stepCos, double* stepSin,            \
                  const double* turnCos, const double* turnSin, const double* multiples,       \
                  std::int32_t count, const double* offsets, std::int32_t blocks,              \
                  double* outCos, double* outSin);                                             \
  }
VECTOR_TRIG_DECLARE(plain)
#ifdef LIBRATION_VECTOR_TRIG_X86
VECTOR_TRIG_DECLARE(avx2)
VECTOR_TRIG_DECLARE(avx512)
#endif
#undef VECTOR_TRIG_DECLARE

Path Narrowed(const char* wanted, Path widest) {
  return common::NarrowedVectorPath(wanted, widest);
}

Path Best() {
  return common::BestVectorPath();
}

bool Supported(Path path) {
  return common::VectorPathSupported(path);
}

const char* Name(Path path) {
  return common::VectorPathName(path);
}

// A path the processor lacks falls back to the plain one rather than faulting.
void QuarterSines(const double* x, const double* quarter, std::int32_t blocks, Path path,
                  double* out) {
  bool inRange;
#ifdef LIBRATION_VECTOR_TRIG_X86
  // An unsupported Avx512 request goes straight to the plain kernel, not to AVX2, because the
  // second test compares the path itself.
  if (path == Path::Avx512 && Supported(path))
    inRange = avx512::QuarterSines(x, quarter, blocks, out);
  else if (path == Path::Avx2 && Supported(path))
    inRange = avx2::QuarterSines(x, quarter, blocks, out);
  else
    inRange = plain::QuarterSines(x, quarter, blocks, out);
#else
  (void)path;
  inRange = plain::QuarterSines(x, quarter, blocks, out);
#endif
  if (inRange) return;
  // Replaces the whole batch, values already written included, and reads x and quarter again,
  // which is why neither may overlap out.
  for (std::int32_t i = 0; i < blocks * Width; ++i)
    out[i] = quarter[i] != 0 ? std::cos(x[i]) : std::sin(x[i]);
}

void SeriesSums(const double* a, const double* b, const double* c, const std::uint8_t* ends,
                std::int32_t blocks, const std::int8_t (*lanes)[SeriesPerBody], double tau, Path path,
                double* sums) {
#ifdef LIBRATION_VECTOR_TRIG_X86
  if (path == Path::Avx512 && Supported(path))
    return avx512::SeriesSums(a, b, c, ends, blocks, lanes, tau, sums);
  if (path == Path::Avx2 && Supported(path))
    return avx2::SeriesSums(a, b, c, ends, blocks, lanes, tau, sums);
#else
  (void)path;
#endif
  plain::SeriesSums(a, b, c, ends, blocks, lanes, tau, sums);
}

// The rows advance cosines and sines in place, so calling twice with the same arrays gives
// successive runs of rows, not the same rows again.
void SeriesStepRows(const double* a, const double* c, const double* stepCos,
                    const double* stepSin, double* cosines, double* sines,
                    const std::uint8_t* ends, std::int32_t blocks,
                    const std::int8_t (*lanes)[SeriesPerBody], std::int32_t rows, Path path,
                    double* sums, double* rates) {
#ifdef LIBRATION_VECTOR_TRIG_X86
  if (path == Path::Avx512 && Supported(path))
    return avx512::SeriesStepRows(a, c, stepCos, stepSin, cosines, sines, ends, blocks, lanes,
                                  rows, sums, rates);
  if (path == Path::Avx2 && Supported(path))
    return avx2::SeriesStepRows(a, c, stepCos, stepSin, cosines, sines, ends, blocks, lanes, rows,
                                sums, rates);
#else
  (void)path;
#endif
  plain::SeriesStepRows(a, c, stepCos, stepSin, cosines, sines, ends, blocks, lanes, rows, sums,
                        rates);
}

void TurnAngles(double* cosines, double* sines, double* stepCos, double* stepSin,
                const double* turnCos, const double* turnSin, const double* multiples,
                std::int32_t count, const double* offsets, std::int32_t blocks, Path path,
                double* outCos, double* outSin) {
#ifdef LIBRATION_VECTOR_TRIG_X86
  if (path == Path::Avx512 && Supported(path))
    return avx512::TurnAngles(cosines, sines, stepCos, stepSin, turnCos, turnSin, multiples,
                              count, offsets, blocks, outCos, outSin);
  if (path == Path::Avx2 && Supported(path))
    return avx2::TurnAngles(cosines, sines, stepCos, stepSin, turnCos, turnSin, multiples, count,
                            offsets, blocks, outCos, outSin);
#else
  (void)path;
#endif
  plain::TurnAngles(cosines, sines, stepCos, stepSin, turnCos, turnSin, multiples, count, offsets,
                    blocks, outCos, outSin);
}

void SeriesSumsLibm(const double* a, const double* b, const double* c, const std::uint8_t* ends,
                    std::int32_t blocks, const std::int8_t (*lanes)[SeriesPerBody], double tau,
                    double* sums) {
  // Clearing first gives 0 to a series that no lane lists, and to all of them when blocks is 0.
  for (int s = 0; s < SeriesPerBody; ++s) sums[s] = 0;
  double sum[LaneCount] = {};
  int done[LaneCount] = {};
  for (std::int32_t k = 0; k < blocks; ++k) {
    for (int half = 0; half < 2; ++half) {
      for (int lane = 0; lane < LaneCount; ++lane) {
        // With eight places to a block and four lanes, k = 3, half = 1, lane = 2 gives 24 + 4 + 2
        // = 30, term 7 of lane 2.
        const std::int32_t at = Width * k + LaneCount * half + lane;
        sum[lane] += a[at] * std::cos(b[at] + c[at] * tau);
      }
    }
    // Lanes close only after both halves are added, so a series with an odd number of terms needs
    // a padding term.
    for (int lane = 0; lane < LaneCount; ++lane) {
      // The shift binds tighter than the mask: ends[k] = 5 closes lanes 0 and 2.
      if ((ends[k] >> lane & 1) == 0) continue;
      // A lane listing 3, 5, 0 stores its first sum in sums[2] and its second in sums[4]; a
      // further end reads 0, becomes -1 and stores nothing. The bound on done is tested before the
      // list is read.
      const int s = done[lane] < SeriesPerBody ? lanes[lane][done[lane]++] - 1 : -1;
      if (s >= 0 && s < SeriesPerBody) sums[s] = sum[lane];
      // Reset even when nothing was stored, so the lane's next series starts from zero.
      sum[lane] = 0;
    }
  }
}

}  // namespace astro::vector_trig
