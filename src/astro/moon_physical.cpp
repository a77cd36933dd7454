#include "astro/moon_physical.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/nutation.h"

namespace astro {

namespace {

// Inclination of the mean lunar equator to the ecliptic, 1.54242 degrees.
constexpr long double MoonInclination = 0.026920307448610937932L;
constexpr double AstronomicalUnitKm = 149597870.0;

// The optical libration for an observer who sees the Moon at ecliptic longitude lambda and
// latitude beta (mean equinox of date): the selenographic longitude and latitude of the point
// that faces the observer, and the argument A that the physical libration needs.
void OpticalLibration(double lambda, double beta, double Omega, double F, double& A, double& l,
                      double& b) {
  const double sinI = static_cast<double>(std::sin(MoonInclination));
  const double cosI = static_cast<double>(std::cos(MoonInclination));
  const double W = lambda - Omega;
  A = ArcTan2(std::sin(W) * std::cos(beta) * cosI - std::sin(beta) * sinI,
              std::cos(W) * std::cos(beta));
  l = ReducePi(A - F);
  b = ArcSin(-std::sin(W) * std::cos(beta) * sinI - std::sin(beta) * cosI);
}

double PhysicalL(double A, double opticalB, double rho, double sigma, double tau) {
  return -tau + (rho * std::cos(A) + sigma * std::sin(A)) * TanOf(opticalB);
}

double PhysicalB(double A, double rho, double sigma) {
  return sigma * std::cos(A) - rho * std::sin(A);
}

}  // namespace

void PhysicalLibration(double T, double Omega, double D, double MPrime, double M, double F,
                       double E, double& rho, double& sigma, double& tau) {
  const double K1 = static_cast<double>((119.75 + 131.849 * T) * DegToRad);
  const double K2 = static_cast<double>((72.56 + 20.186 * T) * DegToRad);

  double r = 0;
  r += -0.02752 * std::cos(MPrime);
  r += -0.02245 * std::sin(F);
  r += +0.00684 * std::cos(MPrime - 2 * F);
  r += -0.00293 * std::cos(2 * F);
  r += -0.00085 * std::cos(2 * F - 2 * D);
  r += -0.00054 * std::cos(MPrime - 2 * D);
  r += -0.0002 * std::sin(MPrime + F);
  r += -0.0002 * std::cos(MPrime + 2 * F);
  r += -0.0002 * std::cos(MPrime - F);
  r += +0.00014 * std::cos(MPrime + 2 * F - 2 * D);

  double s = 0;
  s += -0.02816 * std::sin(MPrime);
  s += +0.02244 * std::cos(F);
  s += -0.00682 * std::sin(MPrime - 2 * F);
  s += -0.00279 * std::sin(2 * F);
  s += -0.00083 * std::sin(2 * F - 2 * D);
  s += +0.00069 * std::sin(MPrime - 2 * D);
  s += +0.0004 * std::cos(MPrime + F);
  s += -0.00025 * std::sin(2 * MPrime);
  s += -0.00023 * std::sin(MPrime + 2 * F);
  s += +0.0002 * std::cos(MPrime - F);
  s += +0.00019 * std::sin(MPrime - F);
  s += +0.00013 * std::sin(MPrime + 2 * F - 2 * D);
  s += -0.0001 * std::cos(MPrime - 3 * F);

  double t = 0;
  t += +0.0252 * E * std::sin(M);
  t += +0.00473 * std::sin(2 * MPrime - 2 * F);
  t += -0.00467 * std::sin(MPrime);
  t += +0.00396 * std::sin(K1);
  t += +0.00276 * std::sin(2 * MPrime - 2 * D);
  t += +0.00196 * std::sin(Omega);
  t += -0.00183 * std::cos(MPrime - F);
  t += +0.00115 * std::sin(MPrime - 2 * D);
  t += -0.00096 * std::sin(MPrime - D);
  t += +0.00046 * std::sin(2 * F - 2 * D);
  t += -0.00039 * std::sin(MPrime - F);
  t += -0.00032 * std::sin(MPrime - M - D);
  t += +0.00027 * std::sin(2 * MPrime - M - 2 * D);
  t += +0.00023 * std::sin(K2);
  t += -0.00014 * std::sin(2 * D);
  t += +0.00014 * std::cos(2 * MPrime - 2 * F);
  t += -0.00012 * std::sin(MPrime - 2 * F);
  t += -0.00012 * std::sin(2 * MPrime);
  t += +0.00011 * std::sin(2 * MPrime - 2 * M - 2 * D);

  rho = static_cast<double>(r * DegToRad);
  sigma = static_cast<double>(s * DegToRad);
  tau = static_cast<double>(t * DegToRad);
}

void MoonPhysicalEphemeris(const SphericalPosition& moonIn, const SphericalPosition& sunIn,
                           EphemerisResult& result, double T, double eps0, double dPsi,
                           double dEps) {
  const SphericalPosition moon = moonIn;
  const SphericalPosition sun = sunIn;
  const double sinI = static_cast<double>(std::sin(MoonInclination));

  double Omega, D, M, MPrime, F, E;
  MoonArguments(T, Omega, D, M, MPrime, F, E);

  const double lambda = moon.Longitude;
  const double beta = moon.Latitude;
  double A;
  OpticalLibration(lambda, beta, Omega, F, A, result.OpticalL, result.OpticalB);

  double rho, sigma, tau;
  PhysicalLibration(T, Omega, D, MPrime, M, F, E, rho, sigma, tau);
  result.PhysicalL = PhysicalL(A, result.OpticalB, rho, sigma, tau);
  result.PhysicalB = PhysicalB(A, rho, sigma);
  result.LibrationL = result.OpticalL + result.PhysicalL;
  result.LibrationB = result.OpticalB + result.PhysicalB;

  const double eps = eps0 + dEps;  // true obliquity
  const double lambdaApparent = lambda + dPsi;
  double alpha, delta;
  EclipticToEquatorial(alpha, delta, lambdaApparent, beta, eps);

  // Position angle of the axis.
  const double V = static_cast<double>(Omega + dPsi + sigma / sinI);
  const double sinIRho = static_cast<double>(std::sin(MoonInclination + rho));
  const double cosIRho = static_cast<double>(std::cos(MoonInclination + rho));
  const double X = sinIRho * std::sin(V);
  const double Y = sinIRho * std::cos(V) * std::cos(eps) - cosIRho * std::sin(eps);
  const double omega = ArcTan2(X, Y);
  result.PositionAngle =
      ArcSin(std::sqrt(X * X + Y * Y) * std::cos(alpha - omega) / std::cos(result.LibrationB));

  // Phase from the geocentric elongation; the Sun's longitude is taken as given.
  const double lambda0 = sun.Longitude;
  const double R = sun.Distance;
  const double psi = ArcCos(std::cos(beta) * std::cos(lambdaApparent - lambda0));
  const double numerator = R * std::sin(psi);
  const double denominator = moon.Distance / AstronomicalUnitKm - R * std::cos(psi);
  double i;
  if (denominator == 0) {
    i = static_cast<double>(HalfPi);
  } else if (numerator == 0 && denominator < 0) {
    i = static_cast<double>(Pi);
  } else {
    i = std::atan(numerator / denominator);
    if (i < 0) i = static_cast<double>(i + Pi);
  }
  result.PhaseAngle = i;
  result.IlluminatedFraction = (std::cos(result.PhaseAngle) + 1) / 2;

  double alpha0, delta0;
  EclipticToEquatorial(alpha0, delta0, lambda0, sun.Latitude, eps);
  result.BrightLimbAngle =
      Reduce2Pi(ArcTan2(std::cos(delta0) * std::sin(alpha0 - alpha),
                        std::sin(delta0) * std::cos(delta) -
                            std::cos(delta0) * std::sin(delta) * std::cos(alpha0 - alpha)));

  // The Sun on the Moon: the same librations for the Moon's heliocentric direction, which
  // differs from the Sun's opposite point by the Sun's parallax seen from the Moon (first order
  // in the ratio of the distances). A Sun at distance 0 (planetary files without terms) has
  // no such parallax to take.
  const double ratio = R > 0 ? moon.Distance / AstronomicalUnitKm / R : 0;
  const double lambdaH =
      static_cast<double>(lambda0 + Pi + ratio * std::cos(beta) * std::sin(lambda0 - lambda));
  const double betaH = ratio * beta;
  double AH, opticalSunL, opticalSunB;
  OpticalLibration(lambdaH, betaH, Omega, F, AH, opticalSunL, opticalSunB);
  // The optical longitude is within [-pi, pi] and the physical part a few hundredths of a
  // degree, so one turn at most brings either result into its range.
  double subsolarL = opticalSunL + PhysicalL(AH, opticalSunB, rho, sigma, tau);
  if (subsolarL > Pi) subsolarL = static_cast<double>(subsolarL - TwoPi);
  if (subsolarL < -Pi) subsolarL = static_cast<double>(subsolarL + TwoPi);
  result.SubsolarL = subsolarL;
  result.SubsolarB = opticalSunB + PhysicalB(AH, rho, sigma);
  double colongitude = static_cast<double>(HalfPi - subsolarL);
  if (colongitude < 0) colongitude = static_cast<double>(colongitude + TwoPi);
  result.Colongitude = colongitude;
}

}  // namespace astro
