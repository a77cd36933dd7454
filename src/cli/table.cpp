// libration-cli table: the display's computation for a series of instants, as CSV rows.

#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "astro/angles.h"
#include "astro/delta_t.h"
#include "astro/libration.h"
#include "astro/observer_instant.h"
#include "astro/planet_stepper.h"
#include "astro/topocentric.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/output_format.h"
#include "cli/progress.h"
#include "cli/row_series.h"

namespace cli {

const char* const TableUsage =
    "usage: libration-cli table (--jd JD | --date D.M.YYYY [--time HH.MM]) [--step DAYS]\n"
    "                           [--count N] [--planet-dir DIR] [--jobs N]\n"
    "                           [--observer LAT,LON[,HEIGHT]] [--tz ZONE]\n"
    "                           [--format csv|json]\n"
    "\n"
    "Prints one CSV row per instant: the Moon's librations, position angle, phase, apparent\n"
    "right ascension and declination, and the direction of its north pole, as the libration\n"
    "display computes them, then the sub-solar point and the Sun's colongitude.\n"
    "\n"
    "  --jd JD            first instant as a Julian Day (UT)\n"
    "  --date D.M.YYYY    first instant as a civil date (astronomical year), also YYYY-MM-DD,\n"
    "                     or now for the system clock's present instant, with\n"
    "  --time HH.MM       the time of day in MEZ (UT + 1 h), hh.mm form, or HH:MM[:SS];\n"
    "                     default 0.00\n"
    "  --step DAYS        days from one row to the next (default 1)\n"
    "  --count N          number of rows (default 1)\n"
    "  --planet-dir DIR   directory of PLANETS.NDX and PLANETS.DAT instead of the built-in one\n"
    "  --jobs N           rows computed on N threads (default: the processors this process may\n"
    "                     use); the output is the same for every N\n"
    "  --observer LAT,LON[,HEIGHT]\n"
    "                     also the Moon seen from this place: geodetic latitude (north\n"
    "                     positive, -90 to 90) and longitude (east positive, -180 to 360) in\n"
    "                     degrees, height above the WGS 84 ellipsoid in metres (-500 to 100000,\n"
    "                     default 0); the comma separates the numbers, so decimals take a point\n"
    "  --tz ZONE          --date and --time in this IANA zone (Europe/Berlin), summer time\n"
    "                     included; the time column becomes datetime, ISO 8601 with the offset\n"
    "  --format FORMAT    csv (the default) or json (one document, the rows as objects with\n"
    "                     the CSV's names, written as they are computed)\n"
    "  --help, -h         this text\n"
    "\n"
    "pole_x and pole_y give the lunar north pole from the ecliptic pole, x as seen from the\n"
    "Earth; subsolar_l and subsolar_b the selenographic longitude and latitude of the point\n"
    "with the Sun in its zenith; colongitude the Sun's selenographic colongitude, 90 minus\n"
    "subsolar_l, from 0 to 360: the longitude of the morning terminator. These three are taken\n"
    "at TT = UT + Delta T with the Sun as seen (aberration), in the Moon's mean-Earth frame,\n"
    "the gazetteer's; the columns before them take the Julian Day (UT) as dynamical time.\n"
    "Angles are in degrees; illuminated_fraction is a fraction of the disc. --jd, --time and\n"
    "--step may use a decimal comma (0,05). With --observer five columns follow all others:\n"
    "topo_libration_l, topo_libration_b and topo_position_angle, the librations and the position\n"
    "angle from the place (parallax applied, in the frame of libration_l and libration_b),\n"
    "moon_altitude, the Moon's geometric altitude above the horizon (no refraction; below 0 the\n"
    "Moon is down), and topo_illuminated_fraction, the illuminated fraction of the disc seen\n"
    "from the place. These five take the series at TT = UT + Delta T (Espenak and Meeus) and the\n"
    "sidereal time at UT.\n"
    "Every row's instant must lie from Julian Day 990545 to 3912545 (19.12.-2001 to 31.1.6000,\n"
    "4000 years either side of 2000, where VSOP87 holds the Earth to an arcsecond); a first or\n"
    "last instant outside is refused. Dates are Julian up to 4.10.1582, Gregorian from\n"
    "15.10.1582; a day or time of day that does not exist is refused. While standard error is\n"
    "a terminal, a long table shows its progress there.\n";

namespace {

constexpr const char* Header =
    "jd,datetime_mez,libration_l,libration_b,optical_l,optical_b,physical_l,physical_b,"
    "position_angle,phase_angle,illuminated_fraction,bright_limb_angle,moon_ra,moon_dec,pole_x,"
    "pole_y,subsolar_l,subsolar_b,colongitude\n";
constexpr const char* ObserverHeader =
    ",topo_libration_l,topo_libration_b,topo_position_angle,moon_altitude,"
    "topo_illuminated_fraction\n";

// Room for one row: the Julian Day has at most 309 digits, the rest is short.
constexpr std::size_t MaxRowSize = 2048;

struct TableOptions {
  FirstInstant first;
  double step = 1;
  std::int64_t count = 1;
  std::string planetDir = astro::PlanetDataDirectory;
  std::optional<astro::Observer> observer;
  std::int64_t jobs = 0;  // 0: as many as the process may use
  Format format = Format::Csv;
};

// The observer's five columns of the instant carried to TT, each with its comma.
char* PutObserverColumns(char* p, char* end, const astro::ObserverInstant& in) {
  const astro::TopocentricMoon& t = in.Moon;
  using astro::Degrees;
  for (double v : {Degrees(t.LibrationL), Degrees(t.LibrationB), Degrees(t.PositionAngle),
                   Degrees(t.Altitude), in.IlluminatedFraction}) {
    p = PutFixed6(p, end, v);
  }
  return p;
}

// The instants of the rows.
InstantSeries Series(const TableOptions& o) {
  return {o.first.JulianDay(), o.step, o.count};
}

TableOptions ParseTableOptions(int argc, char** argv) {
  TableOptions o;
  OptionTable{
      {"--step", [&](ArgReader& a) { o.step = a.Days(); }},
      {"--count", [&](ArgReader& a) { o.count = a.WholeNumber(1, INT64_MAX, AtLeastOne); }},
      {"--planet-dir", [&](ArgReader& a) { o.planetDir = a.Directory(); }},
      {"--observer", [&](ArgReader& a) { o.observer = ObserverOption(a); }},
      {"--jobs", [&](ArgReader& a) { o.jobs = JobsOption(a); }},
      {"--format", [&](ArgReader& a) { o.format = FormatOption(a, false); }},
  }
      .Instant(o.first)
      .Read(argc, argv);
  o.first.Check();
  CheckSeries(o.first, Series(o));
  return o;
}

// The row of the instant jd, ending in a newline, written at p; returns the new end. The
// columns are decided here and in Header alone.
char* PutRow(char* p, char* end, double jd, astro::PlanetStepper& earth,
             const std::optional<astro::Observer>& observer, const FirstInstant& first) {
  const double T = astro::JulianCenturies(jd);
  // The pole is turned with each row's own obliquity. For a place, the Moon is carried on to
  // TT from the row's own sums.
  const double carry = observer ? astro::JulianCenturies(astro::TerrestrialTime(jd)) - T : 0.0;
  const astro::DisplayInstant instant = astro::DisplayInstantAt(T, T, earth, false, carry);
  const astro::EphemerisResult& e = instant.Moon.Ephemeris;
  const double ra = instant.Moon.RightAscension, dec = instant.Moon.Declination;
  const double x = instant.Pole.X, y = instant.Pole.Y;

  p = PutFixed6(p, end, jd);
  p += first.FormatTime(p, static_cast<std::size_t>(end - p), jd);
  *p++ = ',';
  using astro::Degrees;
  // The Sun on the Moon and the view from a place at TT, from the row's own sums; the Sun on
  // the Moon the same bits with and without a place.
  std::optional<astro::ObserverInstant> seen;
  if (observer) seen = astro::ObserverInstantNear(jd, instant, observer, false);
  const astro::SunOnTheMoon sun =
      seen ? astro::SunOnTheMoonNear(*seen, instant) : astro::SunOnTheMoonNear(jd, instant);
  for (double v :
       {Degrees(e.LibrationL), Degrees(e.LibrationB), Degrees(e.OpticalL), Degrees(e.OpticalB),
        Degrees(e.PhysicalL), Degrees(e.PhysicalB), Degrees(e.PositionAngle), Degrees(e.PhaseAngle),
        e.IlluminatedFraction, Degrees(e.BrightLimbAngle), Degrees(ra), Degrees(dec), x, y,
        Degrees(sun.Subsolar.Longitude), Degrees(sun.Subsolar.Latitude),
        Degrees(sun.Colongitude)}) {
    p = PutFixed6(p, end, v);
  }
  if (seen) p = PutObserverColumns(p, end, *seen);
  p[-1] = '\n';
  return p;
}

}  // namespace

void ReadTableOptions(int argc, char** argv) {
  (void)ParseTableOptions(argc, argv);
}

void Table(int argc, char** argv) {
  TableOptions o = ParseTableOptions(argc, argv);
  o.jobs = JobsToRun(o.jobs);
  // Read once for the whole table: the terms cannot change between rows of one run. Before the
  // header: a table that cannot have a single row writes nothing at all, but for the report
  // of a body with too many terms, which the table has always printed.
  astro::PlanetTerms earth;
  try {
    earth = astro::ReadEarthTerms(o.planetDir);
  } catch (const astro::TooManyTermsError&) {
    Output report;
    report.Append("!!! ERROR !!! Too many planetary terms !\n");
    report.Finish();
    throw;
  }
  JsonObject arguments;
  AddSeriesArguments(arguments, o.first, o.step, o.count, o.observer);
  FormattedOutput out(o.format, "table", arguments);
  std::string header = Header;
  if (o.first.zone) header.replace(header.find("datetime_mez"), 12, o.first.TimeColumn());
  if (o.observer) {
    out.Append(header.data(), header.size() - 1);  // the line goes on
    out.Append(ObserverHeader, std::strlen(ObserverHeader));
  } else {
    out.Append(header);
  }
  Progress progress("table", static_cast<double>(o.count));
  const InstantSeries series = Series(o);
  WriteRowSeries(out, series, o.jobs, progress, [&](std::string& text, double jd) {
    // Each thread turns the Sun's terms on from row to row, seeded afresh at every row whose
    // number is a multiple of the stepper's reseed span (the chunks of rows start at such
    // rows): a row's Sun is the same whichever thread forms it, and whatever it formed before.
    thread_local std::unique_ptr<astro::PlanetStepper> sun;
    thread_local const astro::PlanetTerms* sunTerms = nullptr;
    thread_local double sunStep = 0;
    if (!sun || sunTerms != &earth || sunStep != o.step) {
      sun = std::make_unique<astro::PlanetStepper>(earth, o.step / 36525);
      sunTerms = &earth;
      sunStep = o.step;
    }
    const long long i = o.step != 0 ? std::llround((jd - series.first) / o.step) : 0;
    if (i % astro::PlanetStepper::ReseedSteps == 0) sun->SeedAtNext();
    char row[MaxRowSize];
    const char* const end = PutRow(row, row + sizeof row, jd, *sun, o.observer, o.first);
    text.append(row, static_cast<std::size_t>(end - row));
  });
  out.Finish();
}

}  // namespace cli
