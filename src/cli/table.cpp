// libration-cli table: the display's computation for a series of instants, as CSV rows.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "astro/angles.h"
#include "astro/libration.h"
#include "cli/cli_common.h"
#include "cli/commands.h"

namespace cli {

const char* const TableUsage =
    "usage: libration-cli table (--jd JD | --date D.M.YYYY [--time HH.MM]) [--step DAYS]\n"
    "                           [--count N] [--planet-dir DIR]\n"
    "\n"
    "Prints one CSV row per instant: the Moon's librations, position angle, phase, apparent\n"
    "right ascension and declination, and the direction of its north pole, as the libration\n"
    "display computes them.\n"
    "\n"
    "  --jd JD            first instant as a Julian Day (UT)\n"
    "  --date D.M.YYYY    first instant as a civil date (astronomical year), with\n"
    "  --time HH.MM       the time of day in MEZ (UT + 1 h), hh.mm form; default 0.00\n"
    "  --step DAYS        days from one row to the next (default 1)\n"
    "  --count N          number of rows (default 1)\n"
    "  --planet-dir DIR   directory of PLANETS.NDX and PLANETS.DAT instead of the built-in one\n"
    "  --help             this text\n"
    "\n"
    "Angles are in degrees; illuminated_fraction is a fraction of the disc.\n";

namespace {

constexpr const char* Header =
    "jd,datetime_mez,libration_l,libration_b,optical_l,optical_b,physical_l,physical_b,"
    "position_angle,phase_angle,illuminated_fraction,bright_limb_angle,moon_ra,moon_dec,pole_x,"
    "pole_y\n";

struct TableOptions {
  FirstInstant first;
  double step = 1;
  std::int64_t count = 1;
  std::string planetDir = astro::PlanetDataDirectory;
};

// Every row's Julian Day must be a number. One addition of the step moves the sum by at most
// twice the step (the nearest double is never further away than the old sum), so the Julian
// Days of all rows lie within |first| + 2 (count - 1) |step|.
void CheckJulianDaysFinite(const TableOptions& o) {
  const double first = o.first.JulianDay();
  if (!std::isfinite(first)) {
    const char* option = o.first.jd ? "--jd" : o.first.time ? "--time" : "--date";
    throw UsageError{std::string(option) + ": the first instant is not a finite Julian Day"};
  }
  const long double reach = std::fabs(static_cast<long double>(first)) +
                            2.0L * static_cast<long double>(o.count - 1) * std::fabs(o.step);
  if (!(reach <= std::numeric_limits<double>::max())) {
    throw UsageError{"--step: " + std::to_string(o.count) +
                     " rows from the first instant may take the Julian Day beyond the "
                     "largest number"};
  }
}

TableOptions ParseTableOptions(int argc, char** argv) {
  TableOptions o;
  ArgReader args(argc, argv);
  while (args.Next()) {
    const std::string& opt = args.Name();
    if (o.first.Accept(args)) {
    } else if (opt == "--step") {
      const auto v = args.Value();
      const auto step = ParseReal(v);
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
    } else {
      throw args.Unknown();
    }
  }
  o.first.Check();
  CheckJulianDaysFinite(o);
  return o;
}

}  // namespace

void Table(int argc, char** argv) {
  const TableOptions o = ParseTableOptions(argc, argv);
  double jd = o.first.JulianDay();
  Output out;
  out.Append(Header, std::strlen(Header));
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
    for (double v : {Degrees(e.LibrationL), Degrees(e.LibrationB), Degrees(e.OpticalL),
                     Degrees(e.OpticalB), Degrees(e.PhysicalL), Degrees(e.PhysicalB),
                     Degrees(e.PositionAngle), Degrees(e.PhaseAngle), e.IlluminatedFraction,
                     Degrees(e.BrightLimbAngle), Degrees(ra), Degrees(dec), x, y}) {
      p = PutFixed6(p, end, v);
    }
    p[-1] = '\n';
    out.Append(row, static_cast<std::size_t>(p - row));
  }
  out.Finish();
}

}  // namespace cli
