// libration-cli best: the spans in which a point of the Moon is turned towards an observer, lit
// at a useful height of the Sun, with the Moon high and the sky dark, ranked by how far it is
// turned towards the observer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/angles.h"
#include "astro/extremes.h"
#include "astro/features.h"
#include "astro/libration.h"
#include "astro/observing.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/feature_common.h"
#include "cli/output_format.h"
#include "cli/progress.h"
#include "cli/usage_text.h"
#include "common/language.h"

namespace cli {

namespace {

// The limits and defaults in this text are typed out by hand, apart from the checks themselves. A
// change of a range in ParseBestOptions or of a default in BestOptions, such as 10 for --top, has
// to be repeated here.
constexpr auto BestUsageText = JoinTexts(
    "usage: libration-cli best (NAME | --at LAT,LON) --observer LAT,LON[,HEIGHT]\n"
    "                          (--jd JD | --date D.M.YYYY [--time HH.MM] | --date now)\n"
    "                          --days N\n"
    "                          [--sun-at-feature MIN,MAX] [--moon-altitude MIN]\n"
    "                          [--sky civil|nautical|astronomical|day] [--max-distance DEG]\n"
    "                          [--top K] [--tz ZONE] [--format csv|json|ics]\n"
    "                          [--planet-dir DIR] [--gazetteer FILE]\n"
    "\n"
    "Finds the windows in the N days from the first instant in which all of these hold, and\n"
    "lists the best K, ranked by how far the feature is turned towards the observer:\n"
    "  1. the feature faces the observer: its centre is less than DEG (--max-distance,\n"
    "     default 90) from the sub-observer point of the topocentric libration;\n"
    "  2. the Sun stands MIN to MAX degrees over the feature (--sun-at-feature, default 0,30);\n"
    "  3. the Moon's centre stands at least MIN degrees high (--moon-altitude, default 15),\n"
    "     apparent altitude with the standard refraction;\n"
    "  4. the sky is dark: the Sun's centre below -6 (civil), -12 (nautical, the default) or\n"
    "     -18 degrees (astronomical); day sets no limit.\n"
    "\n"
    "  NAME               a feature of the lunar gazetteer (see feature --list)\n"
    "  --at LAT,LON       an unnamed point: selenographic latitude (north positive, -90 to 90)\n"
    "                     and longitude (east positive, -180 to 360), degrees\n",
    ObserverUsage,
    "  --jd JD            first instant as a Julian Day (UT)\n"
    "  --date D.M.YYYY    first instant as a civil date (astronomical year), also YYYY-MM-DD,\n"
    "                     or now for the system clock's present instant, with\n",
    TimeAndSpanUsage,
    "  --sun-at-feature MIN,MAX\n"
    "                     the Sun's elevation over the feature, -90 <= MIN < MAX <= 90\n"
    "  --moon-altitude MIN  0 to 90 degrees\n"
    "  --max-distance DEG above 0 and at most 180 degrees\n"
    "  --top K            the K best windows, 1 to 10000 (default 10)\n",
    LocalZoneUsage,
    "  --format FORMAT    csv (the default), json (one document) or ics (an iCalendar file,\n"
    "                     one event a window)\n",
    PlanetDirUsage,
    "  --gazetteer FILE   the gazetteer to read instead of the installed one\n"
    "  --help, -h         this text\n"
    "\n"
    "CSV columns: rank,peak_utc,peak_local,start_local,end_local,duration_h,distance,\n"
    "mean_distance,topo_libration_l,topo_libration_b,sun_elevation,moon_altitude,moon_azimuth,\n"
    "sun_altitude,limb. The peak is the instant of the smallest distance in the window, and\n"
    "the values are those at the peak: distance from the sub-observer point and from the mean\n"
    "centre of the disc, the observer's librations, the Sun's elevation over the feature, the\n"
    "Moon's apparent altitude and azimuth (from north through east), the Sun's altitude, and\n"
    "limb, the side of the disc the feature stands on seen from the sub-observer point (N, NE,\n"
    "E, SE, S, SW, W, NW; east towards Mare Crisium). Windows are ranked by distance, equal\n"
    "ones the longer first. Local times are MEZ (+01:00) or, with --tz, the zone's; peak_utc\n"
    "is UT. Every series is taken at TT (UT plus Delta T); the feature's geometry and the\n"
    "observer's librations are in the Moon's mean-Earth frame, the gazetteer's. The scan\n"
    "steps by the longest time in which no condition can change at its\n"
    "fastest rate, so no window or gap longer than a minute is missed; edges are found to\n"
    "within five seconds, and windows running over an end of the span are cut there. No window\n"
    "at all is said on standard error, with exit code 0. The span lies within Julian Days\n"
    "990545 to 3912545, 4000 years either side of 2000. --jd, --time, --days, --moon-altitude\n"
    "and --max-distance may use a decimal comma (2,5).\n");

}  // namespace

// Points into BestUsageText, which has static storage, so the pointer holds for the whole run.
const char* const BestUsage = BestUsageText.data();

namespace {

// The order of the columns is that in which Best writes a row: the rank, the peak in UT, three
// local times, nine numbers from PutFixed6 and the limb. A column added here needs its value at
// the same place there.
constexpr const char* Header =
    "rank,peak_utc,peak_local,start_local,end_local,duration_h,distance,mean_distance,"
    "topo_libration_l,topo_libration_b,sun_elevation,moon_altitude,moon_azimuth,sun_altitude,"
    "limb\n";

// The optional members tell "not given" from a value. Once ParseBestOptions has returned, exactly
// one of name and at is set, and observer is filled from the option or the environment.
struct BestOptions {
  std::optional<std::string> name;
  std::optional<std::array<double, 2>> at;  // degrees
  std::optional<astro::Observer> observer;
  FirstInstant first;
  std::optional<double> days;
  astro::WindowConditions conditions;
  std::int64_t top = 10;
  Format format = Format::Csv;
  std::string planetDir = astro::PlanetDataDirectory;
  std::string gazetteer = astro::GazetteerPath;
};

// Each reader of the table writes straight into o, and a bad value throws UsageError at once.
// Rules that join several options can only be tested after Read, because the options may come in
// any order.
BestOptions ParseBestOptions(int argc, char** argv) {
  BestOptions o;
  using Lowest = ArgReader::Lowest;
  OptionTable{
      {"--at",
       [&](ArgReader& a) {
         // Latitude first, then longitude, kept in degrees; Best turns them into radians only when
         // it builds the site.
         const auto place =
             MoonPlaceOption(a, "LAT,LON: latitude -90 to 90, longitude -180 to 360 (degrees)");
         o.at = std::array<double, 2>{place.first, place.second};
       }},
      {"--observer", [&](ArgReader& a) { o.observer = ObserverOption(a); }},
      {"--days", [&](ArgReader& a) { o.days = SearchDaysOption(a); }},
      {"--sun-at-feature",
       [&](ArgReader& a) {
         // The comma separates the two numbers here, so they need a decimal point, unlike the
         // options that take a single number.
         const auto v = a.Value();
         const auto n = ParseRealList(v, 2, 2);
         // Only the outer side of each number is tested: 95,30 passes here and falls at the next
         // test. Together the two tests keep both numbers within -90 to 90. The negated form also
         // refuses a NaN.
         if (!n || !((*n)[0] >= -90 && (*n)[1] <= 90)) {
           throw a.Bad(v, "MIN,MAX: degrees from -90 to 90");
         }
         if (!((*n)[0] < (*n)[1])) throw a.Bad(v, "MIN,MAX with MIN below MAX");
         o.conditions.SunElevationMin = (*n)[0];
         o.conditions.SunElevationMax = (*n)[1];
       }},
      {"--moon-altitude",
       [&](ArgReader& a) { o.conditions.MoonAltitudeMin = MoonAltitudeOption(a); }},
      {"--max-distance",
       [&](ArgReader& a) {
         // Zero is excluded because a window needs a distance below this limit, and no distance is
         // below 0.
         o.conditions.MaxDistance =
             a.Real(0, 180, Lowest::Excluded, "an angle above 0 and at most 180 degrees");
       }},
      {"--sky", [&](ArgReader& a) { o.conditions.SunAltitudeMax = SkyOption(a); }},
      {"--top",
       [&](ArgReader& a) { o.top = a.WholeNumber(1, 10000, "a whole number from 1 to 10000"); }},
      {"--format", [&](ArgReader& a) { o.format = FormatOption(a, true); }},
      {"--planet-dir", [&](ArgReader& a) { o.planetDir = a.Directory(); }},
      {"--gazetteer", [&](ArgReader& a) { o.gazetteer = a.File(); }},
  }
      .Instant(o.first)
      .Words([&](ArgReader& a) {
        // Read hands over whatever is not in the table and does not start with two dashes, so a
        // mistyped short option such as -x arrives here and must be refused, or it would be taken
        // for a feature name.
        const std::string& word = a.Name();
        if (word.starts_with("-")) throw a.Unknown();
        // A name with a space has to be quoted in the shell: Mare Crisium as two arguments stores
        // Mare and then stops here at Crisium.
        if (o.name) throw UsageError{"best: one feature name only, got " + Quoted(word) + " too"};
        o.name = word;
      })
      .Read(argc, argv);
  // A malformed LIBRATION_OBSERVER is reported before a missing or doubled point.
  if (!o.observer) o.observer = ObserverFromEnvironment();
  // These two tests leave exactly one of the name and the point, which Best relies on when it
  // reads *o.at without a test of its own.
  if (o.name && o.at) throw UsageError{"--at: give either a feature name or --at, not both"};
  if (!o.name && !o.at) throw UsageError{"--at: missing (or a feature NAME), the point to watch"};
  // The environment has been asked above, so what remains for this call is the error when there is
  // no observer from either source.
  RequireObserver(o.observer);
  // Best reads *o.days without a test, so a missing --days must have been refused by the time this
  // function returns.
  CheckSpan(o.first, o.days, o.format);
  return o;
}

}  // namespace

// Runs the parser for its errors alone and drops the result. The gazetteer is not opened, so a
// feature name that it lacks shows up only in Best.
void ReadBestOptions(int argc, char** argv) {
  (void)ParseBestOptions(argc, argv);
}

// Settles the point in degrees, lets RankedWindows search the span, keeps the first rows of the
// ranked list and writes each as a CSV row, followed for ics by a calendar entry. Errors leave as
// exceptions; finding no window is a normal end.
void Best(int argc, char** argv) {
  const BestOptions o = ParseBestOptions(argc, argv);
  double latitude = 0, longitude = 0;  // degrees
  std::string subject;                 // the feature's name or the point
  if (o.name) {
    // The list lives only in this block, so the position and the name are copied out of it for use
    // further down.
    const std::vector<astro::LunarFeature> all = astro::ReadGazetteer(o.gazetteer);
    const astro::LunarFeature& f = ResolveFeature(all, *o.name);
    latitude = f.latitude;
    longitude = f.longitude;
    subject = f.name;
  } else {
    latitude = (*o.at)[0];
    longitude = (*o.at)[1];
    // An unnamed point gets its own coordinates as its name: 17 and -58.5 give "17,-58.5". The
    // shortest form keeps digits that the user did not type out of the titles.
    AppendShortest(subject, latitude);
    subject += ',';
    AppendShortest(subject, longitude);
  }

  const astro::PlanetTerms earth = astro::ReadEarthTerms(o.planetDir);
  // The site takes radians. The observer is in radians already, since ParseObserverPlace converts
  // it, while the point is still in degrees.
  const astro::ObservingSite site(earth, *o.observer,
                                  static_cast<double>(latitude * astro::DegToRad),
                                  static_cast<double>(longitude * astro::DegToRad));
  // Worked out once, so that the search and the reported arguments start from the same instant. It
  // throws when the local time is one that the clocks skip.
  const double jd0 = o.first.JulianDay();
  std::vector<astro::ObservingWindow> ranked;
  {
    // The inner block ends the progress object before the first row is put out.
    Progress progress("best", 1);
    ranked = astro::RankedWindows(site, o.conditions, jd0, *o.days,
                                  [&](double fraction) { progress.Update(fraction); });
  }
  // The list comes best first, so cutting its tail keeps the best ones. The option allows only 1
  // to 10000, so the cast to an unsigned type changes nothing.
  if (ranked.size() > static_cast<std::size_t>(o.top)) {
    ranked.resize(static_cast<std::size_t>(o.top));
  }

  // Records the values in force, defaults included, and not just the options that were typed.
  JsonObject arguments;
  arguments.Text("feature", subject);
  arguments.Number("latitude", latitude);
  arguments.Number("longitude", longitude);
  arguments.Place("observer", *o.observer);
  AddSpanArguments(arguments, o.first, jd0, *o.days);
  arguments.Number("sun_elevation_min", o.conditions.SunElevationMin);
  arguments.Number("sun_elevation_max", o.conditions.SunElevationMax);
  arguments.Number("moon_altitude", o.conditions.MoonAltitudeMin);
  // The limit is empty for --sky day, which stands for no limit, hence the null.
  arguments.NumberOrNull("sun_altitude_max", o.conditions.SunAltitudeMax);
  arguments.Number("max_distance", o.conditions.MaxDistance);
  arguments.Integer("top", o.top);
  arguments.Zone(o.first);
  FormattedOutput out(o.format, "best", arguments, o.observer);
  out.Append(Header);
  // The language affects only the texts of the calendar entries; the header and the message about
  // no window stay in English.
  const bool english = common::LanguageFromEnvironment() == common::Language::English;
  char row[2048];
  std::int64_t rank = 0;
  for (const astro::ObservingWindow& r : ranked) {
    char* p = row;
    char* const end = row + sizeof row;
    // Ranks count from 1 and are not padded. The same number goes into the description of the
    // calendar entry below.
    p = PutZeroPadded(p, ++rank, 1);
    *p++ = ',';
    p += FormatUtc(p, static_cast<std::size_t>(end - p), r.Peak);
    *p++ = ',';
    // The peak comes before the start and the end, as in the header, although it lies between them
    // in time.
    for (const double jd : {r.Peak, r.Window.Start, r.Window.End}) {
      p += o.first.FormatLocal(p, static_cast<std::size_t>(end - p), jd);
      *p++ = ',';
    }
    const astro::ObservingState& s = r.AtPeak;
    // The window's ends are in days, so 0.125 of a day becomes 3.000000 hours. PutFixed6 writes
    // the comma after each number, so the limb can follow directly.
    for (const double v :
         {(r.Window.End - r.Window.Start) * 24, s.Distance, s.MeanDistance, s.LibrationL,
          s.LibrationB, s.SunElevation, s.MoonAltitude, s.MoonAzimuth, s.SunAltitude}) {
      p = PutFixed6(p, end, v);
    }
    const char* const limb = astro::LimbName(static_cast<double>(s.LimbBearing * astro::DegToRad));
    for (const char* c = limb; *c != '\0'; ++c) *p++ = *c;
    *p++ = '\n';
    // The row carries no NUL at its end; its length is the distance p has moved.
    out.Append(row, static_cast<std::size_t>(p - row));
    if (out.Kind() == Format::Ics) {
      CalendarEntry c;
      c.Start = r.Window.Start;
      c.End = r.Window.End;
      // Made from the point, the observer and the peak but not from the rank, which shifts as soon
      // as other conditions let another window into the list.
      c.Uid = CalendarUid("best", subject, o.observer, r.Peak);
      char text[1024];
      // The size passed to snprintf cuts an overlong name instead of letting it run past the
      // buffer.
      std::snprintf(text, sizeof text,
                    english ? "%s: Libration %.1f deg" : "%s: Libration %.1f Grad", subject.c_str(),
                    s.Distance);
      c.Summary = text;
      const std::string peak = LocalText(o.first, r.Peak);
      // Both languages share one list of arguments, so their placeholders must keep the same kinds
      // in the same order. The rank is cast because %lld wants a long long, which std::int64_t
      // need not be.
      std::snprintf(text, sizeof text,
                    english ? "Rank %lld. Peak %s: %.1f deg from the sub-observer point, limb %s. "
                              "Sun %.1f deg over the feature. Moon altitude %.1f deg, azimuth "
                              "%.1f deg, Sun altitude %.1f deg."
                            : "Rang %lld. Höhepunkt %s: %.1f Grad vom Punkt unter dem Beobachter, "
                              "Rand %s. Sonne %.1f Grad über dem Objekt. Mondhöhe %.1f Grad, "
                              "Azimut %.1f Grad, Sonnenhöhe %.1f Grad.",
                    static_cast<long long>(rank), peak.c_str(), s.Distance, limb, s.SunElevation,
                    s.MoonAltitude, s.MoonAzimuth, s.SunAltitude);
      c.Description = text;
      out.Entry(c);
    }
  }
  // Has to follow the last row and entry, and runs for an empty list as well.
  out.Finish();
  // The notice goes to standard error so that it does not mix with the data, and the normal return
  // leaves the exit code at 0.
  if (ranked.empty()) {
    std::fprintf(stderr,
                 "libration-cli: best: no window in the %g days: the four conditions never hold "
                 "at once\n",
                 *o.days);
  }
}

}  // namespace cli
