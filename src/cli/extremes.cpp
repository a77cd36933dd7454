// libration-cli extremes: the turns of the geocentric libration in a span of days, and the limb
// that each greatest total libration turns towards the Earth.

#include "astro/extremes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/output_format.h"
#include "cli/progress.h"
#include "common/language.h"

namespace cli {

const char* const ExtremesUsage =
    "usage: libration-cli extremes (--jd JD | --date D.M.YYYY [--time HH.MM]) --days N\n"
    "                              [--tz ZONE] [--format csv|json|ics]\n"
    "\n"
    "Lists, sorted by time, every local maximum and minimum of the libration in longitude l\n"
    "and in latitude b, and every local maximum of the total libration sqrt(l^2 + b^2), in the\n"
    "N days from the first instant (both ends included), as CSV rows:\n"
    "jd,datetime_mez,kind,libration_l,libration_b,total,limb_angle,limb\n"
    "\n"
    "  --jd JD            first instant as a Julian Day (UT)\n"
    "  --date D.M.YYYY    first instant as a civil date (astronomical year), also YYYY-MM-DD,\n"
    "                     or now for the system clock's present instant, with\n"
    "  --time HH.MM       the time of day in MEZ (UT + 1 h), hh.mm form, or HH:MM[:SS];\n"
    "                     default 0.00\n"
    "  --days N           length of the span in days, more than 0 and at most 1000000\n"
    "  --tz ZONE          --date and --time in this IANA zone (Europe/Berlin), summer time\n"
    "                     included; the time column becomes datetime, ISO 8601 with the offset\n"
    "  --format FORMAT    csv (the default), json (one document) or ics (an iCalendar file,\n"
    "                     one event an extreme, at its instant)\n"
    "  --help, -h         this text\n"
    "\n"
    "kind is max_l, min_l, max_b, min_b or max_total. The librations are geocentric, the\n"
    "monthly extremes from which planning starts; \"table --observer\" then shows the night at\n"
    "one's own place. limb_angle is the direction of the libration on the Moon, atan2(l, b),\n"
    "0 to 360 degrees from the Moon's north through its east (towards Mare Crisium): the limb\n"
    "turned towards the Earth at that instant; limb names it as N, NE, E, SE, S, SW, W or NW.\n"
    "Angles are in degrees. Each instant is found to within a minute. --jd, --time and --days\n"
    "may use a decimal comma (29,5). The span must lie from Julian Day 990545 to 3912545, as for\n"
    "table. While standard error is a terminal, a long span shows its progress there.\n";

namespace {

constexpr const char* Header =
    "jd,datetime_mez,kind,libration_l,libration_b,total,limb_angle,limb\n";
constexpr double MaxDays = 1e6;

struct ExtremesOptions {
  FirstInstant first;
  std::optional<double> days;
  Format format = Format::Csv;
};

ExtremesOptions ParseExtremesOptions(int argc, char** argv) {
  ExtremesOptions o;
  OptionTable{
      {"--days",
       [&](ArgReader& a) {
         o.days = a.Real(0, MaxDays, ArgReader::Lowest::Excluded,
                         "a number of days above 0 and at most 1000000");
       }},
      {"--format", [&](ArgReader& a) { o.format = FormatOption(a, true); }},
  }
      .Instant(o.first)
      .Read(argc, argv);
  CheckSpan(o.first, o.days, o.format);
  return o;
}

const char* KindName(astro::ExtremeKind kind) {
  switch (kind) {
    case astro::ExtremeKind::MaxL:
      return "max_l";
    case astro::ExtremeKind::MinL:
      return "min_l";
    case astro::ExtremeKind::MaxB:
      return "max_b";
    case astro::ExtremeKind::MinB:
      return "min_b";
    case astro::ExtremeKind::MaxTotal:
      return "max_total";
  }
  return "";
}

}  // namespace

void ReadExtremesOptions(int argc, char** argv) {
  (void)ParseExtremesOptions(argc, argv);
}

void Extremes(int argc, char** argv) {
  const ExtremesOptions o = ParseExtremesOptions(argc, argv);
  const double jd0 = o.first.JulianDay();
  std::vector<astro::LibrationExtreme> extremes;
  {
    Progress progress("extremes", 1);
    extremes =
        astro::LibrationExtremes(jd0, *o.days, [&](double fraction) { progress.Update(fraction); });
  }
  JsonObject arguments;
  AddSpanArguments(arguments, o.first, jd0, *o.days);
  arguments.Zone(o.first);
  FormattedOutput out(o.format, "extremes", arguments);
  const bool english = common::LanguageFromEnvironment() == common::Language::English;
  std::string header = Header;
  if (o.first.zone) header.replace(header.find("datetime_mez"), 12, o.first.TimeColumn());
  out.Append(header);
  using astro::Degrees;
  char row[1024];  // the Julian Day has at most 309 digits, the rest is short
  for (const astro::LibrationExtreme& e : extremes) {
    char* p = row;
    char* const end = row + sizeof row;
    p = PutFixed6(p, end, e.Jd);
    p += o.first.FormatTime(p, static_cast<std::size_t>(end - p), e.Jd);
    *p++ = ',';
    const char* kind = KindName(e.Kind);
    p = std::strcpy(p, kind) + std::strlen(kind);
    *p++ = ',';
    const double angle = astro::LibrationDirection(e.LibrationL, e.LibrationB);
    for (double v : {Degrees(e.LibrationL), Degrees(e.LibrationB),
                     Degrees(std::hypot(e.LibrationL, e.LibrationB)), Degrees(angle)}) {
      p = PutFixed6(p, end, v);
    }
    const char* limb = astro::LimbName(angle);
    p = std::strcpy(p, limb) + std::strlen(limb);
    *p++ = '\n';
    out.Append(row, static_cast<std::size_t>(p - row));
    if (out.Kind() == Format::Ics) {
      CalendarEntry c;
      c.Start = c.End = e.Jd;
      c.Uid = CalendarUid("extremes", kind, std::nullopt, e.Jd);
      char text[512];
      std::snprintf(
          text, sizeof text,
          english ? "Libration %s: %.2f deg, limb %s" : "Libration %s: %.2f Grad, Rand %s", kind,
          Degrees(std::hypot(e.LibrationL, e.LibrationB)), limb);
      c.Summary = text;
      std::snprintf(text, sizeof text, "l %.3f, b %.3f, %s %.1f", Degrees(e.LibrationL),
                    Degrees(e.LibrationB), english ? "limb angle" : "Randwinkel", Degrees(angle));
      c.Description = text;
      out.Entry(c);
    }
  }
  out.Finish();
}

}  // namespace cli
