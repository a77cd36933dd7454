// One instant of the display: the Moon's apparent place, its ephemeris, the pole direction.
// Shared by the window program and libration-cli. It puts together the Moon (ELP-2000/82), the
// Sun (VSOP87 from the planetary files), nutation and Laskar's obliquity as Meeus, "Astronomical
// Algorithms" (2nd ed., 1998), chapter 53 does.
//
// Time scale: T counts Julian centuries from J2000.0 of the Julian Day (UT), which is used as
// dynamical time; Delta T is neglected, as the published series for this purpose do.
#pragma once

#include <string>

#include "astro/angles.h"
#include "astro/moon_physical.h"
#include "astro/planets.h"

namespace astro {

// The fixed directory of the planetary files, with its trailing separator; set when the program
// is configured for its build tree or its install prefix.
extern const char PlanetDataDirectory[];

// Given T and the directory of the planetary files; returns the Moon's apparent right ascension
// (0 .. 2 pi) and declination, radians, and its physical ephemeris. Reads the planetary files of
// `directory` afresh on every call and throws IoError when they fail. On failure the outputs keep
// their previous contents and the term buffer is released.
void LibrationAt(double& rightAscension, double& declination, EphemerisResult& ephemeris, double T,
                 const std::string& directory = PlanetDataDirectory);

// The Earth's planetary terms from `directory`, read once; fails as LibrationAt would.
PlanetTerms ReadEarthTerms(const std::string& directory = PlanetDataDirectory);

// The same results as LibrationAt from files holding `earth`, without reading them again.
// Keeps no state: safe to call from several threads at once.
void LibrationAt(double& rightAscension, double& declination, EphemerisResult& ephemeris, double T,
                 const PlanetTerms& earth);

// Given the results of the last LibrationAt (radians) and the batch's rotation by minus the IAU
// mean obliquity; returns the lunar north pole relative to the ecliptic pole, x and y in degrees:
// the first two ecliptic components of the pole's unit vector divided by pi/180, x mirrored as
// on the sky seen from the Earth. The pole circles the ecliptic pole at about 1.5 degrees.
void PoleDirection(double& x, double& y, const EphemerisResult& ephemeris, double rightAscension,
                   double declination, const Matrix3& obliquityRotation);

}  // namespace astro
