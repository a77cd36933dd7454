// VSOP87 series read from PLANETS.NDX / PLANETS.DAT into a per-instant term buffer.
#pragma once

#include <cstdint>
#include <string>

#include "astro/moon.h"

namespace astro {

inline constexpr int TermBufferSize = 2637;

struct SeriesTerm {
  double A = 0, B = 0, C = 0;
};
struct SeriesRange {
  std::int16_t First = 0, Count = 0;
};
// Series (coordinate c, power p) is Series[6 * c + p]; c = 0 L, 1 B, 2 R.
struct PlanetIndexRecord {
  SeriesRange Series[18];
};

void OpenPlanetData(const std::string& directory);
void LoadPlanetTerms(std::int32_t body);
void PlanetHeliocentric(std::int32_t body, SphericalPosition& position, double T);
void SunGeocentric(std::int32_t body, SphericalPosition& position, double T);
void ClosePlanetData();

}  // namespace astro
