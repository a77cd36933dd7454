#include "astro/series_stepper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "astro/angles.h"
#include "astro/series_terms.h"

namespace astro {

namespace {

using namespace series_terms;

constexpr std::int32_t MoonAngles = 2 * static_cast<std::int32_t>(MoonTermCount);

// The physical librations' terms in D, M, M', F.
std::int32_t LibrationTurned() {
  std::int32_t n = 0;
  for (const LibrationArgument& t : LibrationArguments) n += t.Own == 0;
  return n;
}

constexpr std::int32_t NutationAngleCount = static_cast<std::int32_t>(NutationBatchHalf);
// The instant may be off the step by the rounding of a run of Julian Days.
constexpr double ShiftLimit = 1e-6;
// Beyond this step (Julian centuries) the third differences would make every few instants a
// seed; such steps take the series afresh at every instant.
constexpr double LargestStep = 0.05;

// x reduced to -pi .. pi (for |x| below 2^60 turns: the turns rounded to the nearest integer
// by adding and taking away a number whose last place is 1, as the current rounding does).
long double NearZero(long double x) {
  constexpr long double Shift = 0x1.8p63L;
  const long double turns = (x / TwoPi + Shift) - Shift;
  return x - TwoPi * turns;
}

// The first and second differences over the step h at T of the polynomial c (degrees, constant
// first, up to the fourth power), in radians: p(T + h) - p(T) and p(T + 2h) - 2 p(T + h) + p(T),
// written out so that no large value is subtracted.
void Differences(const double* c, int powers, long double T, long double h, long double& first,
                 long double& second) {
  const long double c1 = c[1], c2 = c[2], c3 = powers >= 3 ? c[3] : 0.0;
  const long double c4 = powers >= 4 ? c[4] : 0.0;
  first = h *
          (c1 + c2 * (2 * T + h) + c3 * (3 * T * T + 3 * T * h + h * h) +
           c4 * (4 * T * T * T + 6 * T * T * h + 4 * T * h * h + h * h * h)) *
          DegToRad;
  second = h * h * (2 * c2 + c3 * (6 * T + 6 * h) + c4 * (12 * T * T + 24 * T * h + 14 * h * h)) *
           DegToRad;
}

// The Moon's D, M, M', F as the terms take them, in that order.
void MoonFour(const FundamentalArguments& a, double (&out)[4]) {
  out[0] = a.D;
  out[1] = a.M;
  out[2] = a.MPrime;
  out[3] = a.F;
}

}  // namespace

SeriesStepper::TurnedAngles::TurnedAngles(std::int32_t angles, std::int32_t count)
    : angles_(angles),
      count_(count),
      blocks_((angles + vector_trig::Width - 1) / vector_trig::Width) {
  const std::size_t n = static_cast<std::size_t>(blocks_) * vector_trig::Width;
  multiples_.assign(static_cast<std::size_t>(count) * n, 0.0);
  largest_.assign(static_cast<std::size_t>(count), 0.0);
  for (auto* v : {&cos_, &stepCos_, &turnCos_, &outCos_}) v->assign(n, 1.0);
  for (auto* v : {&sin_, &stepSin_, &turnSin_, &outSin_}) v->assign(n, 0.0);
}

void SeriesStepper::TurnedAngles::SetMultiple(std::int32_t i, std::int32_t j, double multiple) {
  const std::size_t n = static_cast<std::size_t>(blocks_) * vector_trig::Width;
  multiples_[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)] = multiple;
  largest_[static_cast<std::size_t>(j)] =
      std::max(largest_[static_cast<std::size_t>(j)], std::fabs(multiple));
}

