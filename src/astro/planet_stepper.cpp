#include "astro/planet_stepper.h"

#include <algorithm>
#include <cmath>

namespace astro {

PlanetStepper::PlanetStepper(const PlanetTerms& terms, double stepT, vector_trig::Path path)
    : terms_(terms), stepTau_(stepT / 10), path_(path) {
  const std::size_t blocks = std::min(
      {terms.Amplitudes.size() / vector_trig::Width, terms.Phases.size() / vector_trig::Width,
       terms.Frequencies.size() / vector_trig::Width, terms.Ends.size(),
       static_cast<std::size_t>(TermBufferSize)});
  blocks_ = static_cast<std::int32_t>(blocks);
  const double largestStep = terms.LargestFrequency * std::fabs(stepTau_);
  usable_ = blocks > 0 && std::isfinite(stepTau_) && stepTau_ != 0 &&
            largestStep <= vector_trig::ArgumentLimit;
  if (!usable_) return;
  const std::size_t n = blocks * vector_trig::Width;
  // The cosines of all the values, then their sines: quarter turns 1, then 0.
  quarters_.assign(2 * n, 0.0);
  std::fill(quarters_.begin(), quarters_.begin() + static_cast<std::ptrdiff_t>(n), 1.0);
  angles_.resize(2 * n);
  for (std::size_t i = 0; i < n; ++i)
    angles_[i] = angles_[n + i] = terms.Frequencies[i] * stepTau_;
  step_.resize(2 * n);
  vector_trig::QuarterSines(angles_.data(), quarters_.data(), 2 * blocks_, path_, step_.data());
  now_.resize(2 * n);
}

void PlanetStepper::Seed(double tau) {
  const std::size_t n = static_cast<std::size_t>(blocks_) * vector_trig::Width;
  for (std::size_t i = 0; i < n; ++i)
    angles_[i] = angles_[n + i] = terms_.Phases[i] + terms_.Frequencies[i] * tau;
  vector_trig::QuarterSines(angles_.data(), quarters_.data(), 2 * blocks_, path_, now_.data());
  seedTau_ = tau;
  steps_ = 0;
  aheadRows_ = aheadUsed_ = 0;
}

SphericalPosition PlanetStepper::At(double T) {
  const double tau = T / 10;
  const double expected = seedTau_ + (steps_ + 1) * stepTau_;
  const double shift = tau - expected;
  const double reach = terms_.LargestPhase + terms_.LargestFrequency * std::fabs(tau);
  // Off the step by more than the rounding of a run of Julian Days (a millionth of a step), too
  // long since the seed, or beyond the sine's range: afresh.
  if (!usable_ || steps_ < 0 || steps_ + 1 >= ReseedSteps ||
      !(std::fabs(shift) <= 1e-6 * std::fabs(stepTau_)) ||
      !(reach <= vector_trig::ArgumentLimit)) {
    if (usable_ && reach <= vector_trig::ArgumentLimit) {
      Seed(tau);
    } else {
      steps_ = -1;
    }
    return PlanetHeliocentric(terms_, T, path_);
  }
  ++steps_;
  if (aheadUsed_ >= aheadRows_) {
    // This row and the next few up to the next seed, each term read once for all of them.
    const std::size_t n = static_cast<std::size_t>(blocks_) * vector_trig::Width;
    aheadRows_ = std::min(vector_trig::MaxStepRows, ReseedSteps - steps_);
    aheadUsed_ = 0;
    vector_trig::SeriesStepRows(terms_.Amplitudes.data(), terms_.Frequencies.data(),
                                step_.data(), step_.data() + n, now_.data(), now_.data() + n,
                                terms_.Ends.data(), blocks_, terms_.Lanes, aheadRows_, path_,
                                aheadSums_[0], aheadRates_[0]);
  }
  double sums[SeriesPerBody];
  for (int s = 0; s < SeriesPerBody; ++s)
    sums[s] = aheadSums_[aheadUsed_][s] - shift * aheadRates_[aheadUsed_][s];
  ++aheadUsed_;
  return CombineSeries(sums, tau);
}

SphericalPosition PlanetStepper::SunAt(double T) {
  return GeocentricOfHeliocentric(At(T));
}

}  // namespace astro
