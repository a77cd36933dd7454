// libration-cli events: the lighting events of the table in data/ (the Lunar X, the Golden
// Handle, ...) in a span, each with the part that can be seen from a place.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/angles.h"
#include "astro/features.h"
#include "astro/lighting_events.h"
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

constexpr auto EventsUsageText = JoinTexts(
    "usage: libration-cli events [--event NAME]... --observer LAT,LON[,HEIGHT]\n"
    "                            (--jd JD | --date D.M.YYYY [--time HH.MM] | --date now)\n"
    "                            --days N [--moon-altitude MIN]\n"
    "                            [--sky civil|nautical|astronomical|day] [--visible]\n"
    "                            [--tz ZONE] [--format csv|json|ics] [--planet-dir DIR]\n"
    "\n"
    "Lists every occurrence in the N days from the first instant of the lighting events of the\n"
    "table (the Lunar X, the Lunar V, the Golden Handle, the Straight Wall's dark and bright\n"
    "line: data/lighting-events.txt, with their sources), in order of time, and the part of\n"
    "each that can be seen from the place: the Moon at least MIN degrees high and the sky as\n"
    "dark as --sky asks.\n"
    "\n"
    "  --event NAME       only this event (repeatable; case does not matter); default all\n",
    ObserverUsage,
    "  --jd JD            first instant as a Julian Day (UT)\n"
    "  --date D.M.YYYY    first instant as a civil date (astronomical year), also YYYY-MM-DD,\n"
    "                     or now for the system clock's present instant, with\n",
    TimeAndSpanUsage,
    "  --moon-altitude MIN  the Moon's apparent altitude of a visible part, 0 to 90 degrees\n"
    "                     (default 10)\n"
    "  --sky KIND         the sky of a visible part: the Sun's centre below -6 (civil), -12\n"
    "                     (nautical, the default) or -18 degrees (astronomical); day: any sky\n"
    "  --visible          only the occurrences with a visible part\n",
    LocalZoneUsage,
    "  --format FORMAT    csv (the default), json (one document) or ics (an iCalendar file,\n"
    "                     one event an occurrence)\n",
    PlanetDirUsage,
    "  --help, -h         this text\n"
    "\n"
    "CSV columns: event,peak_utc,peak_local,start_local,end_local,duration_h,colongitude,\n"
    "sun_latitude,sun_elevation,moon_altitude,moon_azimuth,sun_altitude,visible_from,\n"
    "visible_to. An occurrence spans the time in which the event's condition holds (a range\n"
    "of the Sun's elevation over its reference point or of the colongitude, in the morning or\n"
    "the evening there); the peak is the instant of the event's best value. At the peak:\n"
    "the Sun's colongitude and selenographic latitude, its elevation over the reference\n"
    "point, the Moon's apparent altitude and azimuth and the Sun's altitude at the place.\n"
    "visible_from and visible_to are the longest visible part, empty where none is.\n"
    "The scan steps by the longest time in which no condition can change at its fastest\n"
    "rate, so no occurrence is missed; edges are found to within a minute, and occurrences\n"
    "running over an end of the span are cut there. The calendar's summary is German, or\n"
    "English under an English locale.\n");

}  // namespace

const char* const EventsUsage = EventsUsageText.data();