void SeriesStepper::TurnedAngles::Seed(const double* x, const long double* first,
                                       const long double* second, vector_trig::Path path) {
  const std::size_t n = static_cast<std::size_t>(blocks_) * vector_trig::Width;
  // Three batches of cosines, then sines: the angles, their steps, the steps' changes.
  std::vector<double> quarters(2 * n, 0.0), values(2 * n), out(2 * n);
  std::fill(quarters.begin(), quarters.begin() + static_cast<std::ptrdiff_t>(n), 1.0);
  auto sines = [&](std::vector<double>& cosines, std::vector<double>& sines) {
    vector_trig::QuarterSines(values.data(), quarters.data(), 2 * blocks_, path, out.data());
    std::copy(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), cosines.begin());
    std::copy(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), sines.begin());
  };
  for (std::size_t i = 0; i < n; ++i)
    values[i] = values[n + i] = static_cast<std::int32_t>(i) < angles_ ? x[i] : 0.0;
  sines(cos_, sin_);
  // Each angle's step and its change, as sums of the arguments' (reduced: the sine is the same
  // and the step's rounding is that of a small angle).
  for (const long double* d : {first, second}) {
    for (std::size_t i = 0; i < n; ++i) {
      long double v = 0;
      for (std::int32_t j = 0; j < count_; ++j)
        v += multiples_[static_cast<std::size_t>(j) * n + i] * d[j];
      values[i] = values[n + i] = static_cast<double>(NearZero(v));
    }
    if (d == first) {
      sines(stepCos_, stepSin_);
    } else {
      sines(turnCos_, turnSin_);
    }
  }
}

double SeriesStepper::TurnedAngles::Bound(const double* remainders) const {
  double bound = 0;
  for (std::int32_t j = 0; j < count_; ++j)
    bound += largest_[static_cast<std::size_t>(j)] * std::fabs(remainders[j]);
  return bound;
}

void SeriesStepper::TurnedAngles::Turn(const double* remainders, vector_trig::Path path) {
  vector_trig::TurnAngles(cos_.data(), sin_.data(), stepCos_.data(), stepSin_.data(),
                          turnCos_.data(), turnSin_.data(), multiples_.data(), count_, remainders,
                          blocks_, path, outCos_.data(), outSin_.data());
}

SeriesStepper::SeriesStepper(double stepT, vector_trig::Path path)
    : stepT_(stepT),
      path_(path),
      usable_(std::isfinite(stepT) && stepT != 0 && std::fabs(stepT) <= LargestStep),
      moon_(MoonAngles, 4),
      nutation_(NutationAngleCount, 5),
      libration_(LibrationTurned(), 4) {
  for (std::size_t i = 0; i < MoonTermCount; ++i) {
    const LongitudeDistanceTerm& l = LongitudeDistanceTerms[i];
    const LatitudeTerm& b = LatitudeTerms[i];
    const auto at = static_cast<std::int32_t>(i);
    const auto lat = static_cast<std::int32_t>(MoonLatitudeAt + i);
    const double lm[4] = {double(l.D), double(l.M), double(l.MPrime), double(l.F)};
    const double bm[4] = {double(b.D), double(b.M), double(b.MPrime), double(b.F)};
    for (std::int32_t j = 0; j < 4; ++j) {
      moon_.SetMultiple(at, j, lm[j]);
      moon_.SetMultiple(lat, j, bm[j]);
    }
  }
  for (std::size_t k = 0; k < NutationTermCount; ++k) {
    const NutationTerm& t = NutationTerms[k];
    const double m[5] = {double(t.MPrime), double(t.M), double(t.F), double(t.D), double(t.Omega)};
    for (std::int32_t j = 0; j < 5; ++j)
      nutation_.SetMultiple(static_cast<std::int32_t>(k), j, m[j]);
  }
  nutation_.SetMultiple(static_cast<std::int32_t>(NutationTermCount), 4, 1.0);
  std::int32_t turned = 0, own = 0;
  for (std::size_t i = 0; i < LibrationTermCount; ++i) {
    const LibrationArgument& t = LibrationArguments[i];
    if (t.Own != 0) {
      // In a block of their own, each its sine or cosine (three of them).
      if (own == vector_trig::Width) {
        usable_ = false;
        continue;
      }
      librationAt_[i] = -1 - own;
      ownArgument_[own] = t.Own - 1;
      ownQuarters_[own] = t.Cosine ? 1 : 0;
      ++own;
      continue;
    }
    librationAt_[i] = turned;
    const double m[4] = {double(t.D), double(t.M), double(t.MPrime), double(t.F)};
    for (std::int32_t j = 0; j < 4; ++j) libration_.SetMultiple(turned, j, m[j]);
    ++turned;
  }
}

