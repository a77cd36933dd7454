#include "astro/libration.h"

#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/planets.h"

#ifndef LIBRATION_PLANET_DATA_DIR
#error "LIBRATION_PLANET_DATA_DIR must name the directory of the planetary files"
#endif

namespace astro {

const char PlanetDataDirectory[] = LIBRATION_PLANET_DATA_DIR;

namespace {
constexpr std::int32_t Earth = 3;
}

namespace {

// Everything of an instant but the Sun; the files are read before it, so a failed read leaves
// the outputs untouched.
void LibrationWithSun(double& rightAscension, double& declination, EphemerisResult& ephemeris,
                      double T, const SphericalPosition& sun) {
  const double eps0 = MeanObliquityLaskar(T);
  double dPsi, dEps;
  Nutation(dPsi, dEps, T);
  SphericalPosition moon;
  MoonPosition(T, moon);
  EclipticToEquatorial(rightAscension, declination, moon.Longitude + dPsi, moon.Latitude,
                       eps0 + dEps);
  MoonPhysicalEphemeris(moon, sun, ephemeris, T, eps0, dPsi, dEps);
}

}  // namespace

void LibrationAt(double& rightAscension, double& declination, EphemerisResult& ephemeris, double T,
                 const std::string& directory) {
  // The files are read afresh for every instant, so a changed file takes effect at once.
  SphericalPosition sun;
  OpenPlanetData(directory);
  try {
    LoadPlanetTerms(Earth);
    SunGeocentric(Earth, sun, T);
  } catch (...) {
    ClosePlanetData();
    throw;
  }
  ClosePlanetData();
  LibrationWithSun(rightAscension, declination, ephemeris, T, sun);
}

PlanetTerms ReadEarthTerms(const std::string& directory) {
  return ReadPlanetTerms(directory, Earth);
}

void LibrationAt(double& rightAscension, double& declination, EphemerisResult& ephemeris, double T,
                 const PlanetTerms& earth) {
  SphericalPosition sun;
  SunGeocentric(earth, sun, T);
  LibrationWithSun(rightAscension, declination, ephemeris, T, sun);
}

void PoleDirection(double& x, double& y, const EphemerisResult& ephemeris, double rightAscension,
                   double declination, const Matrix3& obliquityRotation) {
  Vector v;
  Matrix3 m;
  // On the disc's frame (first axis towards the Earth, second to the east, third to the north
  // point) the axis leans by b towards the Earth and its projection on the sky lies at P from the
  // north: tilt by b first, then turn by P. The opposite order leaves P measured on a tilted
  // plane and puts the pole up to 0.6 degrees off.
  MakeVector(v, 0, 0, 1);
  RotationY(m, ephemeris.LibrationB);
  MatVec(m, v);
  RotationX(m, -ephemeris.PositionAngle);
  MatVec(m, v);
  RotationY(m, declination);
  MatVec(m, v);
  RotationZ(m, -rightAscension);
  MatVec(m, v);
  MatVec(obliquityRotation, v);
  x = static_cast<double>(v.X / DegToRad);
  y = static_cast<double>(v.Y / DegToRad);
}

}  // namespace astro
