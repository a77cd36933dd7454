// VSOP87 series read from PLANETS.NDX / PLANETS.DAT into a per-instant term buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astro/moon.h"

namespace astro {

inline constexpr int TermBufferSize = 2637;
inline constexpr int SeriesPerBody = 18;

struct SeriesTerm {
  double A = 0, B = 0, C = 0;
};
struct SeriesRange {
  std::int16_t First = 0, Count = 0;
};
// Series (coordinate c, power p) is Series[6 * c + p]; c = 0 L, 1 B, 2 R.
struct PlanetIndexRecord {
  SeriesRange Series[SeriesPerBody];
};

void OpenPlanetData(const std::string& directory);
void LoadPlanetTerms(std::int32_t body);
void PlanetHeliocentric(std::int32_t body, SphericalPosition& position, double T);
void SunGeocentric(std::int32_t body, SphericalPosition& position, double T);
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