SeriesStepper::Series SeriesStepper::Seed(double T, double carryDt) {
  Series s;
  s.Arguments = MoonArguments(T);
  s.Nutation = Nutation(T);
  if (carryDt != 0) {
    s.Carried = MoonPositionCarried(T, s.Arguments, carryDt);
    s.Moon = s.Carried->Now;
  } else {
    s.Moon = MoonPosition(T, s.Arguments);
  }
  s.Physical = PhysicalLibration(T, s.Arguments);
  if (!usable_) {
    steps_ = -1;
    return s;
  }
  // The terms' arguments as MoonPosition and Nutation form them.
  const FundamentalArguments& a = s.Arguments;
  double x[MoonAngles];
  for (std::size_t i = 0; i < MoonTermCount; ++i) {
    const LongitudeDistanceTerm& l = LongitudeDistanceTerms[i];
    const LatitudeTerm& b = LatitudeTerms[i];
    x[i] = ((l.D * a.D + l.M * a.M) + l.MPrime * a.MPrime) + l.F * a.F;
    x[MoonLatitudeAt + i] = ((b.D * a.D + b.M * a.M) + b.MPrime * a.MPrime) + b.F * a.F;
  }
  double four[4];
  MoonFour(a, four);
  for (std::size_t j = 0; j < 4; ++j) {
    moonAt_[j] = four[j];
    Differences(MoonArgumentPolynomials[j + 1].data(), 4, T, stepT_, moonFirst_[j], moonSecond_[j]);
  }
  moon_.Seed(x, moonFirst_, moonSecond_, path_);
  double z[LibrationTermCount];
  for (std::size_t i = 0; i < LibrationTermCount; ++i) {
    if (librationAt_[i] >= 0) z[librationAt_[i]] = LibrationArgumentOf(LibrationArguments[i], a);
  }
  libration_.Seed(z, moonFirst_, moonSecond_, path_);

  double arg[5];
  NutationArguments(T, arg);
  double y[NutationAngleCount];
  for (std::size_t k = 0; k < NutationTermCount; ++k) {
    const NutationTerm& t = NutationTerms[k];
    const std::int32_t multiples[5] = {t.MPrime, t.M, t.F, t.D, t.Omega};
    double v = 0;
    for (std::size_t i = 0; i < 5; ++i) v = v + multiples[i] * arg[i];
    y[k] = v;
  }
  y[NutationTermCount] = arg[4];
  for (std::size_t j = 0; j < 5; ++j) {
    nutationAt_[j] = arg[j];
    Differences(NutationArgumentPolynomials[j].data(), 3, T, stepT_, nutationFirst_[j],
                nutationSecond_[j]);
  }
  nutation_.Seed(y, nutationFirst_, nutationSecond_, path_);
  seedT_ = T;
  steps_ = 0;
  return s;
}

