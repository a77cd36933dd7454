#include "astro/observer_instant.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/delta_t.h"
#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/vector_trig.h"
#include "common/orthographic.h"

namespace astro {

namespace {

constexpr double Deg = static_cast<double>(DegToRad);
constexpr double Arcsec = static_cast<double>(ArcsecToRad);
constexpr double AstronomicalUnitKm = 149597870.0;

using common::Dot;
using common::Vec3;

Vec3 FromSpherical(double longitude, double latitude, double r) {
  return {r * std::cos(latitude) * std::cos(longitude),
          r * std::cos(latitude) * std::sin(longitude), r * std::sin(latitude)};
}
Vec3 Minus(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double AngleBetween(const Vec3& a, const Vec3& b) {
  const Vec3 c = Cross(a, b);
  return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b));
}

// pi/2 minus the sub-solar longitude in [0, 2 pi).
double ColongitudeOf(double subsolarLongitude) {
  double colongitude = static_cast<double>(HalfPi) - subsolarLongitude;
  if (colongitude < 0) colongitude += static_cast<double>(TwoPi);
  return colongitude < static_cast<double>(TwoPi) ? colongitude : 0.0;
}

// The apparent right ascensions and declinations of the Moon and the Sun (ecliptic places of
// the mean equinox of date) with the nutation in longitude, on the true obliquity: the
// equatorial turn of both in one batch of sines and cosines.
void ApparentPlaces(const SphericalPosition& moon, const SphericalPosition& sun,
                    const EphemerisContext& context, double& moonRa, double& moonDec,
                    double& sunRa, double& sunDec) {
  double v[8];
  vector_trig::SinesCosines({moon.Longitude + context.NutationLongitude, moon.Latitude,
                             sun.Longitude + context.NutationLongitude, sun.Latitude},
                            v);
  const double sinEps = context.SinTrueObliquity, cosEps = context.CosTrueObliquity;
  double ra[2], sinDec[2];
  for (int k = 0; k < 2; ++k) {
    const double sinLambda = v[4 * k], cosLambda = v[4 * k + 1];
    const double sinBeta = v[4 * k + 2], cosBeta = v[4 * k + 3];
    const double y = cosBeta * sinLambda * cosEps - sinBeta * sinEps;
    ra[k] = ArcTan2(y, cosBeta * cosLambda);
    if (ra[k] < 0.0) ra[k] = static_cast<double>(ra[k] + TwoPi);
    sinDec[k] = sinBeta * cosEps + cosBeta * sinEps * sinLambda;
  }
  moonRa = ra[0];
  sunRa = ra[1];
  moonDec = ArcSin(sinDec[0]);
  sunDec = ArcSin(sinDec[1]);
}

}  // namespace

SelenographicPoint MeanEarthPoint(double longitude, double latitude) {
  static const double cy = std::cos(MeanEarthAngleY * Arcsec),
                      sy = std::sin(MeanEarthAngleY * Arcsec);
  static const double cx = std::cos(MeanEarthAngleX * Arcsec),
                      sx = std::sin(MeanEarthAngleX * Arcsec);
  const Vec3 v = FromSpherical(longitude, latitude, 1);
  // The frame turned about y, then about x.
  const Vec3 a{cy * v.x - sy * v.z, v.y, sy * v.x + cy * v.z};
  const Vec3 b{a.x, cx * a.y + sx * a.z, -sx * a.y + cx * a.z};
  return {ArcTan2(b.y, b.x), ArcSin(b.z)};
}

SphericalPosition AdvanceSun(const SphericalPosition& sun, double T, double days) {
  // Mean motion in longitude, eccentricity and mean anomaly of the Earth's orbit.
  const double n = 36000.76983 / 36525 * Deg;  // radians a day
  const double e = 0.016708634 - 0.000042037 * T;
  const double M = (357.52911 + 35999.05029 * T) * Deg;
  SphericalPosition s = sun;
  s.Longitude = Reduce2Pi(sun.Longitude +
                          n * (1 + 2 * e * std::cos(M) + 2.5 * e * e * std::cos(2 * M)) * days);
  s.Distance = sun.Distance + n * e * std::sin(M) * days;
  return s;
}

