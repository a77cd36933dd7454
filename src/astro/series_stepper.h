// The Moon's, the nutation's and the physical librations' series at instants that follow one
// another a fixed step apart, as the table's rows do. Each term's argument is a sum of
// multiples of a few arguments that are polynomials in T, so from one instant to the next it
// grows by a step that itself changes slowly: each term's cosine and sine is turned on by the
// rotation of its step, and the step's rotation by that of its change (the second difference),
// with four multiplications and two additions for each. What the turned angle still lacks (the
// third and fourth differences, the rounding of the instants and of the arguments as
// MoonArguments and the nutation take them) is worked out exactly for the few arguments at
// every instant and applied to every term to first order, so that the terms follow the
// arguments of MoonPosition and Nutation to a few units in the last place. Every ReseedSteps
// instants, whenever an instant is not the step after the one before, and whenever that
// remainder would be too large for the first order (large steps), the instant is computed
// afresh by MoonPosition, Nutation and PhysicalLibration (their bits) and the terms are seeded
// again from its sines.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "astro/moon.h"
#include "astro/moon_physical.h"
#include "astro/nutation.h"
#include "astro/planet_stepper.h"
#include "astro/series_terms.h"
#include "astro/vector_trig.h"

namespace astro {

class SeriesStepper {
 public:
  // Instants seeded afresh after at most this many steps: the Earth's stepper's span, so that
  // a caller seeds both at the same rows.
  static constexpr std::int32_t ReseedSteps = PlanetStepper::ReseedSteps;
  // The largest remainder (radians) taken to first order: its square stays below 1e-16.
  static constexpr double RemainderLimit = 1e-8;

  // For the step in Julian centuries.
  explicit SeriesStepper(double stepT, vector_trig::Path path = vector_trig::Best());

  // MoonArguments(T), Nutation(T), MoonPosition(T, arguments) and PhysicalLibration(T,
  // arguments) for T about one step after the instant before; the same bits where the instant
  // is seeded.
  struct Series {
    FundamentalArguments Arguments;
    NutationAngles Nutation;
    SphericalPosition Moon;
    PhysicalLibrations Physical;
    // With a carry: MoonPositionCarried(T, arguments, carryDt), whose Now is Moon.
    std::optional<CarriedMoon> Carried;
  };
  // carryDt: 0, or the Julian centuries (at most CarriedMoonLimit) to carry the Moon on by.
  Series At(double T, double carryDt = 0);

  // Makes the next At seed afresh (the table at fixed row numbers).
  void SeedAtNext() { steps_ = -1; }
  // Whether the last At was seeded afresh (for tests and benchmarks).
  bool LastSeeded() const { return steps_ == 0; }

  // Angles that are sums of multiples of `count` arguments, turned from step to step.
  class TurnedAngles {
   public:
    TurnedAngles(std::int32_t angles, std::int32_t count);
    // The multiple of argument j in angle i.
    void SetMultiple(std::int32_t i, std::int32_t j, double multiple);
    // Seeds from the angles at the instant (x) and each argument's first and second
    // differences over the step (first[j], second[j], radians).
    void Seed(const double* x, const long double* first, const long double* second,
              vector_trig::Path path);
    // The bound of the remainder of the angles for these remainders of the arguments.
    double Bound(const double* remainders) const;
    // Turns on by one step; the cosines and sines of the angles plus their remainders.
    void Turn(const double* remainders, vector_trig::Path path);
    const double* Cosines() const { return outCos_.data(); }
    const double* Sines() const { return outSin_.data(); }
    std::int32_t Blocks() const { return blocks_; }

   private:
    std::int32_t angles_, count_, blocks_;
    std::vector<double> multiples_, largest_;
    std::vector<double> cos_, sin_, stepCos_, stepSin_, turnCos_, turnSin_, outCos_, outSin_;
  };

 private:
  Series Seed(double T, double carryDt);

  double stepT_;
  vector_trig::Path path_;
  bool usable_;
  TurnedAngles moon_, nutation_, libration_;
  // Each physical libration term's place among the turned ones, or -1 - k for the k-th of
  // those with an argument of their own (which argument: ownArgument_, sine or cosine:
  // ownQuarters_, -1 for a slot unused).
  std::int32_t librationAt_[series_terms::LibrationTermCount] = {};
  std::int32_t ownArgument_[vector_trig::Width] = {};
  std::int32_t ownQuarters_[vector_trig::Width] = {-1, -1, -1, -1, -1, -1, -1, -1};
  double seedT_ = 0;
  // At the seed: the Moon's D, M, M', F (reduced, as MoonArguments has them) and the
  // nutation's five arguments, and their first and second differences over the step.
  long double moonAt_[4] = {}, moonFirst_[4] = {}, moonSecond_[4] = {};
  long double nutationAt_[5] = {}, nutationFirst_[5] = {}, nutationSecond_[5] = {};
  std::int32_t steps_ = -1;
};

}  // namespace astro
