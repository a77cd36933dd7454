// One instant of the display: the Moon's apparent place, its ephemeris, the pole direction.
// Shared by the window program and libration-cli.
#pragma once

#include <string>

#include "astro/angles.h"
#include "astro/moon_physical.h"
#include "astro/planets.h"

namespace astro {

// The fixed directory of the planetary files, with its trailing separator.
extern const std::string PlanetDataDirectory;

// Reads the planetary files of `directory` afresh on every call. On failure the outputs keep
// their previous contents and the term buffer is released.
void LibrationAt(double& rightAscension, double& declination, EphemerisResult& ephemeris, double T,
                 const std::string& directory = PlanetDataDirectory);

// The Earth's planetary terms from `directory`, read once; fails as LibrationAt would.
PlanetTerms ReadEarthTerms(const std::string& directory = PlanetDataDirectory);

// The same results as LibrationAt from files holding `earth`, without reading them again.
// Keeps no state: safe to call from several threads at once.
void LibrationAt(double& rightAscension, double& declination, EphemerisResult& ephemeris, double T,
                 const PlanetTerms& earth);

// The lunar north pole relative to the ecliptic pole, in degrees, from the results of the
// last LibrationAt and the batch's rotation by minus the IAU mean obliquity.
void PoleDirection(double& x, double& y, const EphemerisResult& ephemeris, double rightAscension,
                   double declination, const Matrix3& obliquityRotation);

}  // namespace astro
