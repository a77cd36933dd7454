#include "cli/feature_common.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/libration.h"

namespace cli {

const char* const FeatureInstantRangeText =
    "4000 years either side of the year 2000 (Julian Days 990545 to 3912545), where the "
    "theories hold";

std::optional<astro::Observer> ParseObserverPlace(std::string_view s) {
  double v[3] = {0, 0, 0};
  int n = 0;
  for (std::size_t start = 0;; ++n) {
    const std::size_t comma = s.find(',', start);
    if (n == 3) return std::nullopt;
    const auto number = ParseReal(s.substr(start, comma - start));
    if (!number) return std::nullopt;
    v[n] = *number;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (n < 1 || !(v[0] >= -90 && v[0] <= 90) || !(v[1] >= -180 && v[1] < 360) ||
      !(v[2] >= -500 && v[2] <= 100000)) {
    return std::nullopt;
  }
  return astro::Observer{static_cast<double>(v[0] * astro::DegToRad),
                         static_cast<double>(v[1] * astro::DegToRad), v[2]};
}

astro::Observer ObserverOption(ArgReader& args) {
  const auto v = args.Value();
  const auto place = ParseObserverPlace(v);
  if (!place) {
    throw args.Bad(v,
                   "LAT,LON[,HEIGHT]: latitude -90 to 90, longitude -180 to 360 (degrees, "
                   "decimal point), height -500 to 100000 m");
  }
  return *place;
}

std::string NameList(const std::vector<const astro::LunarFeature*>& features) {
  std::string text;
  for (const astro::LunarFeature* f : features) {
    if (!text.empty()) text += ", ";
    text += f->name;
  }
  return text;
}

const astro::LunarFeature& ResolveFeature(const std::vector<astro::LunarFeature>& all,
                                          std::string_view name) {
  const astro::FeatureLookup lookup = astro::FindFeature(all, name);
  if (lookup.found != nullptr) return *lookup.found;
  std::string text;
  if (lookup.ambiguous) {
    text.append("the name \"").append(name).append("\" fits several features: ");
    text.append(NameList(lookup.nearest));
    if (lookup.nearest.size() == 5) text.append(", ...");
  } else {
    text.append("no feature is named \"").append(name).append("\"");
    if (!lookup.nearest.empty())
      text.append("; the nearest names: ").append(NameList(lookup.nearest));
  }
  text.append(" (see feature --list)");
  throw UsageError{text};
}

void CheckSeriesReach(const FirstInstant& first, double step, std::int64_t count) {
  const double jd = first.JulianDay();
  const char* option = first.jd ? "--jd" : first.time ? "--time" : "--date";
  if (!(jd >= FeatureEarliestJulianDay && jd <= FeatureLatestJulianDay)) {
    throw UsageError{std::string(option) + ": the first instant lies outside " +
                     FeatureInstantRangeText};
  }
  // The rows' Julian Days are sums of the step; the last one within a few units of the last
  // place of the exact product.
  const long double last =
      static_cast<long double>(jd) + static_cast<long double>(count - 1) * step;
  if (!(last >= FeatureEarliestJulianDay && last <= FeatureLatestJulianDay)) {
    throw UsageError{"--count: the last of " + std::to_string(count) + " rows lies outside " +
                     FeatureInstantRangeText};
  }
}

MoonSeen MoonAt(double jd, const astro::PlanetTerms& earth,
                const std::optional<astro::Observer>& observer) {
  MoonSeen seen;
  // The view from a place reuses the instant's geocentric values.
  const astro::DisplayInstant instant =
      astro::DisplayInstantAt(astro::JulianCenturies(jd), astro::JulianCenturies(jd), earth);
  seen.ephemeris = instant.Moon.Ephemeris;
  if (observer) {
    const astro::TopocentricMoon t = astro::TopocentricMoonAt(*observer, jd, instant.Geocentric);
    seen.ephemeris = astro::SeenFrom(seen.ephemeris, t);
    seen.altitude = t.Altitude;
  }
  return seen;
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendShortest(std::string& out, double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

}  // namespace cli
