// What the commands of libration-cli share: the option reader, the number and date parsers,
// the first instant, the buffered output and the CSV formatting of dates and angles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/calendar.h"
#include "astro/topocentric.h"
#include "cli/time_zone.h"
#include "common/number_text.h"

namespace cli {

// Wrong arguments: the one-line message, exit code 2.
struct UsageError {
  std::string text;
};

// Writes "libration-cli: " and the text on standard error; returns the exit code.
int Fail(int code, const std::string& text);
// The system's texts (strerror) of every report from now on in the language the environment
// gives the C library's messages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), the same in every
// command, the render program's too; numbers keep their decimal point.
void UseSystemTextsOfTheLocale();
// Runs a command: exit code 0, or 2 after a UsageError and 1 after an IoError, with its message.
int RunCommand(void (*run)(int argc, char** argv), int argc, char** argv);

// A whole finite decimal number, and a whole signed integer of 64 bits, nothing before or after
// them: the parsers the converter uses too.
using common::ParseInt;
using common::ParseReal;
// The same as ParseReal, where a comma may stand for the decimal point, as in the dialogs
// ("1,30").
std::optional<double> ParseDecimal(std::string_view s);
// fewest to most whole finite decimal numbers (ParseReal, so decimals take the point) apart by
// commas, nothing else; nothing otherwise.
std::optional<std::vector<double>> ParseRealList(std::string_view s, std::size_t fewest,
                                                 std::size_t most);
// D.M.YYYY or YYYY-MM-DD (ISO 8601, a year of at least four digits, a minus before it for years
// before 0), a day that the calendar has: Julian up to 4 October 1582, Gregorian from
// 15 October 1582 on (the days between were skipped), astronomical years (1 BC is 0).
std::optional<astro::CalDate> ParseDate(std::string_view s);
// A time of day HH.MM (a decimal comma allowed): hours 0 to 23, minutes below 60, which may have
// a fraction (1.305 is 01:30:30); or HH:MM[:SS], whole hours 0 to 23, minutes and seconds 0 to
// 59, given in the same hh.mm form (01:30:30 is 1.305).
std::optional<double> ParseTimeOfDay(std::string_view s);

// The instants libration-cli computes: 4000 Julian years either side of J2000.0, the span over
// which VSOP87 gives the Earth to about an arcsecond (the narrowest of the theories used: the
// obliquity polynomial holds for 10000 years either side, the Moon's series for several
// thousand years). Far outside, the series lose all meaning and finally overflow.
inline constexpr double EarliestJulianDay = 990545.0;  // 2451545 - 4000 * 365.25
inline constexpr double LatestJulianDay = 3912545.0;   // 2451545 + 4000 * 365.25
// The same span in words, for messages and help texts.
extern const char* const InstantRangeText;

// A value in an error message: in quotes, with control characters (C1 ones and bytes that are no
// UTF-8 too), quotes and backslashes escaped as in C, so that the message stays one line whatever
// the value holds (common::Quoted).
std::string Quoted(std::string_view value);
// An option, command or file name in a message: as it is, or Quoted where it holds controls.
std::string Shown(std::string_view name);

// Walks the options after the command word, each as `--name value` or `--name=value`.
class ArgReader {
 public:
  ArgReader(int argc, char** argv) : argc_(argc), argv_(argv) {}
  // Moves to the next option; false when there is none.
  bool Next();
  const std::string& Name() const { return name_; }
  // The option's value; a missing one is a usage error.
  std::string_view Value();
  // The usage error for a value that is not what the option expects.
  UsageError Bad(std::string_view value, const char* expected) const;
  UsageError Unknown() const;

