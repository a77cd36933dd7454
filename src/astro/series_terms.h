// The batches of sines and cosines behind MoonPosition and Nutation, and their sums, for the
// library's own callers that obtain the same sines another way (the series turned on from one
// instant to the next, series_stepper.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "astro/moon.h"
#include "astro/moon_physical.h"
#include "astro/nutation.h"
#include "astro/vector_trig.h"

namespace astro::series_terms {

// The Moon's batch: the sines of the longitude terms' arguments, the sines of the latitude
// terms', the eight additive terms (Venus, Jupiter, the flattening; the last one a cosine), and
// then the cosines of the longitude terms' arguments for the distance.
inline constexpr std::size_t MoonTermCount = 60;
inline constexpr std::size_t MoonLatitudeAt = MoonTermCount;
inline constexpr std::size_t MoonAdditiveAt = 2 * MoonTermCount;
inline constexpr std::size_t MoonAdditiveCount = 8;
inline constexpr std::size_t MoonDistanceAt = MoonAdditiveAt + MoonAdditiveCount;
inline constexpr std::size_t MoonBatchSize = MoonDistanceAt + MoonTermCount;
inline constexpr std::int32_t MoonBlocks =
    (MoonBatchSize + vector_trig::Width - 1) / vector_trig::Width;
inline constexpr std::size_t MoonPaddedSize =
    static_cast<std::size_t>(MoonBlocks) * vector_trig::Width;

// L', the Moon's mean longitude, reduced to 0 .. 2 pi.
double MoonMeanLongitude(double T);
// The eight additive arguments of T (the last one F, whose cosine the batch takes).
void MoonAdditiveArguments(double T, const FundamentalArguments& arguments, double lPrime,
                           double* additive);
// The place from the batch of sines of T (MoonPaddedSize of them, in the order above).
SphericalPosition MoonPositionOfSines(const FundamentalArguments& arguments, double lPrime,
                                      const double* sines, bool distance);

// The carried Moon's batch (MoonPositionCarried): the batch above, then the latitude terms'
// cosines, then the additive terms' other quarter (cosines, and the sine of F).
inline constexpr std::size_t MoonCompanionAt = MoonBatchSize;
inline constexpr std::size_t MoonCarriedPaddedSize =
    (MoonCompanionAt + MoonTermCount + MoonAdditiveCount + vector_trig::Width - 1) /
    vector_trig::Width * vector_trig::Width;
// MoonPositionCarried(T, arguments, dT) from the carried batch of sines of T.
CarriedMoon MoonCarriedOfSines(double T, const FundamentalArguments& arguments, double lPrime,
                               const double* sines, double dT);

// The nutation's batch: the sines of its terms' arguments and of Omega, then their cosines.
inline constexpr std::size_t NutationTermCount = 62;
inline constexpr std::size_t NutationBatchHalf = NutationTermCount + 1;
inline constexpr std::int32_t NutationBlocks =
    (2 * NutationBatchHalf + vector_trig::Width - 1) / vector_trig::Width;
inline constexpr std::size_t NutationPaddedSize =
    static_cast<std::size_t>(NutationBlocks) * vector_trig::Width;

// The nutation's five arguments M', M, F, D, Omega in radians (not reduced).
void NutationArguments(double T, double (&arguments)[5]);
// The nutation from the batch of sines of T.
NutationAngles NutationOfSines(double T, const double* sines);

// The physical librations' batch: one value for each term, its sine or its cosine.
inline constexpr std::size_t LibrationTermCount = 42;
inline constexpr std::int32_t LibrationBlocks =
    (LibrationTermCount + vector_trig::Width - 1) / vector_trig::Width;
inline constexpr std::size_t LibrationPaddedSize =
    static_cast<std::size_t>(LibrationBlocks) * vector_trig::Width;
// A term's argument: the multiples of D, M, M', F, or an argument of its own (Own: 0 none, 1
// K1, 2 K2, 3 Omega); whether the batch takes its cosine.
struct LibrationArgument {
  std::int32_t D = 0, M = 0, MPrime = 0, F = 0, Own = 0;
  bool Cosine = false;
};
extern const std::array<LibrationArgument, LibrationTermCount> LibrationArguments;
// A term's argument of the multiples of D, M, M', F (a term with an argument of its own apart),
// summed in the order PhysicalLibration sums it; Term has the multiples MPrime, M, F, D.
template <typename Term>
double LibrationArgumentOf(const Term& t, const FundamentalArguments& a) {
  double v = 0;
  if (t.MPrime != 0) v = v + t.MPrime * a.MPrime;
  if (t.M != 0) v = v + t.M * a.M;
  if (t.F != 0) v = v + t.F * a.F;
  if (t.D != 0) v = v + t.D * a.D;
  return v;
}
// The arguments of their own, in the order of Own: K1, K2, Omega.
void LibrationOwnArguments(double T, const FundamentalArguments& arguments, double (&own)[3]);
// The physical librations from the batch of T.
PhysicalLibrations PhysicalLibrationOfSines(const FundamentalArguments& arguments,
                                            const double* sines);

}  // namespace astro::series_terms
