#include "astro/nutation.h"

#include <cmath>
#include <cstddef>

#include "astro/series_terms.h"
#include "astro/vector_trig.h"

namespace astro {

const std::array<CubicCoefficients, 5> NutationArgumentPolynomials = {{
    {{134.9629814, 477198.8673981, 0.0086972, 1.778e-05}},  // M'
    {{357.5277233, 35999.05034, -0.0001603, -3.33e-06}},    // M
    {{93.2719103, 483202.0175381, -0.0036825, 3.056e-06}},  // F
    {{297.8503631, 445267.11148, -0.0019142, 5.278e-06}},   // D
    {{125.0445222, -1934.1362608, 0.00207083, 2.22e-06}},   // Omega
}};

const std::array<NutationTerm, 62> NutationTerms = {{
    {0, 0, 2, -2, 2, -13187, -16, 5736, -31},
    {0, 0, 2, 0, 2, -2274, -2, 977, -5},
    {0, 0, 0, 0, 2, 2062, 2, -895, 5},
    {0, 1, 0, 0, 0, 1426, -34, 54, -1},
    {1, 0, 0, 0, 0, 712, 1, -7, 0},
    {0, 1, 2, -2, 2, -517, 12, 224, -6},
    {0, 0, 2, 0, 1, -386, -4, 200, 0},
    {1, 0, 2, 0, 2, -301, 0, 129, -1},
    {0, -1, 2, -2, 2, 217, -5, -95, 3},
    {1, 0, 0, -2, 0, -158, 0, 0, 0},
    {0, 0, 2, -2, 1, 129, 1, -70, 0},
    {-1, 0, 2, 0, 2, 123, 0, -53, 0},
    {0, 0, 0, 2, 0, 63, 0, 0, 0},
    {1, 0, 0, 0, 1, 63, 1, -33, 0},
    {-1, 0, 2, 2, 2, -59, 0, 26, 0},
    {-1, 0, 0, 0, 1, -58, -1, 32, 0},
    {1, 0, 2, 0, 1, -51, 0, 27, 0},
    {2, 0, 0, -2, 0, 48, 0, 0, 0},
    {-2, 0, 2, 0, 1, 46, 0, -24, 0},
    {0, 0, 2, 2, 2, -38, 0, 16, 0},
    {2, 0, 2, 0, 2, -31, 0, 13, 0},
    {2, 0, 0, 0, 0, 29, 0, 0, 0},
    {1, 0, 2, -2, 2, 29, 0, -12, 0},
    {0, 0, 2, 0, 0, 26, 0, 0, 0},
    {0, 0, 2, -2, 0, -22, 0, 0, 0},
    {-1, 0, 2, 0, 1, 21, 0, -10, 0},
    {0, 2, 0, 0, 0, 17, -1, 0, 0},
    {-1, 0, 0, 2, 1, 16, 0, -8, 0},
    {0, 2, 2, -2, 2, -16, 1, 7, 0},
    {0, 1, 0, 0, 1, -15, 0, 9, 0},
    {1, 0, 0, -2, 1, -13, 0, 7, 0},
    {0, -1, 0, 0, 1, -12, 0, 6, 0},
    {2, 0, -2, 0, 0, 11, 0, 0, 0},
    {-1, 0, 2, 2, 1, -10, 0, 5, 0},
    {1, 0, 2, 2, 2, -8, 0, 3, 0},
    {0, 1, 2, 0, 2, 7, 0, -3, 0},
    {1, 1, 0, -2, 0, -7, 0, 0, 0},
    {0, -1, 2, 0, 2, -7, 0, 3, 0},
    {0, 0, 2, 2, 1, -7, 0, 3, 0},
    {1, 0, 0, 2, 0, 6, 0, 0, 0},
    {2, 0, 2, -2, 2, 6, 0, -3, 0},
    {1, 0, 2, -2, 1, 6, 0, -3, 0},
    {-2, 0, 0, 2, 1, -6, 0, 3, 0},
    {0, 0, 0, 2, 1, -6, 0, 3, 0},
    {1, -1, 0, 0, 0, 5, 0, 0, 0},
    {0, -1, 2, -2, 1, -5, 0, 3, 0},
    {0, 0, 0, -2, 1, -5, 0, 3, 0},
    {2, 0, 2, 0, 1, -5, 0, 3, 0},
    {-2, 0, 2, 0, 2, -3, 0, 0, 0},
    {2, 0, 0, -2, 1, 4, 0, 0, 0},
    {0, 1, 2, -2, 1, 4, 0, 0, 0},
    {1, -1, 2, 0, 2, -3, 0, 0, 0},
    {-1, -1, 2, 2, 2, -3, 0, 0, 0},
    {3, 0, 2, 0, 2, -3, 0, 0, 0},
    {0, -1, 2, 2, 2, -3, 0, 0, 0},
    {1, -1, 0, -1, 0, -3, 0, 0, 0},
    {1, 0, 0, -1, 0, -4, 0, 0, 0},
    {0, 1, 0, -2, 0, -4, 0, 0, 0},
    {1, 0, -2, 0, 0, 4, 0, 0, 0},
    {0, 0, 0, 1, 0, -4, 0, 0, 0},
    {1, 1, 0, 0, 0, -3, 0, 0, 0},
    {1, 0, 2, 0, 0, 3, 0, 0, 0},
}};

namespace {

using namespace series_terms;
constexpr std::size_t TermCount = NutationTermCount;
static_assert(NutationTerms.size() == TermCount, "the batch's layout");
constexpr std::size_t BatchHalf = NutationBatchHalf;
constexpr std::int32_t Blocks = NutationBlocks;
constexpr std::size_t PaddedSize = NutationPaddedSize;
constexpr std::array<double, PaddedSize> Quarters = [] {
  std::array<double, PaddedSize> q{};
  for (std::size_t i = BatchHalf; i < 2 * BatchHalf; ++i) q[i] = 1;
  return q;
}();

// Each term's coefficients in arcseconds and arcseconds a century, as the sums take them.
struct Coefficients {
  double Longitude = 0, LongitudeRate = 0, Obliquity = 0, ObliquityRate = 0;
};
// Made when the program starts, from the table (constant-initialised before it).
const std::array<Coefficients, TermCount> NutationCoefficients = [] {
  std::array<Coefficients, TermCount> c{};
  for (std::size_t k = 0; k < TermCount; ++k) {
    const NutationTerm& t = NutationTerms[k];
    c[k] = {t.Longitude * 0.0001, t.LongitudeRate * 0.00001, t.Obliquity * 0.0001,
            t.ObliquityRate * 0.00001};
  }
  return c;
}();

}  // namespace

namespace series_terms {

void NutationArguments(double T, double (&arg)[5]) {
  for (std::size_t i = 0; i < 5; ++i) {
    arg[i] = static_cast<double>(Poly3(NutationArgumentPolynomials[i], T) * DegToRad);
  }
}

NutationAngles NutationOfSines(double T, const double* sines) {
  const double* cosines = sines + BatchHalf;
  double psi = (-17.1996 - 0.01742 * T) * sines[TermCount];
  double eps = (9.2025 + 0.00089 * T) * cosines[TermCount];
  for (std::size_t k = 0; k < TermCount; ++k) {
    const Coefficients& c = NutationCoefficients[k];
    const double a = c.Longitude + c.LongitudeRate * T;
    const double b = c.Obliquity + c.ObliquityRate * T;
    psi = psi + a * sines[k];
    eps = eps + b * cosines[k];
  }
  return {static_cast<double>(psi * ArcsecToRad), static_cast<double>(eps * ArcsecToRad)};
}

}  // namespace series_terms

// Every term's sine and cosine in one batch of vector sines.
NutationAngles Nutation(double T) {
  double arg[5];
  NutationArguments(T, arg);
  alignas(64) double x[PaddedSize] = {};
  for (std::size_t k = 0; k < TermCount; ++k) {
    const NutationTerm& t = NutationTerms[k];
    const std::int32_t multiples[5] = {t.MPrime, t.M, t.F, t.D, t.Omega};
    double v = 0;
    for (std::size_t i = 0; i < 5; ++i) v = v + multiples[i] * arg[i];
    x[k] = x[BatchHalf + k] = v;
  }
  x[TermCount] = x[BatchHalf + TermCount] = arg[4];
  alignas(64) double sines[PaddedSize];
  vector_trig::QuarterSines(x, Quarters.data(), Blocks, sines);
  return NutationOfSines(T, sines);
}

EquatorialPosition EclipticToEquatorial(double lambda, double beta, double eps) {
  const double sinBeta = std::sin(beta);
  const double cosBeta = std::cos(beta);
  const double sinLambda = std::sin(lambda);
  const double sinEps = std::sin(eps);
  const double cosEps = std::cos(eps);
  const double y = cosBeta * sinLambda * cosEps - sinBeta * sinEps;
  const double x = cosBeta * std::cos(lambda);
  double alpha = ArcTan2(y, x);
  if (alpha < 0.0) alpha = static_cast<double>(alpha + TwoPi);
  return {alpha, ArcSin(sinBeta * cosEps + cosBeta * sinEps * sinLambda)};
}

}  // namespace astro
