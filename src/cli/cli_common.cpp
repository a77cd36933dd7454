/*
 * Reads the command line into checked values and carries results and errors back out. An
 * OptionTable pairs option names with readers; its Read walks the arguments through an ArgReader,
 * and each reader fetches its text with Value or a method built on it. Bad input is thrown as
 * UsageError and a failed write as IoError, and RunCommand turns them into exit codes 2 and 1.
 * FirstInstant gathers its options in any order, so Check belongs after Read and before JulianDay.
 * Formatted rows collect in Output, whose Finish has to come last for them to be sure to get out.
 */
#include "cli/cli_common.h"

#include <sched.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "astro/angles.h"
#include "common/io_error.h"
#include "common/quoted.h"

namespace cli {

// Only these two categories are set here. LC_NUMERIC is left alone, so this call does not turn the
// decimal point of printf into a comma, which would break CSV columns.
void UseSystemTextsOfTheLocale() {
  // The messages, and the character set they are converted to.
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
}

// Hands the code back so that a caller can report and return in one statement. The results of the
// writes are ignored, as there is no further place to report a failure to.
int Fail(int code, const std::string& text) {
  // One line whatever a file name or a field in it holds, and not cut at a NUL.
  const std::string line = "libration-cli: " + common::OneLine(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return code;
}

// Gives 0 on success, 2 for a wrong command line and 1 for a failed file or output. Exceptions of
// other types pass through to the caller.
int RunCommand(void (*run)(int argc, char** argv), int argc, char** argv) {
  // A write beyond the file size limit is a failed write with its message, not a death by signal.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    run(argc, argv);
  } catch (const UsageError& e) {
    return Fail(2, e.text);
  } catch (const IoError& e) {
    return Fail(1, Shown(e.FileName) + ": " + e.SystemText);
  }
  return 0;
}

// Takes a point or a comma as the decimal mark, but not both: 2,5 is read as 2.5, while 1,234.5 is
// refused because the comma might mean thousands. Not for lists, where the comma separates the
// numbers.
std::optional<double> ParseDecimal(std::string_view s) {
  const auto comma = s.find(',');
  if (comma == std::string_view::npos) return ParseReal(s);
  if (s.find('.') != std::string_view::npos) return std::nullopt;
  std::string pointed(s);
  pointed[comma] = '.';  // a second comma stays and makes the number invalid
  return ParseReal(pointed);
}

// Splits at each comma and gives nothing at all if one item is bad or the count lies outside
// fewest to most.
std::optional<std::vector<double>> ParseRealList(std::string_view s, std::size_t fewest,
                                                 std::size_t most) {
  std::vector<double> numbers;
  for (std::size_t start = 0;;) {
    const std::size_t comma = s.find(',', start);
    // For the last item comma is npos, which makes the length huge, and substr then stops at the
    // end of the text. A trailing comma leaves an empty item, since start may equal the size.
    const auto number = ParseReal(s.substr(start, comma - start));
    // The count is tested before the number is added, so with most at 3 a fourth number ends the
    // parse.
    if (!number || numbers.size() == most) return std::nullopt;
    numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (numbers.size() < fewest) return std::nullopt;
  return numbers;
}

namespace {

// The days of the month in the calendar of that year: Julian before 1583, Gregorian after.
std::int64_t DaysInMonth(std::int64_t month, std::int64_t year) {
  // Indexed by month - 1, so the month must be known to lie within 1 to 12 before this function is
  // called.
  static constexpr std::int64_t Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return Days[month - 1];
  const bool byFour = year % 4 == 0;  // also for negative years: -4 % 4 is 0
  // Every fourth year up to 1582, so 1500 has a 29 February; afterwards 1900 has none and 2000 has
  // one.
  const bool leap = year <= 1582 ? byFour : byFour && (year % 100 != 0 || year % 400 == 0);
  return leap ? 29 : 28;
}

}  // namespace

// Repeats EarliestJulianDay and LatestJulianDay in words for the messages of CheckInstants; the
// three have to change together.
const char* const InstantRangeText =
    "Julian Days 990545 to 3912545 (19.12.-2001 to 31.1.6000: 4000 years either side of 2000, "
    "where VSOP87 holds the Earth to an arcsecond)";

namespace {

// YYYY-MM-DD; the year's sign and its four digits at least, as ISO 8601 writes them.
std::optional<astro::CalDate> ParseIsoDate(std::string_view s) {
  // The sign is set aside first, so that the dashes found next are the separators.
  const bool negative = s.starts_with('-');
  const std::string_view rest = negative ? s.substr(1) : s;
  const auto dash1 = rest.find('-');
  if (dash1 == std::string_view::npos || dash1 < 4) return std::nullopt;
  const auto dash2 = rest.find('-', dash1 + 1);
  // Exactly two digits each for month and day: in 1992-04-12 the dashes stand at 4 and 7 and the
  // size is 10.
  if (dash2 != dash1 + 3 || rest.size() != dash2 + 3) return std::nullopt;
  // With digits alone in the fields, a sign or a space cannot reach the number parser.
  for (std::size_t k = 0; k < rest.size(); ++k) {
    if (k != dash1 && k != dash2 && !(rest[k] >= '0' && rest[k] <= '9')) return std::nullopt;
  }
  // Rewritten in the dotted form so that the calendar rules stand in one place: -0044-03-15
  // becomes 15.03.-0044. Its points keep ParseDate from coming back here.
  std::string dotted(rest.substr(dash2 + 1));
  dotted += '.';
  dotted += rest.substr(dash1 + 1, 2);
  dotted += '.';
  if (negative) dotted += '-';
  dotted += rest.substr(0, dash1);
  return ParseDate(dotted);
}

}  // namespace

// Accepts D.M.YYYY or YYYY-MM-DD and returns a date only if the calendar has that day; everything
// else gives an empty result.
std::optional<astro::CalDate> ParseDate(std::string_view s) {
  // The search for a dash starts at the second character, so that a leading minus sign alone does
  // not make a text an ISO date.
  if (s.find('.') == std::string_view::npos && s.find('-', 1) != std::string_view::npos) {
    return ParseIsoDate(s);
  }
  const auto dot1 = s.find('.');
  // A missing first point is passed on as npos, so the one test below covers both points.
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : s.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return std::nullopt;
  const auto day = ParseInt(s.substr(0, dot1));
  const auto month = ParseInt(s.substr(dot1 + 1, dot2 - dot1 - 1));
  const auto year = ParseInt(s.substr(dot2 + 1));
  // The order matters: DaysInMonth uses the month as an index, so the month's range is tested
  // before it is called. The bounds on the year make the casts below exact.
  if (!day || !month || !year || *month < 1 || *month > 12 || *year < INT32_MIN ||
      *year > INT32_MAX || *day < 1 || *day > DaysInMonth(*month, *year)) {
    return std::nullopt;
  }
  // The Gregorian calendar followed 4 October 1582 by 15 October.
  if (*year == 1582 && *month == 10 && *day > 4 && *day < 15) return std::nullopt;
  return astro::CalDate{static_cast<std::int32_t>(*day), static_cast<std::int32_t>(*month),
                        static_cast<std::int32_t>(*year)};
}

// The result is the clock reading written as HH.MM, not a decimal fraction of hours: 1.3 means
// half past one.
std::optional<double> ParseTimeOfDay(std::string_view s) {
  if (s.find(':') != std::string_view::npos) {
    // HH:MM[:SS], two digits each.
    if (s.size() != 5 && s.size() != 8) return std::nullopt;
    if (s[2] != ':' || (s.size() == 8 && s[5] != ':')) return std::nullopt;
    int parts[3] = {0, 0, 0};
    // Each part takes three characters with its colon, so 5 characters give two parts and 8 give
    // three; the seconds stay 0 when absent.
    for (std::size_t k = 0; k * 3 < s.size(); ++k) {
      const char a = s[k * 3], b = s[k * 3 + 1];
      if (!(a >= '0' && a <= '9' && b >= '0' && b <= '9')) return std::nullopt;
      parts[k] = (a - '0') * 10 + (b - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    // Seconds become a fraction of a minute behind the two minute digits: 01:30:30 gives 1 + 30.5
    // / 100 = 1.305.
    return parts[0] + (parts[1] + parts[2] / 60.0) / 100.0;
  }
  const auto time = ParseDecimal(s);
  if (!time || !(*time >= 0)) return std::nullopt;
  const double hours = std::trunc(*time);
  // The minutes as hundredths; "1.60" is 60 minutes and a hair, since 0.6 has no exact double.
  const double minutes = (*time - hours) * 100;
  // The small margin catches the other side of the rounding: 8.60 leaves a hair less than 60
  // minutes after the subtraction and would pass a plain comparison with 60.
  if (!(hours <= 23) || !(minutes < 60 - 1e-9)) return std::nullopt;
  return time;
}

std::string Quoted(std::string_view value) {
  return common::Quoted(value);
}

std::string Shown(std::string_view name) {
  return common::Shown(name);
}

// Moves to the next argument and splits --name=value at the first equals sign, so a value may
// contain more of them. Words without the two dashes stay whole. It returns false once the
// arguments are used up.
bool ArgReader::Next() {
  if (++i_ >= argc_) return false;
  const std::string_view arg = argv_[i_];
  // Cleared each time, or an option without a value of its own would pick up that of an earlier
  // one.
  inlineValue_.reset();
  name_ = std::string(arg);
  if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
    name_ = std::string(arg.substr(0, eq));
    inlineValue_ = arg.substr(eq + 1);
  }
  return true;
}

// Call it once per option: without an inline value it takes the next argument and steps past it.
// That argument is taken whatever it starts with, which lets negative numbers through, and --name=
// counts as an empty value, not a missing one.
std::string_view ArgReader::Value() {
  if (inlineValue_) return *inlineValue_;
  if (i_ + 1 >= argc_) throw UsageError{Shown(name_) + ": missing value"};
  return argv_[++i_];
}

// Builds the error without throwing it, so the throw stands in the caller, where the flow is plain
// to see.
UsageError ArgReader::Bad(std::string_view value, const char* expected) const {
  return UsageError{Shown(name_) + ": expected " + expected + ", got " + Quoted(value)};
}

// Checks only that the value is a number; the range of the span is for the caller to test.
double ArgReader::Days() {
  const auto v = Value();
  const auto days = ParseDecimal(v);
  if (!days) throw Bad(v, "a number of days");
  return *days;
}

std::int64_t ArgReader::WholeNumber(std::int64_t lowest, std::int64_t highest,
                                    const char* expected) {
  const auto v = Value();
  const auto n = ParseInt(v);
  if (!n || *n < lowest || *n > highest) throw Bad(v, expected);
  return *n;
}

// The upper bound always belongs to the range, the lower one only with Lowest::Included. The
// comparisons are negated so that a NaN is refused as well.
double ArgReader::Real(double lowest, double highest, Lowest lowestIs, const char* expected) {
  const auto v = Value();
  const auto x = ParseDecimal(v);
  if (!x || !(lowestIs == Lowest::Included ? *x >= lowest : *x > lowest) || !(*x <= highest)) {
    throw Bad(v, expected);
  }
  return *x;
}

std::pair<std::int32_t, std::int32_t> ArgReader::Size(std::int32_t smallestWidth,
                                                      std::int32_t smallestHeight,
                                                      std::int32_t largest) {
  const auto v = Value();
  const auto x = v.find('x');
  // Without an x the position is npos, and x + 1 would wrap to 0 and read the whole text as the
  // height, so both halves are left empty in that case.
  const auto w = x == std::string_view::npos ? std::nullopt : ParseInt(v.substr(0, x));
  const auto h = x == std::string_view::npos ? std::nullopt : ParseInt(v.substr(x + 1));
  if (!w || !h || *w < smallestWidth || *w > largest || *h < smallestHeight || *h > largest) {
    const std::string expected = "WxH from " + std::to_string(smallestWidth) + "x" +
                                 std::to_string(smallestHeight) + " to " + std::to_string(largest) +
                                 "x" + std::to_string(largest);
    throw Bad(v, expected.c_str());
  }
  // Both numbers lie between limits that are 32-bit themselves, so the casts lose nothing.
  return {static_cast<std::int32_t>(*w), static_cast<std::int32_t>(*h)};
}

// Adds the final slash if there is none, so that a file name can be joined on directly. The test
// for an empty text must come first, as back() needs a character.
std::string ArgReader::Directory() {
  const auto v = Value();
  if (v.empty()) throw Bad(v, "a directory");
  std::string dir(v);
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string ArgReader::File() {
  const auto v = Value();
  if (v.empty()) throw Bad(v, "a file");
  return std::string(v);
}

UsageError ArgReader::Unknown() const {
  return UsageError{Shown(name_) + ": unknown option (see --help)"};
}

// The suffix must be given in lower case, since only the text is folded, and only for the letters
// A to Z. A text that is nothing but the suffix, such as .png, does not count as a file name.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() <= suffix.size()) return false;
  const std::string_view end = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != suffix[i]) return false;
  }
  return true;
}

// The format follows from the ending alone. Without videos, .mp4 and .webm fall through to the
// error like an unknown ending.
std::pair<std::string, ImageFormat> ImageFileOption(ArgReader& args, bool videos) {
  const auto v = args.Value();
  if (EndsWithNoCase(v, ".gif")) return {std::string(v), ImageFormat::Gif};
  if (EndsWithNoCase(v, ".png")) return {std::string(v), ImageFormat::Png};
  if (videos && EndsWithNoCase(v, ".mp4")) return {std::string(v), ImageFormat::Mp4};
  if (videos && EndsWithNoCase(v, ".webm")) return {std::string(v), ImageFormat::WebM};
  throw args.Bad(v, videos ? "a file name ending in .gif, .png, .mp4 or .webm"
                           : "a file name ending in .gif or .png");
}

OptionTable::OptionTable(std::initializer_list<Entry> entries) : entries_(entries) {}

// The readers keep a reference to first, so it has to outlive the call of Read. What Accept
// returns is dropped here.
OptionTable& OptionTable::Instant(FirstInstant& first) {
  for (const std::string_view name : InstantOptions) {
    entries_.push_back({name, [&first](ArgReader& args) { first.Accept(args); }});
  }
  return *this;
}

OptionTable& OptionTable::Words(Reader take) {
  words_ = std::move(take);
  return *this;
}

// Entries of the table go first, then words if a reader for them was set, and the rest is an
// unknown option. A reader must fetch its own value, or that value would come up as the next
// argument.
void OptionTable::Read(int argc, char** argv) {
  ArgReader args(argc, argv);
  while (args.Next()) {
    const std::string& name = args.Name();
    // The first entry of a name wins, so one in the initial list takes precedence over one added
    // later by Instant.
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.name == name; });
    if (entry != entries_.end()) {
      entry->read(args);
      // Noted only after the reader has returned, for AnyGiven, which is therefore of use only
      // after Read.
      given_.push_back(entry->name);
    } else if (words_ && !name.starts_with("--")) {
      words_(args);
    } else {
      throw args.Unknown();
    }
  }
}