SeriesStepper::Series SeriesStepper::At(double T, double carryDt) {
  if (!usable_ || steps_ < 0 || steps_ + 1 >= ReseedSteps) return Seed(T, carryDt);
  const std::int32_t n = steps_ + 1;
  const double shift = T - (seedT_ + n * stepT_);
  if (!(std::fabs(shift) <= ShiftLimit * std::fabs(stepT_))) return Seed(T, carryDt);

  Series s;
  s.Arguments = MoonArguments(T);
  double arg[5];
  NutationArguments(T, arg);
  // Each argument's remainder: its value now less the value that the turned angles have.
  const long double steps = n, pairs = 0.5L * n * (n - 1);
  double four[4], moonRest[4], nutationRest[5];
  MoonFour(s.Arguments, four);
  for (std::size_t j = 0; j < 4; ++j) {
    moonRest[j] = static_cast<double>(
        NearZero(four[j] - (moonAt_[j] + steps * moonFirst_[j] + pairs * moonSecond_[j])));
  }
  for (std::size_t j = 0; j < 5; ++j) {
    nutationRest[j] = static_cast<double>(NearZero(
        arg[j] - (nutationAt_[j] + steps * nutationFirst_[j] + pairs * nutationSecond_[j])));
  }
  if (!(moon_.Bound(moonRest) <= RemainderLimit) ||
      !(nutation_.Bound(nutationRest) <= RemainderLimit)) {
    return Seed(T, carryDt);
  }
  moon_.Turn(moonRest, path_);
  nutation_.Turn(nutationRest, path_);
  libration_.Turn(moonRest, path_);
  steps_ = n;

  // The Moon's batch: the terms' sines and the longitude terms' cosines turned, the eight
  // additive terms from their own sines; for a carry the latitude terms' cosines and the
  // additive terms' other quarter as well.
  alignas(64) double batch[MoonCarriedPaddedSize];
  std::copy(moon_.Sines(), moon_.Sines() + MoonAngles, batch);
  std::copy(moon_.Cosines(), moon_.Cosines() + MoonTermCount, batch + MoonDistanceAt);
  const double lPrime = MoonMeanLongitude(T);
  static_assert(MoonAdditiveCount == vector_trig::Width, "the additive terms make one block");
  alignas(64) double additive[2 * vector_trig::Width];
  MoonAdditiveArguments(T, s.Arguments, lPrime, additive);
  std::copy(additive, additive + vector_trig::Width, additive + vector_trig::Width);
  alignas(64) static constexpr double AdditiveQuarters[2 * vector_trig::Width] = {
      0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  alignas(64) double additiveSines[2 * vector_trig::Width];
  vector_trig::QuarterSines(additive, AdditiveQuarters, carryDt != 0 ? 2 : 1, path_, additiveSines);
  std::copy(additiveSines, additiveSines + vector_trig::Width, batch + MoonAdditiveAt);
  if (carryDt != 0) {
    std::copy(moon_.Cosines() + MoonLatitudeAt, moon_.Cosines() + MoonAngles,
              batch + MoonCompanionAt);
    std::copy(additiveSines + vector_trig::Width, additiveSines + 2 * vector_trig::Width,
              batch + MoonCompanionAt + MoonTermCount);
    s.Carried = MoonCarriedOfSines(T, s.Arguments, lPrime, batch, carryDt);
    s.Moon = s.Carried->Now;
  } else {
    s.Moon = MoonPositionOfSines(s.Arguments, lPrime, batch, true);
  }

  alignas(64) double nutationBatch[NutationPaddedSize];
  std::copy(nutation_.Sines(), nutation_.Sines() + NutationAngleCount, nutationBatch);
  std::copy(nutation_.Cosines(), nutation_.Cosines() + NutationAngleCount,
            nutationBatch + NutationBatchHalf);
  s.Nutation = NutationOfSines(T, nutationBatch);

  // The physical librations: the turned terms, and those of their own from their sines.
  double ownValues[3];
  LibrationOwnArguments(T, s.Arguments, ownValues);
  alignas(64) double ownX[vector_trig::Width] = {}, ownSines[vector_trig::Width];
  for (std::int32_t k = 0; k < vector_trig::Width; ++k) {
    ownX[k] = ownQuarters_[k] < 0 ? 0.0 : ownValues[ownArgument_[k]];
  }
  alignas(64) double quarters[vector_trig::Width];
  for (std::int32_t k = 0; k < vector_trig::Width; ++k) quarters[k] = ownQuarters_[k] > 0;
  vector_trig::QuarterSines(ownX, quarters, 1, path_, ownSines);
  alignas(64) double librationBatch[LibrationPaddedSize];
  for (std::size_t i = 0; i < LibrationTermCount; ++i) {
    const std::int32_t at = librationAt_[i];
    librationBatch[i] = at < 0                         ? ownSines[-1 - at]
                        : LibrationArguments[i].Cosine ? libration_.Cosines()[at]
                                                       : libration_.Sines()[at];
  }
  s.Physical = PhysicalLibrationOfSines(s.Arguments, librationBatch);
  return s;
}

}  // namespace astro
