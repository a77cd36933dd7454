// The output formats of libration-cli: CSV (the default, whose bytes are a contract), JSON (one
// document: the command, its arguments as understood, the columns with their units and the rows
// as objects, written as a stream) and iCalendar (one VEVENT a window or event).
//
// A command writes its CSV through FormattedOutput as it always did; under JSON each CSV line
// becomes one row object (so the two agree field by field), under iCalendar the command hands
// one CalendarEntry a row instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/topocentric.h"
#include "cli/cli_common.h"

namespace cli {

enum class Format { Csv, Json, Ics };

// The value of --format: csv, json, or where the command has calendar entries also ics.
Format FormatOption(ArgReader& args, bool calendar);

// The members of a JSON object, written as they are added: the arguments as understood.
class JsonObject {
 public:
  void Text(std::string_view name, std::string_view value);
  void Number(std::string_view name, double value);
  void Integer(std::string_view name, std::int64_t value);
  void Bool(std::string_view name, bool value);
  void Null(std::string_view name);
  // The value as a number, or null where there is none.
  void NumberOrNull(std::string_view name, const std::optional<double>& value);
  // An instant as ISO 8601 with the offset of the command's local time (MEZ or --tz).
  void Instant(std::string_view name, double jd, const FirstInstant& first);
  // The place: {"latitude": .., "longitude": .., "height": ..}, degrees and metres.
  void Place(std::string_view name, const astro::Observer& observer);
  // The zone of the local times: the --tz name or "MEZ".
  void Zone(const FirstInstant& first);
  const std::string& Members() const { return members_; }

 private:
  void Key(std::string_view name);
  std::string members_;
};

// Appends text as a JSON string, quoted and escaped (RFC 8259: quote, backslash and the control
// characters; everything else, UTF-8 included, as it is).
void AppendJsonString(std::string& out, std::string_view text);
// True where text is a number in JSON's grammar (so it can stand in a document as it is).
bool IsJsonNumber(std::string_view text);

// The unit of a CSV column by its name ("deg", "h", "d", "km", "m", "1"; "" for text columns):
// one table for every command, so that the same column has the same unit everywhere.
std::string_view ColumnUnit(std::string_view column);

// iCalendar writes four-digit years from 1 on: a usage error naming --format for a calendar
// whose span [first, last] reaches before 1 January 1 (Julian Day 1721423.5).
void CheckCalendarSpan(Format format, double first, double last);

// The value of --days of a command that searches the days from the first instant: above 0 and
// at most 36525 (a century).
double SearchDaysOption(ArgReader& args);

// The checks of a command that searches the `days` (--days) from the first instant, before it
// computes anything: the first instant given, --days given, the span within the instants
// computed and, in the format, the calendar's years, and with --tz the zone's local times at
// both ends.
void CheckSpan(const FirstInstant& first, const std::optional<double>& days, Format format);

// The arguments of a search over the `days` from jd0 for the JSON document: its first and last
// instant and the days.
void AddSpanArguments(JsonObject& arguments, const FirstInstant& first, double jd0, double days);

// The arguments of a series of rows for the JSON document: its first instant, step and count,
// the observer (null without one) and the zone.
void AddSeriesArguments(JsonObject& arguments, const FirstInstant& first, double step,
                        std::int64_t count, const std::optional<astro::Observer>& observer);

// One event of a calendar: UTC start and end, a UID that a later run gives the same window
// again, the summary line and a description of the values.
struct CalendarEntry {
  double Start = 0, End = 0;  // Julian Days, UT
  std::string Uid, Summary, Description;
};
// The UID of an entry: command, subject (feature or event), place and peak to the hour, made
// safe for the property: "best-werner-52.5200n-13.4050e-2027011718@libration".
std::string CalendarUid(std::string_view command, std::string_view subject,
                        const std::optional<astro::Observer>& place, double peakJd);
// Appends one content line of iCalendar: escaped already, folded here at 75 octets (never inside
// a UTF-8 sequence), ending in CRLF.
void AppendFoldedLine(std::string& out, std::string_view line);
// Appends text as an iCalendar TEXT value: backslash, semicolon and comma escaped, a line break
// as \n, other control characters left out.
void AppendIcsText(std::string& out, std::string_view text);
// jd as the command's local time with its offset (FirstInstant::FormatLocal), as a string.
std::string LocalText(const FirstInstant& first, double jd);
// jd as an iCalendar UTC date-time, YYYYMMDDTHHMMSSZ, seconds rounded.
std::string IcsDateTime(double jd);

// The rows of a JSON document from CSV lines, once the header is known: const, so that the
// threads that form a command's rows can form their JSON too. Each row becomes ",\n{...}".
class JsonRowConverter {
 public:
  void SetHeader(std::string_view headerLine);
  // Appends the rows of whole CSV lines (each ending in a newline) to out.
  void Convert(std::string_view lines, std::string& out) const;
  void ConvertLine(std::string_view line, std::string& out) const;
  // The "columns" array of the document.
  std::string Columns() const;

 private:
  std::vector<std::string> names_;
  std::vector<std::string> keys_;  // "\"name\":" for each column
  std::vector<bool> numeric_;      // numbers where the column has a unit
};

// What the commands write to standard output in the chosen format.
class FormattedOutput {
 public:
  // command: its name; arguments: as understood; place: the observer (GEO in the calendar).
  FormattedOutput(Format format, std::string_view command, const JsonObject& arguments,
                  std::optional<astro::Observer> place = std::nullopt);
  Format Kind() const { return format_; }
  // CSV text as the command always wrote it, whole lines or parts of them: the header line
  // first, then the rows. Written as it is (CSV), as the rows of the document (JSON), or not at
  // all (iCalendar).
  void Append(std::string_view text);
  void Append(const char* text, std::size_t size) { Append(std::string_view(text, size)); }
  // Under JSON, once the header line has been appended: the converter for rows formed
  // elsewhere, whose text goes to AppendConverted. Null otherwise.
  const JsonRowConverter* RowConverter() const;
  void AppendConverted(std::string_view rows);
  // One calendar entry (iCalendar only; ignored otherwise).
  void Entry(const CalendarEntry& entry);
  void Finish();

 private:
  void Line(std::string_view line);
  void Header(std::string_view line);
  void JsonRow(std::string_view line);

  Format format_;
  Output out_;
  std::optional<astro::Observer> place_;
  std::string partial_;  // a line not yet ended
  bool header_ = false;
  bool firstRow_ = true;
  JsonRowConverter converter_;
  std::string stamp_;  // DTSTAMP of the calendar's entries
  std::string scratch_;
};

}  // namespace cli
