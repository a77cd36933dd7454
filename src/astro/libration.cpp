#include "astro/libration.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/planets.h"
#include "astro/vector_trig.h"

#ifndef LIBRATION_PLANET_DATA_DIR
#error "LIBRATION_PLANET_DATA_DIR must name the directory of the planetary files"
#endif

namespace astro {

const char PlanetDataDirectory[] = LIBRATION_PLANET_DATA_DIR;

namespace {
constexpr std::int32_t Earth = 3;
}  // namespace

namespace {

EphemerisContext ContextAt(double T) {
  const double eps0 = MeanObliquityLaskar(T);
  const NutationAngles n = Nutation(T);
  return EphemerisContextAt(T, eps0, n.Longitude, n.Obliquity);
}

}  // namespace

GeocentricMoon GeocentricMoonAt(double T) {
  GeocentricMoon g;
  g.Context = ContextAt(T);
  g.Place = MoonPosition(T, g.Context.Arguments);
  g.Orientation = MoonOrientationAt(g.Place, g.Context);
  return g;
}

namespace {

Libration LibrationOf(const GeocentricMoon& g, const SphericalPosition& sun,
                      bool sunOnTheMoon = true) {
  Libration l;
  l.RightAscension = g.Orientation.RightAscension;
  l.Declination = g.Orientation.Declination;
  l.Ephemeris = MoonPhysicalEphemeris(g.Place, sun, g.Context, g.Orientation, sunOnTheMoon);
  return l;
}

DisplayInstant InstantWithSun(double T, double poleObliquityT, const SphericalPosition& sun,
                              bool sunOnTheMoon, double carryDt = 0) {
  DisplayInstant d;
  if (carryDt != 0 && std::fabs(carryDt) <= CarriedMoonLimit) {
    // GeocentricMoonAt's steps, the Moon's place from the carrying sums (the same bits).
    GeocentricMoon& g = d.Geocentric;
    g.Context = ContextAt(T);
    d.Carried = MoonPositionCarried(T, g.Context.Arguments, carryDt);
    d.CarriedDt = carryDt;
    g.Place = d.Carried->Now;
    g.Orientation = MoonOrientationAt(g.Place, g.Context);
  } else {
    d.Geocentric = GeocentricMoonAt(T);
  }
  d.Sun = sun;
  d.Moon = LibrationOf(d.Geocentric, sun, sunOnTheMoon);
  d.Pole = PoleDirection(d.Moon.Ephemeris, d.Moon.RightAscension, d.Moon.Declination,
                         EclipticRotation(poleObliquityT));
  return d;
}

}  // namespace

Libration LibrationAt(double T, const PlanetTerms& earth) {
  return LibrationOf(GeocentricMoonAt(T), SunGeocentric(earth, T));
}

Libration LibrationAt(double T, const std::string& directory) {
  return LibrationAt(T, ReadEarthTerms(directory));
}

PlanetTerms ReadEarthTerms(const std::string& directory) {
  return ReadPlanetTerms(directory, Earth);
}

Matrix3 EclipticRotation(double T) {
  return RotationX(-MeanObliquity(T).Angle);
}

DisplayInstant DisplayInstantAt(double T, double poleObliquityT, const PlanetTerms& earth,
                                bool sunOnTheMoon) {
  return InstantWithSun(T, poleObliquityT, SunGeocentric(earth, T), sunOnTheMoon);
}

DisplayInstant DisplayInstantAt(double T, double poleObliquityT, PlanetStepper& earth,
                                bool sunOnTheMoon, double carryDt) {
  return InstantWithSun(T, poleObliquityT, earth.SunAt(T), sunOnTheMoon, carryDt);
}

DisplayInstant DisplayInstantAt(double T, double poleObliquityT, const std::string& directory) {
  return DisplayInstantAt(T, poleObliquityT, ReadEarthTerms(directory));
}

PlotInstant PlotInstantAt(double T, double poleObliquityT) {
  const GeocentricMoon g = GeocentricMoonAt(T);
  // The ephemeris' librations and position angle are the orientation's, which the pole takes.
  EphemerisResult e;
  e.LibrationL = g.Orientation.LibrationL;
  e.LibrationB = g.Orientation.LibrationB;
  e.PositionAngle = g.Orientation.PositionAngle;
  PlotInstant p;
  p.LibrationL = e.LibrationL;
  p.LibrationB = e.LibrationB;
  p.Pole = PoleDirection(e, g.Orientation.RightAscension, g.Orientation.Declination,
                         EclipticRotation(poleObliquityT));
  return p;
}

namespace {

// The rotations about the x, y and z axes by the angle of sine s and cosine c, as RotationX, Y
// and Z make them.
Matrix3 AboutX(double s, double c) {
  return {1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c};
}
Matrix3 AboutY(double s, double c) {
  return {c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c};
}
Matrix3 AboutZ(double s, double c) {
  return {c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0};
}

}  // namespace

PolePosition PoleDirection(const EphemerisResult& ephemeris, double rightAscension,
                           double declination, const Matrix3& obliquityRotation) {
  // On the disc's frame (first axis towards the Earth, second to the east, third to the north
  // point) the axis leans by b towards the Earth and its projection on the sky lies at P from the
  // north: tilt by b first, then turn by P. The opposite order leaves P measured on a tilted
  // plane and puts the pole up to 0.6 degrees off.
  const double b = ephemeris.LibrationB, P = -ephemeris.PositionAngle;
  double v[8];
  vector_trig::SinesCosines({b, P, declination, -rightAscension}, v);
  Vector pole = MakeVector(0, 0, 1);
  MatVec(AboutY(v[0], v[1]), pole);
  MatVec(AboutX(v[2], v[3]), pole);
  MatVec(AboutY(v[4], v[5]), pole);
  MatVec(AboutZ(v[6], v[7]), pole);
  MatVec(obliquityRotation, pole);
  return {static_cast<double>(pole.X / DegToRad), static_cast<double>(pole.Y / DegToRad)};
}

}  // namespace astro
