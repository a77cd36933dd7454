// libration-cli table: the display's computation for a series of instants, as CSV rows.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "astro/angles.h"
#include "astro/libration.h"
#include "astro/obliquity.h"
#include "astro/topocentric.h"
#include "cli/cli_common.h"
#include "cli/commands.h"

namespace cli {

const char* const TableUsage =
    "usage: libration-cli table (--jd JD | --date D.M.YYYY [--time HH.MM]) [--step DAYS]\n"
    "                           [--count N] [--planet-dir DIR] [--observer LAT,LON[,HEIGHT]]\n"
    "\n"
    "Prints one CSV row per instant: the Moon's librations, position angle, phase, apparent\n"
    "right ascension and declination, and the direction of its north pole, as the libration\n"
    "display computes them, then the sub-solar point and the Sun's colongitude.\n"
    "\n"
    "  --jd JD            first instant as a Julian Day (UT)\n"
    "  --date D.M.YYYY    first instant as a civil date (astronomical year), with\n"
    "  --time HH.MM       the time of day in MEZ (UT + 1 h), hh.mm form; default 0.00\n"
    "  --step DAYS        days from one row to the next (default 1)\n"
    "  --count N          number of rows (default 1)\n"
    "  --planet-dir DIR   directory of PLANETS.NDX and PLANETS.DAT instead of the built-in one\n"
    "  --observer LAT,LON[,HEIGHT]\n"
    "                     also the Moon seen from this place: geodetic latitude (north\n"
    "                     positive, -90 to 90) and longitude (east positive, -180 to 360) in\n"
    "                     degrees, height above the WGS 84 ellipsoid in metres (-500 to 100000,\n"
    "                     default 0); the comma separates the numbers, so decimals take a point\n"
    "  --help             this text\n"
    "\n"
    "pole_x and pole_y give the lunar north pole from the ecliptic pole, x as seen from the\n"
    "Earth; subsolar_l and subsolar_b the selenographic longitude and latitude of the point\n"
    "with the Sun in its zenith; colongitude the Sun's selenographic colongitude, 90 minus\n"
    "subsolar_l, from 0 to 360: the longitude of the morning terminator.\n"
    "Angles are in degrees; illuminated_fraction is a fraction of the disc. --jd, --time and\n"
    "--step may use a decimal comma (0,05). With --observer four columns follow all others:\n"
    "topo_libration_l, topo_libration_b and topo_position_angle, the librations and the position\n"
    "angle from the place (parallax applied, local apparent sidereal time from the Julian Day as\n"
    "UT), and moon_altitude, the Moon's geometric altitude above the horizon (no refraction;\n"
    "below 0 the Moon is down).\n";

namespace {

constexpr const char* Header =
    "jd,datetime_mez,libration_l,libration_b,optical_l,optical_b,physical_l,physical_b,"
    "position_angle,phase_angle,illuminated_fraction,bright_limb_angle,moon_ra,moon_dec,pole_x,"
    "pole_y,subsolar_l,subsolar_b,colongitude\n";
constexpr const char* ObserverHeader =
    ",topo_libration_l,topo_libration_b,topo_position_angle,moon_altitude\n";

struct TableOptions {
  FirstInstant first;
  double step = 1;
  std::int64_t count = 1;
  std::string planetDir = astro::PlanetDataDirectory;
  std::optional<astro::Observer> observer;
};

// LAT,LON[,HEIGHT] in degrees and metres, each within its range; nothing otherwise.
std::optional<astro::Observer> ParseObserver(std::string_view s) {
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

// The observer's four columns for jd, each with its comma.
char* PutObserverColumns(char* p, char* end, const astro::Observer& observer, double jd) {
  astro::TopocentricMoon t;
  astro::TopocentricMoonAt(t, observer, jd);
  using astro::Degrees;
  for (double v : {Degrees(t.LibrationL), Degrees(t.LibrationB), Degrees(t.PositionAngle),
                   Degrees(t.Altitude)}) {
    p = PutFixed6(p, end, v);
  }
  return p;
}

TableOptions ParseTableOptions(int argc, char** argv) {
  TableOptions o;
  ArgReader args(argc, argv);
  while (args.Next()) {
    const std::string& opt = args.Name();
    if (o.first.Accept(args)) {
    } else if (opt == "--step") {
      const auto v = args.Value();
      const auto step = ParseDecimal(v);
      if (!step) throw args.Bad(v, "a number of days");
      o.step = *step;
    } else if (opt == "--count") {
      const auto v = args.Value();
      const auto count = ParseInt(v);
      if (!count || *count < 1) throw args.Bad(v, "a whole number of at least 1");
      o.count = *count;
    } else if (opt == "--planet-dir") {
      const auto v = args.Value();
      if (v.empty()) throw args.Bad(v, "a directory");
      o.planetDir = std::string(v);
      if (o.planetDir.back() != '/') o.planetDir += '/';
    } else if (opt == "--observer") {
      const auto v = args.Value();
      o.observer = ParseObserver(v);
      if (!o.observer) {
        throw args.Bad(v,
                       "LAT,LON[,HEIGHT]: latitude -90 to 90, longitude -180 to 360 (degrees, "
                       "decimal point), height -500 to 100000 m");
      }
    } else {
      throw args.Unknown();
    }
  }
  o.first.Check();
  return o;
}

}  // namespace

void Table(int argc, char** argv) {
  const TableOptions o = ParseTableOptions(argc, argv);
  double jd = o.first.JulianDay();
  Output out;
  if (o.observer) {
    out.Append(Header, std::strlen(Header) - 1);  // the line goes on
    out.Append(ObserverHeader, std::strlen(ObserverHeader));
  } else {
    out.Append(Header, std::strlen(Header));
  }
  astro::EphemerisResult e;
  double ra = 0, dec = 0;
  char row[2048];  // the Julian Day has at most 309 digits, the rest is short
  for (std::int64_t k = 0; k < o.count; ++k) {
    if (k > 0) jd += o.step;
    const double T = astro::JulianCenturies(jd);
    try {
      astro::LibrationAt(ra, dec, e, T, o.planetDir);
    } catch (...) {
      out.Finish();  // the rows computed so far
      throw;
    }
    double eps = 0, sinEps = 0, cosEps = 0;
    astro::MeanObliquity(eps, sinEps, cosEps, T);
    astro::Matrix3 rotation;
    astro::RotationX(rotation, -eps);
    double x = 0, y = 0;
    astro::PoleDirection(x, y, e, ra, dec, rotation);

    char* p = row;
    char* const end = row + sizeof row;
    p = PutFixed6(p, end, jd);
    p += FormatDateTime(p, static_cast<std::size_t>(end - p), jd);
    *p++ = ',';
    using astro::Degrees;
    for (double v :
         {Degrees(e.LibrationL), Degrees(e.LibrationB), Degrees(e.OpticalL), Degrees(e.OpticalB),
          Degrees(e.PhysicalL), Degrees(e.PhysicalB), Degrees(e.PositionAngle),
          Degrees(e.PhaseAngle), e.IlluminatedFraction, Degrees(e.BrightLimbAngle), Degrees(ra),
          Degrees(dec), x, y, Degrees(e.SubsolarL), Degrees(e.SubsolarB), Degrees(e.Colongitude)}) {
      p = PutFixed6(p, end, v);
    }
    if (o.observer) p = PutObserverColumns(p, end, *o.observer, jd);
    p[-1] = '\n';
    out.Append(row, static_cast<std::size_t>(p - row));
  }
  out.Finish();
}

}  // namespace cli
