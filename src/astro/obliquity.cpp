#include "astro/obliquity.h"

#include <cmath>
#include <cstddef>

#include "astro/angles.h"

namespace astro {

const std::array<double, 11> LaskarCoefficients = {
    84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67, -39.05, 7.12, 27.87, 5.79, 2.45};

IauObliquity MeanObliquity(double T) {
  const double seconds = ((0.00059 - 0.001813 * T) * T + 46.815) * T;
  const double eps = static_cast<double>((23.43929111 - seconds / 3600.0) * DegToRad);
  return {eps, std::sin(eps), std::cos(eps)};
}

double MeanObliquityLaskar(double T) {
  const double u = T / 100.0;
  double acc = LaskarCoefficients[10];
  for (std::size_t i = 10; i-- > 0;) acc = acc * u + LaskarCoefficients[i];
  return static_cast<double>(acc * ArcsecToRad);
}

}  // namespace astro