bool OptionTable::AnyGiven(std::span<const std::string_view> names) const {
  return std::find_first_of(given_.begin(), given_.end(), names.begin(), names.end()) !=
         given_.end();
}

// Returns false for an option that is not its own, without touching the value. An option given
// twice keeps the last value.
bool FirstInstant::Accept(ArgReader& args) {
  const std::string& opt = args.Name();
  if (opt == "--jd") {
    const auto v = args.Value();
    jd = ParseDecimal(v);
    if (!jd) throw args.Bad(v, "a Julian Day such as 2448724.5");
  } else if (opt == "--date") {
    const auto v = args.Value();
    if (v == "now") {
      // The clock is read here, once, so every later use of the instant agrees. A date and now
      // replace each other, and the last one given counts.
      now = JulianDayNow();
      date.reset();
    } else {
      date = ParseDate(v);
      now.reset();
      if (!date) {
        throw args.Bad(v,
                       "a date D.M.YYYY or YYYY-MM-DD that the calendar has, such as 12.4.1992, "
                       "or now");
      }
    }
  } else if (opt == "--time") {
    const auto v = args.Value();
    time = ParseTimeOfDay(v);
    if (!time) {
      throw args.Bad(v, "a time of day HH.MM (0.00 to 23.59) or HH:MM[:SS], such as 1.00 or 01:00");
    }
  } else if (opt == "--tz") {
    zone = TimeZone::Use(args.Value());
  } else {
    return false;
  }
  return true;
}

