// The planets' heliocentric places from the VSOP87 theory, version D (Bretagnon and Francou,
// 1988: spherical coordinates referred to the ecliptic and equinox of the date), as Meeus,
// "Astronomical Algorithms" (2nd ed., 1998), chapters 25 and 32 use it. The series are read from
// PLANETS.NDX / PLANETS.DAT into a term buffer that lives from OpenPlanetData to ClosePlanetData.
//
// Time scale: T counts Julian centuries from J2000.0 of the Julian Day (UT), which is used as
// dynamical time; Delta T is neglected, as the published series for this purpose do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astro/moon.h"
#include "astro/series_sum.h"

namespace astro {

inline constexpr int TermBufferSize = 2637;
inline constexpr int SeriesPerBody = 18;

// A series' first record and its number of records: in PLANETS.DAT as read, in the term buffer
// once loaded.
struct SeriesRange {
  std::int16_t First = 0, Count = 0;
};
// Series (coordinate c, power p) is Series[6 * c + p]; c = 0 L, 1 B, 2 R.
struct PlanetIndexRecord {
  SeriesRange Series[SeriesPerBody];
};

// Given the directory of the planetary files, with its trailing separator; opens a fresh, empty
// term buffer. Only the first 80 characters of the name count; a longer one fails at the load.
void OpenPlanetData(const std::string& directory);

// Given a body, 0 .. 8 (3 is the Earth; larger numbers are ignored); appends its series to the
// term buffer. Throws IoError when a file is missing, short or damaged, or the buffer is full.
void LoadPlanetTerms(std::int32_t body);

// Given a body loaded since the last OpenPlanetData and T; returns its heliocentric longitude
// (0 .. 2 pi) and latitude in radians and its distance from the Sun in astronomical units. A
// series not loaded adds nothing.
void PlanetHeliocentric(std::int32_t body, SphericalPosition& position, double T);

// Given the Earth's body number and T; returns the Sun's geometric geocentric place, the Earth's
// heliocentric one turned round: longitude (0 .. 2 pi) and latitude in radians, distance in
// astronomical units. Neither aberration, nutation nor the conversion to the FK5 frame is applied.
void SunGeocentric(std::int32_t body, SphericalPosition& position, double T);

// Releases the term buffer.
void ClosePlanetData();

// One body's terms read once, for callers that evaluate many instants from the same files
// (the table tool). Reading goes through an open period as above and fails in the same ways;
// evaluating gives the same values as the term buffer would, and touches no module state, so
// several threads may evaluate one PlanetTerms at the same time.
struct PlanetTerms {
  std::vector<SeriesTerm> Terms;
  PlanetIndexRecord Index{};  // First counts in Terms
  // The same terms as three arrays, for the evaluation.
  std::vector<double> Amplitudes, Phases, Frequencies;
  // The usable series, as numbers 6 c + p + 1, spread over four lanes of about equal length
  // whose sums are added up side by side; 0 ends a lane.
  std::int8_t Lanes[4][SeriesPerBody]{};
};
PlanetTerms ReadPlanetTerms(const std::string& directory, std::int32_t body);
void SunGeocentric(const PlanetTerms& terms, SphericalPosition& position, double T);

}  // namespace astro
