// A body's heliocentric place at instants that follow one another a fixed step apart, as the
// table's rows do: each term's angle is turned on from one instant to the next by the rotation
// of its step (cosine and sine of the step worked out once), and summed with four
// multiplications and two additions a term instead of a sine; every ReseedSteps instants, and
// whenever an instant is not the step after the one before, the terms are seeded afresh from
// their sines, which gives PlanetHeliocentric's bits at that instant. The terms are turned a
// few rows ahead at a time, each read once for all of them. Between seeds the places
// differ from PlanetHeliocentric's by a few units in the last place.
#pragma once

#include <cstdint>
#include <vector>

#include "astro/moon.h"
#include "astro/planets.h"
#include "astro/vector_trig.h"

namespace astro {

class PlanetStepper {
 public:
  // Instants seeded afresh after this many steps.
  static constexpr std::int32_t ReseedSteps = 64;

  // For the terms (which must outlive the stepper) and the step in Julian centuries.
  PlanetStepper(const PlanetTerms& terms, double stepT,
                vector_trig::Path path = vector_trig::Best());

  // PlanetHeliocentric(terms, T, path), turned on from the instant before where T is about one
  // step after it.
  SphericalPosition At(double T);
  // The Sun's geometric geocentric place for the Earth's terms, as SunGeocentric gives it.
  SphericalPosition SunAt(double T);

  // Makes the next At seed afresh, so that callers can seed on a schedule of their own (the
  // table at fixed row numbers, whichever rows a thread formed before).
  void SeedAtNext() { steps_ = -1; }
  // Whether the last At was seeded afresh (for tests and benchmarks).
  bool LastSeeded() const { return steps_ == 0; }

 private:
  void Seed(double tau);

  const PlanetTerms& terms_;
  double stepTau_;
  vector_trig::Path path_;
  std::int32_t blocks_ = 0;
  // Each of the 2n values: the n terms' cosines, then their sines.
  std::vector<double> quarters_, angles_;
  std::vector<double> step_;  // of each term's angle over the step
  std::vector<double> now_;   // of each term's angle at the last instant
  double seedTau_ = 0;
  std::int32_t steps_ = -1;  // since the seed; -1 before the first
  // The sums of the rows turned on ahead (SeriesStepRows), and how many of them are used.
  double aheadSums_[vector_trig::MaxStepRows][SeriesPerBody] = {};
  double aheadRates_[vector_trig::MaxStepRows][SeriesPerBody] = {};
  std::int32_t aheadRows_ = 0, aheadUsed_ = 0;
  bool usable_ = false;      // the terms and step suit the rotation
};

}  // namespace astro