SphericalPosition SunPlaceOfDate(const SphericalPosition& geometric, double T) {
  const double lambdaPrime = geometric.Longitude - (1.397 * T + 0.00031 * T * T) * Deg;
  const double dLambda = (-0.09033 + 0.03916 * (std::cos(lambdaPrime) + std::sin(lambdaPrime)) *
                                         std::tan(geometric.Latitude)) *
                         Arcsec;
  const double dBeta = 0.03916 * (std::cos(lambdaPrime) - std::sin(lambdaPrime)) * Arcsec;
  const double aberration = geometric.Distance > 0 ? -20.4898 * Arcsec / geometric.Distance : 0;
  return {geometric.Longitude + dLambda + aberration, geometric.Latitude + dBeta,
          geometric.Distance};
}

const SphericalPosition& SunTrack::NodeAt(double day) {
  // day is a whole number within the program's range of Julian Days, so the slot is defined.
  Node& n = nodes_[static_cast<std::size_t>(static_cast<std::int64_t>(day) & 7)];
  if (n.day != day) {
    n.day = day;
    n.place = SunGeocentric(earth_, JulianCenturies(day));
  }
  return n.place;
}

SphericalPosition SunTrack::At(double jdTt) {
  const double day = std::nearbyint(jdTt);
  if (!(std::fabs(day) < 1e9)) return SunGeocentric(earth_, JulianCenturies(jdTt));
  const SphericalPosition before = NodeAt(day - 1), here = NodeAt(day), after = NodeAt(day + 1);
  const double x = jdTt - day;  // -0.5 .. 0.5
  // Lagrange's parabola through the three: f0 + x (f1 - f-1) / 2 + x^2 (f1 - 2 f0 + f-1) / 2.
  const auto through = [x](double fm, double f0, double fp) {
    return f0 + x * (fp - fm) / 2 + x * x * (fp - 2 * f0 + fm) / 2;
  };
  const double twoPi = static_cast<double>(TwoPi);
  // The longitudes unwound about the middle one: the Sun moves a degree a day.
  const double lm = here.Longitude + std::remainder(before.Longitude - here.Longitude, twoPi);
  const double lp = here.Longitude + std::remainder(after.Longitude - here.Longitude, twoPi);
  SphericalPosition s;
  s.Longitude = Reduce2Pi(through(lm, here.Longitude, lp));
  s.Latitude = through(before.Latitude, here.Latitude, after.Latitude);
  s.Distance = through(before.Distance, here.Distance, after.Distance);
  return s;
}

namespace {

ObserverInstant InstantOf(double jdUt) {
  ObserverInstant r;
  r.JdUt = jdUt;
  r.DeltaT = DeltaT(jdUt);
  r.JdTt = jdUt + r.DeltaT / 86400;
  r.T = JulianCenturies(r.JdTt);
  return r;
}

// The rest of the instant once its times and geocentric Moon are there; with
// `moonApparentPlace` the Moon's apparent right ascension and declination as well (made beside
// the Sun's), its orientation's other values left as they are.
void Complete(ObserverInstant& r, const SphericalPosition& sunAtTt,
              const std::optional<Observer>& observer, bool sunOnTheMoon,
              bool moonApparentPlace = false);

}  // namespace

ObserverInstant ObserverInstantAt(double jdUt, const SphericalPosition& sunAtTt,
                                  const std::optional<Observer>& observer, bool sunOnTheMoon) {
  ObserverInstant r = InstantOf(jdUt);
  // The nutation and Laskar's obliquity once, in the context.
  r.Geocentric = GeocentricMoonAt(r.T);
  Complete(r, sunAtTt, observer, sunOnTheMoon);
  return r;
}

