#include "astro/nutation.h"

#include <cmath>
#include <cstddef>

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

// The highest multiple of each argument that the table uses, in the order M', M, F, D, Omega.
constexpr std::array<int, 5> MultipleCounts = {3, 2, 4, 4, 2};

}  // namespace

// Ten trigonometric evaluations in all: every term's sine and cosine is put together by angle
// addition from the multiples of the five arguments.
void Nutation(double& dPsi, double& dEps, double T) {
  std::array<std::array<double, 5>, 5> sines{};
  std::array<std::array<double, 5>, 5> cosines{};
  for (std::size_t i = 0; i < 5; ++i) {
    const double x = static_cast<double>(Poly3(NutationArgumentPolynomials[i], T) * DegToRad);
    SinCosMultiples(MultipleCounts[i], sines[i], cosines[i], x);
  }

  double psi = (-17.1996 - 0.01742 * T) * sines[4][1];
  double eps = (9.2025 + 0.00089 * T) * cosines[4][1];
  for (const NutationTerm& term : NutationTerms) {
    const std::int32_t multiples[5] = {term.MPrime, term.M, term.F, term.D, term.Omega};
    double sinTheta = 0.0;
    double cosTheta = 1.0;
    for (std::size_t col = 0; col < 5; ++col) {
      const std::int32_t m = multiples[col];
      if (m == 0) continue;
      const std::size_t k = static_cast<std::size_t>(m < 0 ? -m : m);
      const double s = m < 0 ? -sines[col][k] : sines[col][k];
      const double c = cosines[col][k];
      AddAngle(sinTheta, cosTheta, s, c);
    }
    const double a = term.Longitude * 0.0001 + term.LongitudeRate * 0.00001 * T;
    const double b = term.Obliquity * 0.0001 + term.ObliquityRate * 0.00001 * T;
    psi = psi + a * sinTheta;
    eps = eps + b * cosTheta;
  }
  dPsi = static_cast<double>(psi * ArcsecToRad);
  dEps = static_cast<double>(eps * ArcsecToRad);
}

void EclipticToEquatorial(double& alpha, double& delta, double lambda, double beta, double eps) {
  const double sinBeta = std::sin(beta);
  const double cosBeta = std::cos(beta);
  const double sinLambda = std::sin(lambda);
  const double sinEps = std::sin(eps);
  const double cosEps = std::cos(eps);
  const double y = cosBeta * sinLambda * cosEps - sinBeta * sinEps;
  const double x = cosBeta * std::cos(lambda);
  alpha = ArcTan2(y, x);
  if (alpha < 0.0) alpha = static_cast<double>(alpha + TwoPi);
  delta = ArcSin(sinBeta * cosEps + cosBeta * sinEps * sinLambda);
}

}  // namespace astro
