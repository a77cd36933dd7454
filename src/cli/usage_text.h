// The lines that the help texts of the searching commands (best, events, lighting) share: the
// options they read with the same readers, described once.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace cli {

// The texts joined into one zero-terminated array at compile time.
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> JoinTexts(const char (&... texts)[N]) {
  std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
  std::size_t at = 0;
  ((std::copy_n(texts, N - 1, joined.begin() + at), at += N - 1), ...);
  return joined;
}

inline constexpr char ObserverUsage[] =
    "  --observer LAT,LON[,HEIGHT]\n"
    "                     the place: geodetic latitude -90 to 90 and longitude -180 to 360\n"
    "                     (degrees, east positive), height -500 to 100000 m above WGS 84;\n"
    "                     default LIBRATION_OBSERVER from the environment\n";

inline constexpr char TimeAndSpanUsage[] =
    "  --time HH.MM       the time of day in MEZ (UT + 1 h), or with --tz in that zone; also\n"
    "                     HH:MM or HH:MM:SS\n"
    "  --days N           length of the span, above 0 and at most 36525 days\n";

inline constexpr char LocalZoneUsage[] =
    "  --tz ZONE          local times in this IANA zone (Europe/Berlin), summer time included\n";

inline constexpr char PlanetDirUsage[] =
    "  --planet-dir DIR   directory of PLANETS.NDX and PLANETS.DAT instead of the built-in one\n";

}  // namespace cli
