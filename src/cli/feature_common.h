// What the feature and limb commands of libration-cli share: the observer option, the
// gazetteer and a name looked up in it, and the ephemeris of one instant from the Earth's centre
// or from a place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/features.h"
#include "astro/planets.h"
#include "astro/topocentric.h"
#include "cli/cli_common.h"

namespace cli {

// LAT,LON[,HEIGHT]: geodetic latitude -90 .. 90 and longitude -180 .. 360 in degrees, height
// -500 .. 100000 m above the WGS 84 ellipsoid (default 0); nothing otherwise.
std::optional<astro::Observer> ParseObserverPlace(std::string_view s);
// The reader's current option as such a place; a usage error otherwise.
astro::Observer ObserverOption(ArgReader& args);

// The feature of that name (exact, without case and diacritics, unique prefix); a usage error
// naming up to five nearest names otherwise.
const astro::LunarFeature& ResolveFeature(const std::vector<astro::LunarFeature>& all,
                                          std::string_view name);

// The names of the features, "A, B, C".
std::string NameList(const std::vector<const astro::LunarFeature*>& features);

// The instants feature and limb compute: 4000 Julian years either side of J2000.0, where VSOP87,
// the narrowest of the theories used, gives the Earth to about an arcsecond; far outside, the
// series lose all meaning and finally overflow.
inline constexpr double FeatureEarliestJulianDay = 990545.0;  // 2451545 - 4000 * 365.25
inline constexpr double FeatureLatestJulianDay = 3912545.0;   // 2451545 + 4000 * 365.25
extern const char* const FeatureInstantRangeText;

// The first instant and the last of count rows step days apart must lie within that span; a
// usage error naming the option otherwise.
void CheckSeriesReach(const FirstInstant& first, double step, std::int64_t count);

// The Moon at jd for the feature geometry: the geocentric ephemeris or, for an observer, the one
// with the observer's librations and position angle; altitude the Moon's geometric altitude
// from the observer, radians (0 without one).
struct MoonSeen {
  astro::EphemerisResult ephemeris;
  double altitude = 0;
};
MoonSeen MoonAt(double jd, const astro::PlanetTerms& earth,
                const std::optional<astro::Observer>& observer);

// Appends text as one CSV field: quoted, with its quotes doubled, where it holds a comma, a quote
// or a line break.
void AppendCsvField(std::string& out, std::string_view text);
// Appends v in the shortest form that reads back as the same double.
void AppendShortest(std::string& out, double v);

}  // namespace cli