  // The value as a number of days (a decimal comma allowed), for --step.
  double Days();
  // The value as a whole number from lowest to highest; `expected` says so in the error.
  std::int64_t WholeNumber(std::int64_t lowest, std::int64_t highest, const char* expected);
  // Whether a bounded real's lowest value is allowed itself.
  enum class Lowest { Included, Excluded };
  // The value as a real number (a decimal comma allowed) from lowest (included or not) to
  // highest (included); `expected` says so in the error.
  double Real(double lowest, double highest, Lowest lowestIs, const char* expected);
  // The value as WxH, whole numbers of pixels: width from smallestWidth, height from
  // smallestHeight, both at most largest.
  std::pair<std::int32_t, std::int32_t> Size(std::int32_t smallestWidth,
                                             std::int32_t smallestHeight, std::int32_t largest);
  // The value as a directory (--planet-dir), not empty, ending in a slash.
  std::string Directory();
  // The value as a file name (--gazetteer), not empty.
  std::string File();
  // The value as one of the given words, and what it stands for; `expected` lists them.
  template <typename T>
  T Choice(std::initializer_list<std::pair<std::string_view, T>> choices, const char* expected) {
    const auto v = Value();
    for (const auto& [word, meaning] : choices) {
      if (v == word) return meaning;
    }
    throw Bad(v, expected);
  }

 private:
  int argc_;
  char** argv_;
  int i_ = 1;  // argv_[1] is the command
  std::string name_;
  std::optional<std::string_view> inlineValue_;
};

// Whether text ends in suffix (given in lower case) without regard to the case of A to Z, with
// at least one character before it.
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// A picture file's kind, by its name's ending.
enum class ImageFormat { Gif, Png, Mp4, WebM };
// The file name of a picture to write (--out): not empty before its ending .gif or .png (with
// `videos` also .mp4 or .webm), in any case; a usage error otherwise.
std::pair<std::string, ImageFormat> ImageFileOption(ArgReader& args, bool videos = false);

// The options of the first instant.
inline constexpr std::array<std::string_view, 4> InstantOptions = {"--jd", "--date", "--time",
                                                                   "--tz"};

// The Julian Day (UT) of the system clock's present instant.
double JulianDayNow();

// The first instant of a command: --jd, or --date with an optional --time (MEZ, or with
// --tz ZONE the local time there), or --date now (the system clock, read once).
struct FirstInstant {
  std::optional<double> jd;
  std::optional<double> now;  // --date now: the instant it was read
  std::optional<astro::CalDate> date;
  std::optional<double> time;
  std::optional<TimeZone> zone;

  // Takes the reader's current option if it is one of InstantOptions; false otherwise.
  bool Accept(ArgReader& args);
  // Checks that exactly one instant was given; a usage error otherwise.
  void Check() const;
  double JulianDay() const;
  // The option that gave the first instant: "--jd" or "--date".
  const char* Option() const;

  // The name of the time column: datetime_mez, or with --tz datetime.
  const char* TimeColumn() const { return zone ? "datetime" : "datetime_mez"; }
  // jd in the time column's form: FormatDateTime, or with --tz TimeZone::Format.
  int FormatTime(char* out, std::size_t size, double jd) const;
  // jd as a local time with its offset: MEZ (+01:00), or with --tz the zone's.
  int FormatLocal(char* out, std::size_t size, double jd) const;
  // jd on that local clock: MEZ, or with --tz the zone's.
  CivilDateTime LocalTime(double jd) const;
};

// The options of a command as one table: each option's name with the reader of its value (or
// a flag's action). A command declares its options in it and reads them with Read; the walk
// over the arguments, the unknown options and the record of what was given are the table's.
class OptionTable {
 public:
  using Reader = std::function<void(ArgReader& args)>;
  struct Entry {
    std::string_view name;
    Reader read;
  };

  OptionTable(std::initializer_list<Entry> entries);
  // Adds --jd, --date, --time and --tz, read into first.
  OptionTable& Instant(FirstInstant& first);
  // The arguments that do not begin with "--" (such as a feature's NAME) go to take, the
  // argument in args.Name(); without it, each is an unknown option.
  OptionTable& Words(Reader take);
  // Reads the options after the command word: a usage error for one not in the table.
  void Read(int argc, char** argv);
  // Whether one of the options was given (after Read).
  bool AnyGiven(std::span<const std::string_view> names) const;