// After it has passed, exactly one of jd, date and now is set, which JulianDay needs, and a time
// comes only with a date.
void FirstInstant::Check() const {
  if (jd && (date || now)) throw UsageError{"--jd: give either --jd or --date, not both"};
  if (time && now) throw UsageError{"--time: not with --date now, which is the present instant"};
  if (time && !date) throw UsageError{"--time: needs --date"};
  if (!jd && !date && !now) throw UsageError{"--jd: missing (or --date) for the first instant"};
}

// The Unix epoch is Julian Day 2440587.5, so 43200 seconds after it give 2440588.0. A double of
// this size resolves about 40 microseconds.
double JulianDayNow() {
  struct timespec t {};
  clock_gettime(CLOCK_REALTIME, &t);
  return (static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9) / 86400.0 +
         2440587.5;
}

// Reads *date without a test, so Check has to have passed. A date without a time means 0.00 hours.
double FirstInstant::JulianDay() const {
  if (jd) return *jd;
  if (now) return *now;
  if (!zone) return astro::JulianDay(*date, time.value_or(0.0));
  const auto local = zone->JulianDayOfLocal(*date, time.value_or(0.0));
  // Where the clocks go forward, some local times never occur. The error names --date if no time
  // was given, since the skipped hour may then be midnight itself.
  if (!local) {
    throw UsageError{std::string(time ? "--time" : "--date") +
                     ": that local time does not exist in " + zone->Name() +
                     " (the clocks skip it)"};
  }
  return *local;
}

