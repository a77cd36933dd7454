// One instant of the display: the Moon's apparent place, its ephemeris, the pole direction.
// Shared by the window program and libration-cli. It puts together the Moon (ELP-2000/82), the
// Sun (VSOP87 from the planetary files), nutation and Laskar's obliquity as Meeus, "Astronomical
// Algorithms" (2nd ed., 1998), chapter 53 does.
//
// Time scale: T counts Julian centuries from J2000.0 of the Julian Day (UT), which is used as
// dynamical time; Delta T is neglected, as the published series for this purpose do.
#pragma once

#include <optional>
#include <string>

#include "astro/angles.h"
#include "astro/moon_physical.h"
#include "astro/planet_stepper.h"
#include "astro/planets.h"

namespace astro {

// The fixed directory of the planetary files, with its trailing separator; set when the program
// is configured for its build tree or its install prefix.
extern const char PlanetDataDirectory[];

// The Moon's apparent right ascension (0 .. 2 pi) and declination, radians, and its physical
// ephemeris at one instant.
struct Libration {
  double RightAscension = 0, Declination = 0;
  EphemerisResult Ephemeris;
};

// Everything of one instant that the geocentric results and the view from a place share, each
// computed once: the ephemeris context (obliquity, nutation, the Moon's arguments and physical
// librations), the Moon's geometric place and its librations, position angle and apparent place.
struct GeocentricMoon {
  EphemerisContext Context;
  SphericalPosition Place;
  MoonOrientation Orientation;
};
GeocentricMoon GeocentricMoonAt(double T);

// Given T and the Earth's terms; returns the Moon's apparent place and physical ephemeris.
// Keeps no state: safe to call from several threads at once.
Libration LibrationAt(double T, const PlanetTerms& earth);
// The same with the planetary files of `directory` read afresh for this call, so that a changed
// file takes effect at once; throws IoError when they fail.
Libration LibrationAt(double T, const std::string& directory = PlanetDataDirectory);

// The Earth's planetary terms from `directory`, read once; fails as LibrationAt would.
PlanetTerms ReadEarthTerms(const std::string& directory = PlanetDataDirectory);

// The rotation by minus the IAU 1976 mean obliquity of T, which turns an equatorial vector into
// the ecliptic frame.
Matrix3 EclipticRotation(double T);

// The lunar north pole relative to the ecliptic pole, in degrees: the first two ecliptic
// components of the pole's unit vector divided by pi/180, x mirrored as on the sky seen from the
// Earth. The pole circles the ecliptic pole at about 1.5 degrees.
struct PolePosition {
  double X = 0, Y = 0;
};
// Given the ephemeris and the apparent place of one instant (radians) and an EclipticRotation.
PolePosition PoleDirection(const EphemerisResult& ephemeris, double rightAscension,
                           double declination, const Matrix3& eclipticRotation);

// The display's instant: the libration of the Moon, its apparent place and the direction of its
// pole, as the window program plots and the table prints them. The pole is turned into the
// ecliptic with the obliquity of `poleObliquityT`: the display takes it at the start of each
// batch, the table at each row's own instant.
struct DisplayInstant {
  Libration Moon;
  PolePosition Pole;
  GeocentricMoon Geocentric;  // what the view from a place can reuse
  SphericalPosition Sun;      // the Sun's geometric place that the ephemeris took (SunGeocentric)
  // The Moon's geometric place carried on from the same sums by CarriedDt Julian centuries
  // (Delta T, for the view at TT), when the instant was asked for it.
  std::optional<CarriedMoon> Carried;
  double CarriedDt = 0;
};
// Without `sunOnTheMoon` the ephemeris leaves out the sub-solar point and the colongitude (0).
DisplayInstant DisplayInstantAt(double T, double poleObliquityT, const PlanetTerms& earth,
                                bool sunOnTheMoon = true);
// The same with the Sun from a stepper of the Earth's terms, for instants a step apart; with
// `carryDt` (Julian centuries, 0 for none) of at most CarriedMoonLimit, the Moon carried on by
// it as well, in Carried.
DisplayInstant DisplayInstantAt(double T, double poleObliquityT, PlanetStepper& earth,
                                bool sunOnTheMoon = true, double carryDt = 0);
// The same with the planetary files of `directory` read afresh for this call.
DisplayInstant DisplayInstantAt(double T, double poleObliquityT,
                                const std::string& directory = PlanetDataDirectory);

// What the display plots of an instant: the librations in longitude and latitude (radians) and
// the pole, the same bits as DisplayInstantAt's Moon.Ephemeris.LibrationL and LibrationB and
// Pole. The Sun enters none of them, so its series are not summed.
struct PlotInstant {
  double LibrationL = 0, LibrationB = 0;
  PolePosition Pole;
};
PlotInstant PlotInstantAt(double T, double poleObliquityT);

}  // namespace astro
