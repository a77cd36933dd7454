// Sines and cosines eight at a time, for the series of an instant: the Sun's VSOP87 terms in
// one pass, and the Moon's, the nutation's and the physical libration's terms in batches.
//
// One source is compiled three times, for AVX-512, for AVX2 with FMA and for the plain x86-64
// (or whatever the target is); the widest that the processor offers is chosen when the program
// starts, so one binary serves every machine. The two vector paths do the same operations,
// fused multiply-adds in the same places, and give the same bits; the plain path rounds each
// product apart and may differ from them by a few units in the last place.
//
// The sine is a polynomial on [-pi/2, pi/2] (its Taylor series to the 21st power, whose
// remainder lies below 1.3e-18) after a reduction by a three-part pi; it is within a few
// units in the last place of the correctly rounded value for arguments up to about 1e6.
#pragma once

#include <cstdint>

#include "astro/vector_trig_limits.h"
#include "common/vector_path.h"

namespace astro::vector_trig {

// The choice is common/vector_path.h's, shared with the other kernels.
using Path = common::VectorPath;

// Whether this processor and build can run a path; Plain always can.
bool Supported(Path path);
// The path of every sum that names none: the widest supported one, chosen once at the first
// call, or a narrower one that the environment's LIBRATION_VECTOR_PATH names (plain, avx2 or
// avx512), so that one machine can measure the others' paths.
Path Best();
// The path that the word `wanted` (a Name, or null) names if it is not wider than `widest`;
// otherwise `widest`.
Path Narrowed(const char* wanted, Path widest);
const char* Name(Path path);

// out[i] = sin(x[i] + quarter[i] pi / 2) for blocks * Width values, quarter[i] being 0 (a sine)
// or 1 (a cosine), on the given path or the widest. The arrays may not overlap out.
void QuarterSines(const double* x, const double* quarter, std::int32_t blocks, Path path,
                  double* out);
inline void QuarterSines(const double* x, const double* quarter, std::int32_t blocks, double* out) {
  QuarterSines(x, quarter, blocks, Best(), out);
}

// The sine and cosine of each of four angles in one block: out[2i] = sin a[i], out[2i + 1] =
// cos a[i].
inline void SinesCosines(const double (&a)[4], double (&out)[8]) {
  alignas(64) const double x[8] = {a[0], a[0], a[1], a[1], a[2], a[2], a[3], a[3]};
  alignas(64) static const double sineCosine[8] = {0, 1, 0, 1, 0, 1, 0, 1};
  alignas(64) double v[8];
  QuarterSines(x, sineCosine, 1, v);
  for (int i = 0; i < 8; ++i) out[i] = v[i];
}

// The sums of series of terms a cos(b + c tau), each added up term by term in its order, the
// series of LaneCount lanes side by side in one pass. lanes[l] lists the series of lane l
// (numbers s + 1; 0 ends the list) in the order they come. Block k holds term 2k of every lane,
// then term 2k + 1 (lanes padded with terms whose a is 0); bit l of ends[k] says that the lane's
// current series ends with the block. sums (SeriesPerBody of them) receives the sum of each series,
// 0 for one in no lane.
void SeriesSums(const double* a, const double* b, const double* c, const std::uint8_t* ends,
                std::int32_t blocks, const std::int8_t (*lanes)[SeriesPerBody], double tau, Path path,
                double* sums);
// The same sums at the next `rows` (1 to MaxStepRows) of a run of instants a step apart, each
// term read once for all of them, from each term's cosine and sine at the instant before
// (cosines, sines: one for each of a's places) and the cosine and sine of its angle's step
// (stepCos, stepSin): the pair is turned on by the step for each row and kept for the next
// call. For row r, sums[r * SeriesPerBody + s] is series s's sum of a cos and
// rates[r * SeriesPerBody + s] its sum of a c sin at the row's turned angle, so that the series
// at an instant `shift` (in tau's unit) later than the row's step is sums - shift rates (to
// first order). Four multiplications and two additions a term and row in place of the sine's
// polynomial; the error grows with the steps, by a few units in the last place of each term a
// step.
void SeriesStepRows(const double* a, const double* c, const double* stepCos,
                    const double* stepSin, double* cosines, double* sines,
                    const std::uint8_t* ends, std::int32_t blocks,
                    const std::int8_t (*lanes)[SeriesPerBody], std::int32_t rows, Path path,
                    double* sums, double* rates);
// Angles a step apart whose step changes slowly, for blocks * Width of them: each angle's cosine
// and sine (cosines, sines) is turned on by its step's (stepCos, stepSin), and the step by its
// change from one step to the next (turnCos, turnSin); both pairs are kept for the next call.
// The angle wanted is the turned one plus sum_j multiples[j * blocks * Width + i] offsets[j]
// (j < count, count >= 1), a small angle (well below 1e-8), taken to first order: outCos and
// outSin receive cos and sin of it.
void TurnAngles(double* cosines, double* sines, double* stepCos, double* stepSin,
                const double* turnCos, const double* turnSin, const double* multiples,
                std::int32_t count, const double* offsets, std::int32_t blocks, Path path,
                double* outCos, double* outSin);
// The same with the C library's cos, term by term, for arguments beyond ArgumentLimit.
void SeriesSumsLibm(const double* a, const double* b, const double* c, const std::uint8_t* ends,
                    std::int32_t blocks, const std::int8_t (*lanes)[SeriesPerBody], double tau,
                    double* sums);

}  // namespace astro::vector_trig