 private:
  std::vector<Entry> entries_;
  Reader words_;
  std::vector<std::string_view> given_;
};

// LAT,LON[,HEIGHT]: geodetic latitude -90 .. 90 and longitude -180 .. 360 in degrees, height
// -500 .. 100000 m above the WGS 84 ellipsoid (default 0), the numbers apart by commas (so
// decimals take the point); nothing otherwise.
std::optional<astro::Observer> ParseObserverPlace(std::string_view s);
// The reader's current option (--observer) as such a place; a usage error otherwise.
astro::Observer ObserverOption(ArgReader& args);
// The place LIBRATION_OBSERVER gives (the default of a command's --observer where it needs a
// place): none where the variable is unset or empty, a usage error naming it where it holds
// something else than such a place.
std::optional<astro::Observer> ObserverFromEnvironment();
// The place of a command that needs one: the one --observer gave, else the one of
// ObserverFromEnvironment; a usage error naming --observer where neither gives a place.
void RequireObserver(std::optional<astro::Observer>& observer);

// The value of --sky: the Sun's highest altitude of a dark enough sky, -6 (civil), -12
// (nautical) or -18 (astronomical); none for day, which sets no limit.
std::optional<double> SkyOption(ArgReader& args);

// The value of --moon-altitude: the Moon's lowest apparent altitude, 0 to 90 degrees.
double MoonAltitudeOption(ArgReader& args);

// Checks that the first instant and the last one of a command (lastJd, reached by lastOption)
// lie within EarliestJulianDay .. LatestJulianDay; a usage error naming the option otherwise.
// Every command calls it before computing anything.
void CheckInstants(const FirstInstant& first, double lastJd, const char* lastOption);

// Ends the program at once and without a word when standard output has gone away (a reader
// such as `head -1` that has what it wanted), as the standard tools end: by SIGPIPE.
[[noreturn]] void EndForClosedOutput();
// Writes text to standard output and flushes it; an IoError on "standard output" when that fails
// (EndForClosedOutput when the reader has gone).
void WriteStandardOutput(std::string_view text);

// Output to stdout, collected in one large block and written out when it fills; a failed
// write is an IoError on "standard output".
class Output {
 public:
  Output();
  void Append(const char* text, std::size_t size);
  void Append(std::string_view text) { Append(text.data(), text.size()); }
  void Flush();
  void Finish();

 private:
  static constexpr std::size_t Capacity = 1 << 20;
  std::vector<char> buffer_;
};

// The MEZ date and time of jd as YYYY-MM-DDThh:mm:ss, the seconds rounded; returns the number
// of characters written (at most size - 1, without a terminating zero).
int FormatDateTime(char* out, std::size_t size, double jd);

// Appends v as printf's "%0*lld" would, with at least `width` characters; returns the new end.
char* PutZeroPadded(char* p, std::int64_t v, int width);

// Appends v with six decimals and a comma; returns the new end.
char* PutFixed6(char* p, char* end, double v);

// Appends v in the shortest form that reads back as the same double.
void AppendShortest(std::string& out, double v);

// The number of processors this process may run on (its affinity mask), at least 1: the default
// number of threads of the commands that spread their rows.
std::int64_t UsableProcessors();

// The expected value of a count of at least one (--count).
inline constexpr const char* AtLeastOne = "a whole number of at least 1";

// The most threads a command that spreads its rows starts.
constexpr std::int64_t MaxJobs = 1024;

// The value of --jobs: a whole number from 1 to MaxJobs.
std::int64_t JobsOption(ArgReader& args);

// The threads of such a command: `jobs` when given (above 0), else one a usable processor, at
// most MaxJobs.
std::int64_t JobsToRun(std::int64_t jobs);

}  // namespace cli