namespace {

constexpr const char* Header =
    "event,peak_utc,peak_local,start_local,end_local,duration_h,colongitude,sun_latitude,"
    "sun_elevation,moon_altitude,moon_azimuth,sun_altitude,visible_from,visible_to\n";

struct EventsOptions {
  std::vector<std::string> events;
  std::optional<astro::Observer> observer;
  FirstInstant first;
  std::optional<double> days;
  double moonAltitude = 10;
  std::optional<double> sky = -12.0;
  bool visibleOnly = false;
  Format format = Format::Csv;
  std::string planetDir = astro::PlanetDataDirectory;
};

EventsOptions ParseEventsOptions(int argc, char** argv) {
  EventsOptions o;
  OptionTable{
      {"--event",
       [&](ArgReader& a) {
         const auto v = a.Value();
         if (v.empty()) throw a.Bad(v, "the name of an event (see --help)");
         o.events.emplace_back(v);
       }},
      {"--observer", [&](ArgReader& a) { o.observer = ObserverOption(a); }},
      {"--days", [&](ArgReader& a) { o.days = SearchDaysOption(a); }},
      {"--moon-altitude", [&](ArgReader& a) { o.moonAltitude = MoonAltitudeOption(a); }},
      {"--sky", [&](ArgReader& a) { o.sky = SkyOption(a); }},
      {"--visible", [&](ArgReader&) { o.visibleOnly = true; }},
      {"--format", [&](ArgReader& a) { o.format = FormatOption(a, true); }},
      {"--planet-dir", [&](ArgReader& a) { o.planetDir = a.Directory(); }},
  }
      .Instant(o.first)
      .Read(argc, argv);
  RequireObserver(o.observer);
  CheckSpan(o.first, o.days, o.format);
  return o;
}

// The events asked for, in the table's order; a usage error naming --event for an unknown one.
std::vector<astro::LightingEvent> ChosenEvents(const std::vector<astro::LightingEvent>& all,
                                               const std::vector<std::string>& names) {
  if (names.empty()) return all;
  std::vector<astro::LightingEvent> chosen;
  for (const std::string& name : names) {
    const std::string folded = astro::FoldName(name);
    const astro::LightingEvent* found = nullptr;
    for (const astro::LightingEvent& e : all) {
      if (astro::FoldName(e.Name) == folded || astro::FoldName(e.GermanName) == folded) found = &e;
    }
    if (found == nullptr) {
      std::string list;
      for (const astro::LightingEvent& e : all) list += (list.empty() ? "" : ", ") + e.Name;
      throw UsageError{"--event: no event is named " + Quoted(name) + "; the events: " + list};
    }
    const bool twice = std::any_of(chosen.begin(), chosen.end(),
                                   [&](const auto& e) { return e.Name == found->Name; });
    if (!twice) chosen.push_back(*found);
  }
  return chosen;
}

struct Found {
  const astro::LightingEvent* event;
  const astro::ObservingSite* site;  // the event's reference point seen from the place
  astro::EventOccurrence occurrence;
  std::optional<astro::TimeWindow> visible;
};

// The local time of day hh:mm of jd.
std::string LocalClock(const FirstInstant& first, double jd) {
  const CivilDateTime t = first.LocalTime(jd);
  char text[8];
  char* p = PutZeroPadded(text, t.Hour, 2);
  *p++ = ':';
  p = PutZeroPadded(p, t.Minute, 2);
  return std::string(text, p);
}

}  // namespace

void ReadEventsOptions(int argc, char** argv) {
  (void)ParseEventsOptions(argc, argv);
}