ObserverInstant ObserverInstantAt(double jdUt, const PlanetTerms& earth,
                                  const std::optional<Observer>& observer, bool sunOnTheMoon) {
  // Delta T once: the Sun's series at the instant's own TT.
  ObserverInstant r = InstantOf(jdUt);
  r.Geocentric = GeocentricMoonAt(r.T);
  Complete(r, SunGeocentric(earth, r.T), observer, sunOnTheMoon);
  return r;
}

ObserverInstant ObserverInstantNear(double jdUt, const DisplayInstant& row,
                                    const std::optional<Observer>& observer, bool sunOnTheMoon) {
  ObserverInstant r = InstantOf(jdUt);
  const EphemerisContext& near = row.Geocentric.Context;
  // The Moon's place and its arguments at TT; the slow parts of the context from the row.
  EphemerisContext context = near;
  context.T = r.T;
  // The arguments afresh, so that the Sun on the Moon has the same bits with and without a
  // place; the place carried on from the row's own sums where the row did that.
  context.Arguments = MoonArguments(r.T);
  r.Geocentric.Place = row.Carried && row.CarriedDt == r.T - near.T
                           ? row.Carried->Later
                           : MoonPosition(r.T, context.Arguments);
  r.Geocentric.Context = context;
  // The view from the place takes the apparent place alone.
  const bool placeAlone = observer && !sunOnTheMoon;
  if (!placeAlone) r.Geocentric.Orientation = MoonOrientationAt(r.Geocentric.Place, context);
  Complete(r, AdvanceSun(row.Sun, near.T, (r.T - near.T) * 36525), observer, sunOnTheMoon,
           placeAlone);
  return r;
}

namespace {

SunOnTheMoon SunOnTheMoonOf(const DisplayInstant& row, const SphericalPosition& sun,
                            const EphemerisContext& context) {
  const SubsolarPoint p = SubsolarPointOf(row.Geocentric.Place, sun, context);
  SunOnTheMoon r;
  r.Subsolar = MeanEarthPoint(p.L, p.B);
  r.Colongitude = ColongitudeOf(r.Subsolar.Longitude);
  return r;
}

}  // namespace

SunOnTheMoon SunOnTheMoonNear(double jdUt, const DisplayInstant& row) {
  const double T = JulianCenturies(TerrestrialTime(jdUt));
  const EphemerisContext& near = row.Geocentric.Context;
  EphemerisContext context = near;
  context.T = T;
  context.Arguments = MoonArguments(T);
  return SunOnTheMoonOf(row, SunPlaceOfDate(AdvanceSun(row.Sun, near.T, (T - near.T) * 36525), T),
                        context);
}

SunOnTheMoon SunOnTheMoonNear(const ObserverInstant& carried, const DisplayInstant& row) {
  // The carried instant holds the same Sun and arguments as SunOnTheMoonNear makes.
  return SunOnTheMoonOf(row, carried.Sun, carried.Geocentric.Context);
}