// Differs from FormatLocal only when no zone was chosen: this one uses FormatDateTime, which
// leaves out the offset mark.
int FirstInstant::FormatTime(char* out, std::size_t size, double jd) const {
  return zone ? zone->Format(out, size, jd) : FormatDateTime(out, size, jd);
}

int FirstInstant::FormatLocal(char* out, std::size_t size, double jd) const {
  return zone ? zone->Format(out, size, jd) : FormatMez(out, size, jd);
}

CivilDateTime FirstInstant::LocalTime(double jd) const {
  return zone ? zone->CivilAt(jd) : CivilDateTimeAt(jd, MezOffset);
}

// Names the option to blame in a message; --date also stands for --date now.
const char* FirstInstant::Option() const {
  return jd ? "--jd" : "--date";
}

// Takes degrees and returns radians, with the height in metres, 0 if left out. Both ways of
// counting longitude are accepted, and the value is not brought into one range here.
std::optional<astro::Observer> ParseObserverPlace(std::string_view s) {
  const auto v = ParseRealList(s, 2, 3);
  if (!v) return std::nullopt;
  const double latitude = (*v)[0], longitude = (*v)[1], height = v->size() > 2 ? (*v)[2] : 0;
  if (!(latitude >= -90 && latitude <= 90) || !(longitude >= -180 && longitude <= 360) ||
      !(height >= -500 && height <= 100000)) {
    return std::nullopt;
  }
  return astro::Observer{static_cast<double>(latitude * astro::DegToRad),
                         static_cast<double>(longitude * astro::DegToRad), height};
}

