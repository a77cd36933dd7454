#include "astro/topocentric.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/moon_physical.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/vector_trig.h"

namespace astro {

void ObserverGeocentric(const Observer& observer, double sinPhi, double cosPhi, double& rhoSinPhi,
                        double& rhoCosPhi) {
  // The radius of curvature in the prime vertical N gives the point on the ellipsoid; the height
  // is added along the normal.
  constexpr double f = Wgs84Flattening;
  constexpr double e2 = f * (2 - f);
  const double n = 1 / std::sqrt(1 - e2 * sinPhi * sinPhi);  // N in equatorial radii
  const double h = observer.Height / 1000 / Wgs84EquatorialRadiusKm;
  rhoCosPhi = (n + h) * cosPhi;
  rhoSinPhi = (n * (1 - e2) + h) * sinPhi;
}

void ObserverGeocentric(const Observer& observer, double& rhoSinPhi, double& rhoCosPhi) {
  ObserverGeocentric(observer, std::sin(observer.Latitude), std::cos(observer.Latitude), rhoSinPhi,
                     rhoCosPhi);
}

double GreenwichMeanSiderealTime(double jd) {
  // Degrees; the day count is taken in extended precision, since 360.98... times it reaches
  // millions of degrees within a few decades of J2000.
  const long double d = static_cast<long double>(jd) - 2451545.0L;
  const long double T = d / 36525.0L;
  long double theta =
      280.46061837L + 360.98564736629L * d + 0.000387933L * T * T - T * T * T / 38710000.0L;
  theta = std::fmod(theta, 360.0L);
  if (theta < 0) theta += 360.0L;
  const double result = static_cast<double>(theta * DegToRad);
  // A theta just below 360 degrees may round up to a full turn.
  return result < static_cast<double>(TwoPi) ? result : 0.0;
}

namespace {

double ApparentOfMean(double jd, double dPsi, double cosEps) {
  return Reduce2Pi(GreenwichMeanSiderealTime(jd) + dPsi * cosEps);
}

}  // namespace

double GreenwichApparentSiderealTime(double jd, double dPsi, double eps) {
  return ApparentOfMean(jd, dPsi, std::cos(eps));
}

double GreenwichApparentSiderealTime(double jd, const EphemerisContext& context) {
  return ApparentOfMean(jd, context.NutationLongitude, context.CosTrueObliquity);
}

double AltitudeOf(double hourAngle, double declination, double latitude) {
  return ArcSin(std::sin(latitude) * std::sin(declination) +
                std::cos(latitude) * std::cos(declination) * std::cos(hourAngle));
}

TopocentricMoon TopocentricMoonAt(const Observer& observer, double jd) {
  return TopocentricMoonAt(observer, jd, GeocentricMoonAt(JulianCenturies(jd)));
}

TopocentricMoon TopocentricMoonAt(const Observer& observer, double jd,
                                  const GeocentricMoon& geocentric) {
  return TopocentricMoonSeen(
      observer, geocentric,
      GreenwichApparentSiderealTime(jd, geocentric.Context) + observer.Longitude);
}

TopocentricMoon TopocentricMoonSeen(const Observer& observer, const GeocentricMoon& geocentric,
                                    double localSiderealTime) {
  const EphemerisContext& context = geocentric.Context;
  const double dPsi = context.NutationLongitude;
  const SphericalPosition& moon = geocentric.Place;
  TopocentricMoon result;

  // The observer in the frame of the apparent place: the local apparent sidereal time is the
  // right ascension of its meridian.
  const double sinEps = context.SinTrueObliquity, cosEps = context.CosTrueObliquity;
  const double theta = localSiderealTime;

  // Every sine and cosine of the parallax in one batch.
  const double alpha = geocentric.Orientation.RightAscension;
  const double delta = geocentric.Orientation.Declination;
  const double phi = observer.Latitude;
  double v[8];
  vector_trig::SinesCosines({delta, alpha, theta, phi}, v);
  const double sinDelta = v[0], cosDelta = v[1], sinAlpha = v[2], cosAlpha = v[3];
  const double sinTheta = v[4], cosTheta = v[5], sinPhi = v[6], cosPhi = v[7];
  double rhoSinPhi, rhoCosPhi;
  ObserverGeocentric(observer, sinPhi, cosPhi, rhoSinPhi, rhoCosPhi);

  // Geocentric apparent place as a vector in km, true equator and equinox of date, less the
  // observer's place.
  double x = moon.Distance * cosDelta * cosAlpha;
  double y = moon.Distance * cosDelta * sinAlpha;
  double z = moon.Distance * sinDelta;
  x -= Wgs84EquatorialRadiusKm * rhoCosPhi * cosTheta;
  y -= Wgs84EquatorialRadiusKm * rhoCosPhi * sinTheta;
  z -= Wgs84EquatorialRadiusKm * rhoSinPhi;

  // Roots of sums of squares: the components are thousands of km, far from over- or underflow.
  const double xy = std::sqrt(x * x + y * y);
  result.Distance = std::sqrt(xy * xy + z * z);
  // Back to the ecliptic of date, true equinox, then to the mean equinox by taking away the
  // nutation in longitude: the form in which the libration computation takes the Moon.
  const double ye = y * cosEps + z * sinEps;
  const double ze = -y * sinEps + z * cosEps;
  // The four directions with one vector arctangent.
  double arcs[4];
  Arcs({false, false, false, false}, {y, z, ye, ze}, {x, xy, x, std::sqrt(x * x + ye * ye)}, arcs);
  result.RightAscension = Reduce2Pi(arcs[0]);
  result.Declination = arcs[1];
  alignas(64) const double place[8] = {result.Declination, result.Declination,
                                       theta - result.RightAscension};
  alignas(64) static const double placeSineCosine[8] = {0, 1, 1};
  alignas(64) double w[8];
  vector_trig::QuarterSines(place, placeSineCosine, 1, w);
  result.Altitude = ArcSin(sinPhi * w[0] + cosPhi * w[1] * w[2]);

  SphericalPosition topocentric;
  topocentric.Longitude = arcs[2] - dPsi;
  topocentric.Latitude = arcs[3];
  topocentric.Distance = result.Distance;

  // The Sun enters only the phase and the bright limb, which are not wanted here.
  const MoonOrientation o = MoonOrientationAt(topocentric, context, true, false);
  result.LibrationL = o.LibrationL;
  result.LibrationB = o.LibrationB;
  result.PositionAngle = o.PositionAngle;
  return result;
}

}  // namespace astro
