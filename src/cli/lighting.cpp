// libration-cli lighting --like: the instants at which the Moon is lit as at a given instant
// (the same colongitude and the same selenographic latitude of the Sun), visible from a place.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/angles.h"
#include "astro/lighting_events.h"
#include "astro/observing.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/output_format.h"
#include "cli/progress.h"
#include "cli/usage_text.h"
#include "common/language.h"

namespace cli {

namespace {

constexpr auto LightingUsageText = JoinTexts(
    "usage: libration-cli lighting --like (--jd JD | --date D.M.YYYY [--time HH.MM])\n"
    "                              --observer LAT,LON[,HEIGHT]\n"
    "                              (--jd JD | --date D.M.YYYY [--time HH.MM] | --date now)\n"
    "                              --days N [--tolerance DEG[,LAT]] [--moon-altitude MIN]\n"
    "                              [--sky civil|nautical|astronomical|day] [--top K]\n"
    "                              [--tz ZONE] [--format csv|json|ics] [--planet-dir DIR]\n"
    "\n"
    "Finds the instants in the N days from the first instant at which the Moon is lit as at\n"
    "the instant after --like: the Sun's colongitude within DEG (default 1) and its\n"
    "selenographic latitude within LAT degrees (default 0.3) of that instant's (the\n"
    "colongitude alone does not repeat the shadows), with the Moon at least MIN degrees high\n"
    "and the sky dark at the place. Lists the best K, ranked by closeness.\n"
    "\n"
    "  --like             the instant whose lighting to repeat: the --jd, or --date and --time,\n"
    "                     that follow it (the next ones give the span's first instant)\n",
    ObserverUsage,
    "  --jd JD            an instant as a Julian Day (UT)\n"
    "  --date D.M.YYYY    an instant as a civil date (astronomical year), also YYYY-MM-DD, or\n"
    "                     now for the system clock's present instant, with\n",
    TimeAndSpanUsage,
    "  --tolerance DEG[,LAT]\n"
    "                     the colongitude's tolerance, above 0 and at most 30 degrees, and\n"
    "                     the latitude's, above 0 and at most 3 degrees\n"
    "  --moon-altitude MIN  0 to 90 degrees (default 10)\n"
    "  --sky KIND         civil, nautical (the default), astronomical or day, as for best\n"
    "  --top K            the K closest instants, 1 to 10000 (default 10)\n",
    LocalZoneUsage, "  --format FORMAT    csv (the default), json or ics\n", PlanetDirUsage,
    "  --help, -h         this text\n"
    "\n"
    "CSV columns: rank,instant_utc,instant_local,lighting_distance,colongitude,sun_latitude,\n"
    "topo_libration_l,topo_libration_b,moon_altitude,sun_altitude,start_local,end_local.\n"
    "Each row is the closest instant of one span in which all conditions hold (start and\n"
    "end); lighting_distance is the differences of colongitude and latitude, each in units\n"
    "of its tolerance, as a Euclidean norm: 0 is the same lighting, 1 the edge of a\n"
    "tolerance. The observer's librations are shown, not ranked by: they change what lies\n"
    "near the limb.\n");

}  // namespace

const char* const LightingUsage = LightingUsageText.data();

namespace {

constexpr const char* Header =
    "rank,instant_utc,instant_local,lighting_distance,colongitude,sun_latitude,"
    "topo_libration_l,topo_libration_b,moon_altitude,sun_altitude,start_local,end_local\n";

struct LightingOptions {
  FirstInstant like;
  bool likeGiven = false;
  std::optional<astro::Observer> observer;
  FirstInstant first;
  std::optional<double> days;
  astro::LightingTarget target;
  std::int64_t top = 10;
  Format format = Format::Csv;
  std::string planetDir = astro::PlanetDataDirectory;
};

LightingOptions ParseLightingOptions(int argc, char** argv) {
  LightingOptions o;
  // 1: the like's instant comes next; 2: after its --date, its --time may come.
  int likeState = 0;
  // The reader of an option that is not the like's instant: it ends that instant.
  const auto plain = [&likeState](OptionTable::Reader read) {
    return [&likeState, read = std::move(read)](ArgReader& a) {
      likeState = 0;
      read(a);
    };
  };
  OptionTable{
      // For both instants and the output.
      {"--tz", [&](ArgReader& a) { o.first.zone = TimeZone::Use(a.Value()); }},
      {"--like",
       [&](ArgReader&) {
         if (o.likeGiven) throw UsageError{"--like: given twice"};
         o.likeGiven = true;
         likeState = 1;
       }},
      {"--jd",
       [&](ArgReader& a) {
         (likeState == 1 ? o.like : o.first).Accept(a);
         likeState = 0;
       }},
      {"--date",
       [&](ArgReader& a) {
         const bool like = likeState == 1;
         (like ? o.like : o.first).Accept(a);
         likeState = like ? 2 : 0;
       }},
      {"--time",
       [&](ArgReader& a) {
         (likeState == 2 ? o.like : o.first).Accept(a);
         likeState = 0;
       }},
      {"--observer", plain([&](ArgReader& a) { o.observer = ObserverOption(a); })},
      {"--days", plain([&](ArgReader& a) { o.days = SearchDaysOption(a); })},
      {"--tolerance", plain([&](ArgReader& a) {
         const auto v = a.Value();
         const std::size_t comma = v.find(',');
         const auto dc = ParseReal(v.substr(0, comma));
         const auto db = comma == std::string_view::npos ? std::optional<double>(0.3)
                                                         : ParseReal(v.substr(comma + 1));
         if (!dc || !db || !(*dc > 0 && *dc <= 30) || !(*db > 0 && *db <= 3)) {
           throw a.Bad(v, "DEG[,LAT]: above 0 and at most 30 degrees, and at most 3");
         }
         o.target.ColongitudeTolerance = *dc;
         o.target.LatitudeTolerance = *db;
       })},
      {"--moon-altitude",
       plain([&](ArgReader& a) { o.target.MoonAltitudeMin = MoonAltitudeOption(a); })},
      {"--sky", plain([&](ArgReader& a) { o.target.SunAltitudeMax = SkyOption(a); })},
      {"--top", plain([&](ArgReader& a) {
         o.top = a.WholeNumber(1, 10000, "a whole number from 1 to 10000");
       })},
      {"--format", plain([&](ArgReader& a) { o.format = FormatOption(a, true); })},
      {"--planet-dir", plain([&](ArgReader& a) { o.planetDir = a.Directory(); })},
  }
      .Read(argc, argv);
  if (!o.likeGiven) throw UsageError{"--like: missing, the instant whose lighting to repeat"};
  o.like.zone = o.first.zone;
  if (!o.like.jd && !o.like.date && !o.like.now) {
    throw UsageError{"--like: needs an instant after it (--jd JD, or --date and --time)"};
  }
  o.like.Check();
  RequireObserver(o.observer);
  CheckSpan(o.first, o.days, o.format);
  const double likeJd = o.like.JulianDay();
  if (!(likeJd >= EarliestJulianDay && likeJd <= LatestJulianDay)) {
    throw UsageError{std::string("--like: the instant lies outside the instants computed, ") +
                     InstantRangeText};
  }
  return o;
}

}  // namespace

void ReadLightingOptions(int argc, char** argv) {
  (void)ParseLightingOptions(argc, argv);
}

void Lighting(int argc, char** argv) {
  LightingOptions o = ParseLightingOptions(argc, argv);
  const astro::PlanetTerms earth = astro::ReadEarthTerms(o.planetDir);
  const double likeJd = o.like.JulianDay();
  const astro::SunOverPoint like = astro::SunOverPointAt(earth, likeJd, 0, 0);
  o.target.Colongitude = like.Colongitude;
  o.target.SunLatitude = like.SunLatitude;
  const double jd0 = o.first.JulianDay();

  std::vector<astro::LightingMatch> matches;
  {
    Progress progress("lighting", 1);
    matches = astro::FindLightingMatches(earth, *o.observer, o.target, jd0, jd0 + *o.days);
    progress.Update(1);
  }
  std::stable_sort(matches.begin(), matches.end(),
                   [](const auto& a, const auto& b) { return a.Distance < b.Distance; });
  if (matches.size() > static_cast<std::size_t>(o.top)) {
    matches.resize(static_cast<std::size_t>(o.top));
  }

  JsonObject arguments;
  arguments.Instant("like", likeJd, o.first);
  arguments.Number("like_colongitude", o.target.Colongitude);
  arguments.Number("like_sun_latitude", o.target.SunLatitude);
  arguments.Place("observer", *o.observer);
  AddSpanArguments(arguments, o.first, jd0, *o.days);
  arguments.Number("colongitude_tolerance", o.target.ColongitudeTolerance);
  arguments.Number("latitude_tolerance", o.target.LatitudeTolerance);
  arguments.Number("moon_altitude", o.target.MoonAltitudeMin);
  arguments.NumberOrNull("sun_altitude_max", o.target.SunAltitudeMax);
  arguments.Integer("top", o.top);
  arguments.Zone(o.first);
  FormattedOutput out(o.format, "lighting", arguments, o.observer);
  out.Append(Header);
  const bool english = common::LanguageFromEnvironment() == common::Language::English;
  const astro::ObservingSite site(earth, *o.observer, 0, 0);
  const std::string likeText = LocalText(o.first, likeJd);
  char row[2048];
  std::int64_t rank = 0;
  for (const astro::LightingMatch& m : matches) {
    const astro::SunOverPoint sun = astro::SunOverPointAt(earth, m.Best, 0, 0);
    const astro::ObservingState s = site.At(m.Best);
    char* p = row;
    char* const end = row + sizeof row;
    p = PutZeroPadded(p, ++rank, 1);
    *p++ = ',';
    p += FormatUtc(p, static_cast<std::size_t>(end - p), m.Best);
    *p++ = ',';
    p += o.first.FormatLocal(p, static_cast<std::size_t>(end - p), m.Best);
    *p++ = ',';
    for (const double v : {m.Distance, sun.Colongitude, sun.SunLatitude, s.LibrationL, s.LibrationB,
                           s.MoonAltitude, s.SunAltitude}) {
      p = PutFixed6(p, end, v);
    }
    p += o.first.FormatLocal(p, static_cast<std::size_t>(end - p), m.Window.Start);
    *p++ = ',';
    p += o.first.FormatLocal(p, static_cast<std::size_t>(end - p), m.Window.End);
    *p++ = '\n';
    out.Append(row, static_cast<std::size_t>(p - row));

    if (out.Kind() == Format::Ics) {
      CalendarEntry c;
      c.Start = m.Window.Start;
      c.End = m.Window.End;
      c.Uid = CalendarUid("lighting", likeText, o.observer, m.Best);
      char text[512];
      std::snprintf(text, sizeof text,
                    english ? "Lighting as at %s: distance %.2f" : "Licht wie am %s: Abstand %.2f",
                    likeText.c_str(), m.Distance);
      c.Summary = text;
      const std::string best = LocalText(o.first, m.Best);
      std::snprintf(text, sizeof text,
                    english ? "Closest %s. Colongitude %.2f deg, Sun's latitude %.2f deg. "
                              "Libration %.2f, %.2f deg. Moon altitude %.1f deg."
                            : "Am nächsten %s. Colongitude %.2f Grad, Breite der Sonne %.2f Grad. "
                              "Libration %.2f, %.2f Grad. Mondhöhe %.1f Grad.",
                    best.c_str(), sun.Colongitude, sun.SunLatitude, s.LibrationL, s.LibrationB,
                    s.MoonAltitude);
      c.Description = text;
      out.Entry(c);
    }
  }
  out.Finish();
  if (matches.empty()) {
    std::fprintf(stderr, "libration-cli: lighting: no instant with that lighting in the %g days\n",
                 *o.days);
  }
}

}  // namespace cli