astro::Observer ObserverOption(ArgReader& args) {
  const auto v = args.Value();
  const auto place = ParseObserverPlace(v);
  if (!place) {
    throw args.Bad(v,
                   "LAT,LON[,HEIGHT]: latitude -90 to 90, longitude -180 to 360 (degrees, "
                   "decimal point), height -500 to 100000 m");
  }
  return *place;
}

// An empty result is a valid choice, day, and means no limit on the Sun's altitude; it does not
// stand for an error.
std::optional<double> SkyOption(ArgReader& args) {
  return args.Choice<std::optional<double>>(
      {{"civil", -6}, {"nautical", -12}, {"astronomical", -18}, {"day", std::nullopt}},
      "civil, nautical, astronomical or day");
}

double MoonAltitudeOption(ArgReader& args) {
  return args.Real(0, 90, ArgReader::Lowest::Included, "an altitude from 0 to 90 degrees");
}

// An unset variable and an empty one both count as no observer, while a malformed one is an error
// and is not skipped.
std::optional<astro::Observer> ObserverFromEnvironment() {
  const char* value = std::getenv("LIBRATION_OBSERVER");
  if (value == nullptr || *value == '\0') return std::nullopt;
  const auto place = ParseObserverPlace(value);
  if (!place) {
    throw UsageError{
        "LIBRATION_OBSERVER: expected LAT,LON[,HEIGHT]: latitude -90 to 90, longitude "
        "-180 to 360 (degrees, decimal point), height -500 to 100000 m, got " +
        Quoted(value)};
  }
  return place;
}