void Events(int argc, char** argv) {
  const EventsOptions o = ParseEventsOptions(argc, argv);
  const std::vector<astro::LightingEvent> all =
      astro::ReadLightingEvents(astro::LightingEventsPath);
  const std::vector<astro::LightingEvent> chosen = ChosenEvents(all, o.events);
  const astro::PlanetTerms earth = astro::ReadEarthTerms(o.planetDir);
  const double jd0 = o.first.JulianDay();

  std::vector<astro::ObservingSite> sites;
  sites.reserve(chosen.size());
  std::vector<Found> found;
  {
    Progress progress("events", static_cast<double>(chosen.size()));
    double done = 0;
    for (const astro::LightingEvent& e : chosen) {
      const astro::ObservingSite& site =
          sites.emplace_back(earth, *o.observer, static_cast<double>(e.Latitude * astro::DegToRad),
                             static_cast<double>(e.Longitude * astro::DegToRad));
      for (const astro::EventOccurrence& occurrence :
           astro::FindEventOccurrences(earth, e, jd0, jd0 + *o.days)) {
        Found f{&e, &site, occurrence,
                astro::VisiblePart(site, occurrence.Span, o.moonAltitude, o.sky)};
        if (o.visibleOnly && !f.visible) continue;
        found.push_back(f);
      }
      progress.Update(++done);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.occurrence.Peak < b.occurrence.Peak;
  });

  JsonObject arguments;
  {
    std::string names;
    for (const astro::LightingEvent& e : chosen) names += (names.empty() ? "" : ", ") + e.Name;
    arguments.Text("events", names);
  }
  arguments.Place("observer", *o.observer);
  AddSpanArguments(arguments, o.first, jd0, *o.days);
  arguments.Number("moon_altitude", o.moonAltitude);
  arguments.NumberOrNull("sun_altitude_max", o.sky);
  arguments.Bool("visible_only", o.visibleOnly);
  arguments.Zone(o.first);
  FormattedOutput out(o.format, "events", arguments, o.observer);
  out.Append(Header);
  const bool english = common::LanguageFromEnvironment() == common::Language::English;
  char row[2048];
  for (const Found& f : found) {
    const astro::LightingEvent& e = *f.event;
    const astro::EventOccurrence& occ = f.occurrence;
    const astro::SunOverPoint sun =
        astro::SunOverPointAt(earth, occ.Peak, static_cast<double>(e.Latitude * astro::DegToRad),
                              static_cast<double>(e.Longitude * astro::DegToRad));
    const astro::ObservingState s = f.site->At(occ.Peak);

    std::string line;
    AppendCsvField(line, e.Name);
    char* p = row;
    char* const end = row + sizeof row;
    *p++ = ',';
    p += FormatUtc(p, static_cast<std::size_t>(end - p), occ.Peak);
    *p++ = ',';
    for (const double jd : {occ.Peak, occ.Span.Start, occ.Span.End}) {
      p += o.first.FormatLocal(p, static_cast<std::size_t>(end - p), jd);
      *p++ = ',';
    }
    for (const double v : {(occ.Span.End - occ.Span.Start) * 24, sun.Colongitude, sun.SunLatitude,
                           sun.Elevation, s.MoonAltitude, s.MoonAzimuth, s.SunAltitude}) {
      p = PutFixed6(p, end, v);
    }
    if (f.visible) {
      p += o.first.FormatLocal(p, static_cast<std::size_t>(end - p), f.visible->Start);
      *p++ = ',';
      p += o.first.FormatLocal(p, static_cast<std::size_t>(end - p), f.visible->End);
    } else {
      *p++ = ',';
    }
    *p++ = '\n';
    line.append(row, static_cast<std::size_t>(p - row));
    out.Append(line);

    if (out.Kind() == Format::Ics) {
      CalendarEntry c;
      c.Start = occ.Span.Start;
      c.End = occ.Span.End;
      c.Uid = CalendarUid("events", e.Name, o.observer, occ.Peak);
      const std::string& name = english ? e.Name : e.GermanName;
      if (f.visible) {
        c.Summary = name + (english ? " (visible " : " (sichtbar ") +
                    LocalClock(o.first, f.visible->Start) + "-" +
                    LocalClock(o.first, f.visible->End) + ")";
      } else {
        c.Summary = name + (english ? " (not visible)" : " (nicht sichtbar)");
      }
      char text[1024];
      const std::string peak = LocalText(o.first, occ.Peak);
      std::snprintf(text, sizeof text,
                    english ? "Peak %s. Colongitude %.2f deg, Sun's latitude %.2f deg, Sun %.2f "
                              "deg over the point. Moon altitude %.1f deg, azimuth %.1f deg, Sun "
                              "altitude %.1f deg.\nSource: %s"
                            : "Höhepunkt %s. Colongitude %.2f Grad, Breite der Sonne %.2f Grad, "
                              "Sonne %.2f Grad über dem Punkt. Mondhöhe %.1f Grad, Azimut %.1f "
                              "Grad, Sonnenhöhe %.1f Grad.\nQuelle: %s",
                    peak.c_str(), sun.Colongitude, sun.SunLatitude, sun.Elevation, s.MoonAltitude,
                    s.MoonAzimuth, s.SunAltitude, e.Source.c_str());
      c.Description = text;
      out.Entry(c);
    }
  }
  out.Finish();
  if (found.empty()) {
    std::fprintf(stderr, "libration-cli: events: no occurrence in the %g days\n", *o.days);
  }
}

}  // namespace cli
