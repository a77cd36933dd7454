// The Moon seen from a place on the Earth: the observer's geocentric position on the WGS 84
// ellipsoid, the sidereal time, the parallax, and the librations, position angle and altitude
// that follow from them.
#pragma once

#include "astro/angles.h"
#include "astro/libration.h"
#include "astro/moon.h"

namespace astro {

// WGS 84: equatorial radius in km and flattening.
inline constexpr double Wgs84EquatorialRadiusKm = 6378.137;
inline constexpr double Wgs84Flattening = 1.0 / 298.257223563;

// A place on the Earth: geodetic latitude (north positive) and longitude (east positive) in
// radians, height above the ellipsoid in metres.
struct Observer {
  double Latitude = 0;
  double Longitude = 0;
  double Height = 0;
};

// The place's distance from the Earth's axis (rhoCosPhi) and from the equatorial plane
// (rhoSinPhi), both in units of the equatorial radius: Meeus, Astronomical Algorithms,
// chapter 11 (there for the IAU 1976 ellipsoid; here for WGS 84).
void ObserverGeocentric(const Observer& observer, double& rhoSinPhi, double& rhoCosPhi);
// The same from the sine and cosine of the place's latitude.
void ObserverGeocentric(const Observer& observer, double sinPhi, double cosPhi, double& rhoSinPhi,
                        double& rhoCosPhi);

// Greenwich mean sidereal time for jd on the UT scale, radians in [0, 2 pi): Meeus, chapter 12,
// formula 12.4.
double GreenwichMeanSiderealTime(double jd);
// The apparent one: the mean sidereal time plus the nutation in right ascension dPsi cos eps
// (dPsi the nutation in longitude, eps the true obliquity, both radians).
double GreenwichApparentSiderealTime(double jd, double dPsi, double eps);
// The same with the nutation in longitude and the cosine of the true obliquity of the context
// (made with its axis, EphemerisContextAt).
double GreenwichApparentSiderealTime(double jd, const EphemerisContext& context);

// Altitude above the horizon (radians, geometric, no refraction) of a body at hour angle
// hourAngle (west positive) and declination, seen from geodetic latitude: Meeus, formula 13.6.
double AltitudeOf(double hourAngle, double declination, double latitude);

// The Moon from the observer at the instant jd (UT; T = JulianCenturies(jd) for every series).
// The Moon's apparent geocentric place (geometric position, nutation, true obliquity) is
// corrected for parallax with the observer's geocentric position, the local apparent sidereal
// time giving its direction; the topocentric place then goes through the same libration and
// position-angle computation as the geocentric one. Radians.
struct TopocentricMoon {
  double LibrationL = 0;     // total libration in longitude seen from the observer
  double LibrationB = 0;     // in latitude
  double PositionAngle = 0;  // of the Moon's axis, at the topocentric place
  double RightAscension = 0, Declination = 0;  // topocentric, true equator and equinox of date
  double Distance = 0;                         // km, from the observer
  double Altitude = 0;  // geometric, above the ellipsoid's horizon, no refraction
};
TopocentricMoon TopocentricMoonAt(const Observer& observer, double jd);
// The same from the geocentric values of the instant, GeocentricMoonAt(JulianCenturies(jd)),
// which are not computed again.
TopocentricMoon TopocentricMoonAt(const Observer& observer, double jd,
                                  const GeocentricMoon& geocentric);
// The same with the local apparent sidereal time (radians) given: the instant's geocentric
// values may then be those of TT while the sidereal time is that of UT.
TopocentricMoon TopocentricMoonSeen(const Observer& observer, const GeocentricMoon& geocentric,
                                    double localSiderealTime);

}  // namespace astro