// The option comes before the environment, so with --observer given the variable is not looked at
// here. On return the observer is set.
void RequireObserver(std::optional<astro::Observer>& observer) {
  if (!observer) observer = ObserverFromEnvironment();
  if (!observer) {
    throw UsageError{"--observer: missing (or LIBRATION_OBSERVER), the place LAT,LON[,HEIGHT]"};
  }
}

void CheckInstants(const FirstInstant& first, double lastJd, const char* lastOption) {
  // Both ends belong to the range, and a NaN fails the comparisons, so it is reported as outside.
  auto inside = [](double jd) { return jd >= EarliestJulianDay && jd <= LatestJulianDay; };
  if (!inside(first.JulianDay())) {
    throw UsageError{std::string(first.Option()) +
                     ": the first instant lies outside the instants computed, " + InstantRangeText};
  }
  if (!inside(lastJd)) {
    throw UsageError{std::string(lastOption) +
                     ": the last instant lies outside the instants computed, " + InstantRangeText};
  }
}

// Lets the process die by SIGPIPE, so that the parent sees the usual end of a program whose reader
// has gone. The default action and the unblocking must both be in place before the raise. It does
// not return.
void EndForClosedOutput() {
  // Whatever the parent left us, SIGPIPE ends the program now.
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
  raise(SIGPIPE);
  // Reached only if the signal did not end the process; 128 plus the signal's number is how shells
  // report such a death.
  std::_Exit(128 + SIGPIPE);
}

// Writes and flushes at once, so that a failure is known on return. EPIPE gets this far only if
// SIGPIPE was ignored or blocked; otherwise the signal has already ended the program.
void WriteStandardOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    if (errno == EPIPE) EndForClosedOutput();
    throw IoError("standard output", std::strerror(errno));
  }
}

Output::Output() {
  buffer_.reserve(Capacity);
}

// Flushes before adding, so a text is never split between two flushes. One larger than Capacity
// still fits, because the vector grows for it.
void Output::Append(const char* text, std::size_t size) {
  if (buffer_.size() + size > Capacity) Flush();
  buffer_.insert(buffer_.end(), text, text + size);
}

// Hands the bytes to stdio, which may still hold them back; clear keeps the reserved memory for
// the next rows.
void Output::Flush() {
  if (!buffer_.empty() &&
      std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
    if (errno == EPIPE) EndForClosedOutput();
    throw IoError("standard output", std::strerror(errno));
  }
  buffer_.clear();
}

// Some write errors, such as a full disk, may appear only when stdio empties its own buffer, so
// success is known only after this call.
void Output::Finish() {
  Flush();
  if (std::fflush(stdout) != 0) {
    if (errno == EPIPE) EndForClosedOutput();
    throw IoError("standard output", std::strerror(errno));
  }
}

int FormatDateTime(char* out, std::size_t size, double jd) {
  return FormatCivil(out, size, CivilDateTimeAt(jd, MezOffset), OffsetMark::None);
}

// Returns the position after the last character and writes no NUL; the caller provides the room.
// For -5 and width 4 the sign leaves a width of 3, two zeros follow and the result is -005.
char* PutZeroPadded(char* p, std::int64_t v, int width) {
  // As printf's %0*lld: a minus sign counts towards the width, the zeros follow it.
  std::uint64_t magnitude = static_cast<std::uint64_t>(v);
  if (v < 0) {
    *p++ = '-';
    --width;
    // Negated as an unsigned number, which also holds for the lowest 64-bit value, whose positive
    // counterpart does not fit the signed type.
    magnitude = 0 - magnitude;
  }
  char digits[20];
  int n = 0;
  // Digits come out last first and are turned round below. The loop runs at least once, so 0 gives
  // one digit.
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  for (int k = n; k < width; ++k) *p++ = '0';
  while (n > 0) *p++ = digits[--n];
  return p;
}

