// Local time in a zone of the system's time-zone database (tzdata), summer time included, for
// the --tz option of every command. The C library reads the zone's file and applies both its
// listed transitions and the rule its footer gives for the years after them; nothing here knows
// a rule of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "astro/calendar.h"

namespace cli {

class TimeZone {
 public:
  // The zone called `name` (an IANA name such as Europe/Berlin, America/New_York or UTC), made
  // the process's local zone: the C library keeps one, so a program uses one zone at a time,
  // chosen before any thread starts. A name that is not a zone file of the database
  // ($TZDIR, else /usr/share/zoneinfo) is a UsageError naming --tz and the name.
  static TimeZone Use(std::string_view name);

  const std::string& Name() const { return name_; }

  // The zone's offset from UT, in seconds east, at the instant jd (UT).
  std::int64_t OffsetAt(double jd) const;

  // The Julian Day (UT) of a local date and hh.mm time of day in the zone. In the hour that the
  // clocks skip there is none (nullopt); in the hour they repeat, the first of the two.
  std::optional<double> JulianDayOfLocal(const astro::CalDate& date, double time) const;

  // jd as local ISO 8601 date and time with the offset, YYYY-MM-DDThh:mm:ss+hh:mm, seconds
  // rounded (an offset with seconds, as the local mean times before the zones had, gets them
  // too: +00:53:28); returns the number of characters written, at most size - 1.
  int Format(char* out, std::size_t size, double jd) const;

 private:
  explicit TimeZone(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

// jd as UT in ISO 8601 with the zone letter Z: YYYY-MM-DDThh:mm:ssZ, seconds rounded; returns the
// number of characters written, at most size - 1.
int FormatUtc(char* out, std::size_t size, double jd);

// jd in MEZ (UT + 1 h) with its offset: YYYY-MM-DDThh:mm:ss+01:00.
int FormatMez(char* out, std::size_t size, double jd);

}  // namespace cli