namespace {

void Complete(ObserverInstant& r, const SphericalPosition& sunAtTt,
              const std::optional<Observer>& observer, bool sunOnTheMoon,
              bool moonApparentPlace) {
  const double jdUt = r.JdUt;
  const EphemerisContext& context = r.Geocentric.Context;
  const double trueObliquity = context.MeanObliquity + context.NutationObliquity;

  r.Sun = SunPlaceOfDate(sunAtTt, r.T);
  MoonOrientation& moonPlace = r.Geocentric.Orientation;
  if (moonApparentPlace) {
    ApparentPlaces(r.Geocentric.Place, r.Sun, context, moonPlace.RightAscension,
                   moonPlace.Declination, r.SunRightAscension, r.SunDeclination);
  } else {
    const EquatorialPosition sunPlace = EclipticToEquatorial(
        r.Sun.Longitude + context.NutationLongitude, r.Sun.Latitude, trueObliquity);
    r.SunRightAscension = sunPlace.RightAscension;
    r.SunDeclination = sunPlace.Declination;
  }

  // The apparent sidereal time: the mean one of UT plus the nutation in right ascension.
  r.GreenwichSiderealTime = GreenwichApparentSiderealTime(jdUt, context);
  r.LocalSiderealTime = r.GreenwichSiderealTime;

  // The Moon, the Sun and the observer as vectors in km on the true equator of date, from one
  // batch of sines and cosines (and a second one for the place).
  const SphericalPosition& moon = r.Geocentric.Place;
  double v[8];
  vector_trig::SinesCosines({r.Geocentric.Orientation.Declination,
                             r.Geocentric.Orientation.RightAscension, r.SunDeclination,
                             r.SunRightAscension},
                            v);
  const auto vectorOf = [&v](int at, double distance) {
    const double sinDec = v[2 * at], cosDec = v[2 * at + 1];
    const double sinRa = v[2 * at + 2], cosRa = v[2 * at + 3];
    return Vec3{distance * cosDec * cosRa, distance * cosDec * sinRa, distance * sinDec};
  };
  const Vec3 m = vectorOf(0, moon.Distance);
  const Vec3 s = vectorOf(2, r.Sun.Distance * AstronomicalUnitKm);
  Vec3 o;
  if (observer) {
    r.FromPlace = true;
    r.LocalSiderealTime = Reduce2Pi(r.GreenwichSiderealTime + observer->Longitude);
    r.Moon = TopocentricMoonSeen(*observer, r.Geocentric, r.LocalSiderealTime);
    double w[8];
    vector_trig::SinesCosines(
        {r.LocalSiderealTime, r.LocalSiderealTime - r.SunRightAscension, observer->Latitude, 0},
        w);
    const double sinTheta = w[0], cosTheta = w[1], cosHour = w[3], sinPhi = w[4], cosPhi = w[5];
    r.SunAltitude = ArcSin(sinPhi * v[4] + cosPhi * v[5] * cosHour);
    double rhoSinPhi, rhoCosPhi;
    ObserverGeocentric(*observer, sinPhi, cosPhi, rhoSinPhi, rhoCosPhi);
    o = {Wgs84EquatorialRadiusKm * rhoCosPhi * cosTheta,
         Wgs84EquatorialRadiusKm * rhoCosPhi * sinTheta, Wgs84EquatorialRadiusKm * rhoSinPhi};
  } else {
    const MoonOrientation& g = r.Geocentric.Orientation;
    r.Moon.LibrationL = g.LibrationL;
    r.Moon.LibrationB = g.LibrationB;
    r.Moon.PositionAngle = g.PositionAngle;
    r.Moon.RightAscension = g.RightAscension;
    r.Moon.Declination = g.Declination;
    r.Moon.Distance = moon.Distance;
  }
  r.PhaseAngle = AngleBetween(Minus(o, m), Minus(s, m));
  r.IlluminatedFraction = (1 + std::cos(r.PhaseAngle)) / 2;

  if (!sunOnTheMoon) return;
  r.Ephemeris = MoonPhysicalEphemeris(moon, r.Sun, context, r.Geocentric.Orientation);
  r.SubObserver = MeanEarthPoint(r.Moon.LibrationL, r.Moon.LibrationB);
  r.Subsolar = MeanEarthPoint(r.Ephemeris.SubsolarL, r.Ephemeris.SubsolarB);
  r.Colongitude = ColongitudeOf(r.Subsolar.Longitude);
  r.Seen = r.Ephemeris;
  r.Seen.LibrationL = r.SubObserver.Longitude;
  r.Seen.LibrationB = r.SubObserver.Latitude;
  r.Seen.PositionAngle = r.Moon.PositionAngle;
  r.Seen.SubsolarL = r.Subsolar.Longitude;
  r.Seen.SubsolarB = r.Subsolar.Latitude;
  r.Seen.Colongitude = r.Colongitude;
  r.Seen.PhaseAngle = r.PhaseAngle;
  r.Seen.IlluminatedFraction = r.IlluminatedFraction;
}

}  // namespace

}  // namespace astro