// Writes the fewest digits that read back as the same double, so 17.0 appears as 17.
void AppendShortest(std::string& out, double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

// Writes the number with six decimals and a comma after it, and returns the position behind that
// comma.
char* PutFixed6(char* p, char* end, double v) {
  // printf's %.6f rounds the exact binary value to six decimals, ties to even. For |v| < 2^53
  // that is integer arithmetic: v = m 2^-s, so v 10^6 = m 10^6 / 2^s with m 10^6 < 2^73. This is
  // several times faster than the general routine, which takes everything else.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  if (exponent >= 1023 + 53) {  // |v| >= 2^53, infinities and NaNs
    // Stops one character short of the end to keep room for the comma.
    p = std::to_chars(p, end - 1, v, std::chars_format::fixed, 6).ptr;
    *p++ = ',';
    return p;
  }
  __extension__ typedef unsigned __int128 Wide;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // Normal numbers have an implied leading bit that is not stored; those with exponent 0 lack it
  // and share the fixed shift 1074. For 2.5, m is 1.25 times 2^52 and the shift is 51.
  const std::uint64_t m = exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int shift = exponent == 0 ? 1074 : 1075 - exponent;  // v = m 2^-shift, shift >= 0
  const Wide scaled = Wide{m} * 1000000u;
  Wide q = 0;
  // No fraction is left to round here, and the general branch would shift by -1 for its half.
  if (shift == 0) {
    q = scaled;
  } else if (shift < 74) {  // otherwise v 10^6 < 2^73 / 2^74: below one half, rounds to 0
    q = scaled >> shift;
    const Wide rest = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    // Exact halves go to the even neighbour: 0.0078125 scales to 7812.5 and stays 7812, while
    // 0.0234375 scales to 23437.5 and becomes 23438.
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }
  // Taken from the sign bit, not from a comparison, so that -0.0 and tiny negative values print as
  // -0.000000, as printf does.
  if ((bits >> 63) != 0) *p++ = '-';
  // A 128-bit division is a library call; the quotient nearly always fits 64 bits.
  std::uint64_t whole = 0;
  std::uint32_t decimals = 0;
  // Holds up to about 1.8e13 in v, where v times a million reaches 2^64.
  if (q >> 64 == 0) {
    whole = static_cast<std::uint64_t>(q) / 1000000u;
    decimals = static_cast<std::uint32_t>(static_cast<std::uint64_t>(q) % 1000000u);
  } else {
    whole = static_cast<std::uint64_t>(q / 1000000u);
    decimals = static_cast<std::uint32_t>(q % 1000000u);
  }
  p = std::to_chars(p, end, whole).ptr;
  *p++ = '.';
  // The six decimals as three pairs of digits worked out side by side, not one digit after
  // the other.
  static constexpr char Pairs[201] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // The pairs bring their leading zeros along: 45678 splits into 4, 56 and 78 and gives 045678.
  const std::uint32_t first = decimals / 10000, second = decimals / 100 % 100,
                      third = decimals % 100;
  std::memcpy(p, Pairs + 2 * first, 2);
  std::memcpy(p + 2, Pairs + 2 * second, 2);
  std::memcpy(p + 4, Pairs + 2 * third, 2);
  p += 6;
  *p++ = ',';
  return p;
}

// Counts the processors this process may run on, which can be fewer than the machine has, for
// instance under taskset. The fallback may report 0 for unknown, hence at least 1.
std::int64_t UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max<std::int64_t>(std::thread::hardware_concurrency(), 1);
}

// The message spells out the value of MaxJobs, so the two have to change together.
std::int64_t JobsOption(ArgReader& args) {
  return args.WholeNumber(1, MaxJobs, "a whole number from 1 to 1024");
}

// Zero or less stands for no choice and gives one job per usable processor, at most MaxJobs. A
// positive number is returned as it is, its limit having been tested by JobsOption.
std::int64_t JobsToRun(std::int64_t jobs) {
  return jobs > 0 ? jobs : std::min(UsableProcessors(), MaxJobs);
}

}  // namespace cli
