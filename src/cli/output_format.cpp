#include "cli/output_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "cli/time_zone.h"

namespace cli {

namespace {

struct ColumnUnitRow {
  const char* column;
  const char* unit;
};

// Every column of every command. Text columns have no unit; numbers without a dimension "1".
constexpr ColumnUnitRow Units[] = {
    {"jd", "d"},
    {"rank", "1"},
    {"libration_l", "deg"},
    {"libration_b", "deg"},
    {"optical_l", "deg"},
    {"optical_b", "deg"},
    {"physical_l", "deg"},
    {"physical_b", "deg"},
    {"position_angle", "deg"},
    {"phase_angle", "deg"},
    {"illuminated_fraction", "1"},
    {"bright_limb_angle", "deg"},
    {"moon_ra", "deg"},
    {"moon_dec", "deg"},
    {"pole_x", "deg"},
    {"pole_y", "deg"},
    {"subsolar_l", "deg"},
    {"subsolar_b", "deg"},
    {"colongitude", "deg"},
    {"topo_libration_l", "deg"},
    {"topo_libration_b", "deg"},
    {"topo_position_angle", "deg"},
    {"moon_altitude", "deg"},
    {"topo_illuminated_fraction", "1"},
    {"moon_azimuth", "deg"},
    {"sun_altitude", "deg"},
    {"sun_elevation", "deg"},
    {"sun_latitude", "deg"},
    {"sun_rising", "1"},
    {"total", "deg"},
    {"limb_angle", "deg"},
    {"distance", "deg"},
    {"mean_distance", "deg"},
    {"disc_x", "disc radii"},
    {"disc_y", "disc radii"},
    {"position_angle_sky", "deg"},
    {"axis_angle", "deg"},
    {"latitude", "deg"},
    {"longitude", "deg"},
    {"diameter_km", "km"},
    {"limb_distance", "deg"},
    {"duration_h", "h"},
    {"lighting_distance", "1"},
};

}  // namespace

Format FormatOption(ArgReader& args, bool calendar) {
  const auto v = args.Value();
  if (v == "csv") return Format::Csv;
  if (v == "json") return Format::Json;
  if (calendar && v == "ics") return Format::Ics;
  throw args.Bad(v, calendar ? "csv, json or ics" : "csv or json");
}

void CheckCalendarSpan(Format format, double first, double last) {
  if (format == Format::Ics && !(std::min(first, last) >= 1721423.5)) {
    throw UsageError{"--format: an iCalendar file holds instants from the year 1 on only"};
  }
}

double SearchDaysOption(ArgReader& args) {
  return args.Real(0, 36525, ArgReader::Lowest::Excluded,
                   "a number of days above 0 and at most 36525");
}

void CheckSpan(const FirstInstant& first, const std::optional<double>& days, Format format) {
  first.Check();
  if (!days) throw UsageError{"--days: missing, the length of the span"};
  const double jd = first.JulianDay();
  CheckInstants(first, jd + *days, "--days");
  CheckCalendarSpan(format, jd, jd + *days);
  if (first.zone) {
    // Fails now, with nothing written, if the zone has no local time for the span.
    first.zone->OffsetAt(jd);
    first.zone->OffsetAt(jd + *days);
  }
}

void AddSpanArguments(JsonObject& arguments, const FirstInstant& first, double jd0, double days) {
  arguments.Instant("first", jd0, first);
  arguments.Instant("last", jd0 + days, first);
  arguments.Number("days", days);
}

void AddSeriesArguments(JsonObject& arguments, const FirstInstant& first, double step,
                        std::int64_t count, const std::optional<astro::Observer>& observer) {
  arguments.Instant("first", first.JulianDay(), first);
  arguments.Number("step", step);
  arguments.Integer("count", count);
  if (observer) {
    arguments.Place("observer", *observer);
  } else {
    arguments.Null("observer");
  }
  arguments.Zone(first);
}

std::string_view ColumnUnit(std::string_view column) {
  for (const ColumnUnitRow& r : Units) {
    if (column == r.column) return r.unit;
  }
  return "";
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static constexpr char Hex[] = "0123456789abcdef";
      out += "\\u00";
      out += Hex[u >> 4];
      out += Hex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

bool IsJsonNumber(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto digits = [&] {
    const std::size_t from = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    return i > from;
  };
  if (i < n && s[i] == '-') ++i;
  if (i < n && s[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < n && s[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == n;
}

void JsonObject::Key(std::string_view name) {
  if (!members_.empty()) members_ += ',';
  AppendJsonString(members_, name);
  members_ += ':';
}

void JsonObject::Text(std::string_view name, std::string_view value) {
  Key(name);
  AppendJsonString(members_, value);
}

void JsonObject::Number(std::string_view name, double value) {
  Key(name);
  if (!std::isfinite(value)) {
    members_ += "null";
    return;
  }
  AppendShortest(members_, value);
}

void JsonObject::Integer(std::string_view name, std::int64_t value) {
  Key(name);
  members_ += std::to_string(value);
}

void JsonObject::Bool(std::string_view name, bool value) {
  Key(name);
  members_ += value ? "true" : "false";
}

void JsonObject::Null(std::string_view name) {
  Key(name);
  members_ += "null";
}

void JsonObject::NumberOrNull(std::string_view name, const std::optional<double>& value) {
  if (value) {
    Number(name, *value);
  } else {
    Null(name);
  }
}

void JsonObject::Instant(std::string_view name, double jd, const FirstInstant& first) {
  Text(name, LocalText(first, jd));
}

void JsonObject::Place(std::string_view name, const astro::Observer& observer) {
  JsonObject place;
  place.Number("latitude", astro::Degrees(observer.Latitude));
  place.Number("longitude", astro::Degrees(observer.Longitude));
  place.Number("height", observer.Height);
  Key(name);
  members_ += '{';
  members_ += place.Members();
  members_ += '}';
}

void JsonObject::Zone(const FirstInstant& first) {
  Text("zone", first.zone ? std::string_view(first.zone->Name()) : std::string_view("MEZ"));
}

std::string CalendarUid(std::string_view command, std::string_view subject,
                        const std::optional<astro::Observer>& place, double peakJd) {
  std::string uid(command);
  uid += '-';
  for (const char c : subject) {
    const auto u = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      uid += c;
    } else if (c >= 'A' && c <= 'Z') {
      uid += static_cast<char>(c - 'A' + 'a');
    } else if (u >= 0x80) {
      static constexpr char Hex[] = "0123456789abcdef";
      uid += Hex[u >> 4];
      uid += Hex[u & 15];
    } else if (uid.back() != '-') {
      uid += '-';
    }
  }
  if (place) {
    char text[96];
    const double lat = astro::Degrees(place->Latitude), lon = astro::Degrees(place->Longitude);
    std::snprintf(text, sizeof text, "-%.4f%c-%.4f%c-%.0fm", std::fabs(lat), lat < 0 ? 's' : 'n',
                  std::fabs(lon), lon < 0 ? 'w' : 'e', place->Height);
    uid += text;
  }
  // The peak to the hour: a later run over another span finds the same window again with a
  // peak that differs by seconds at most.
  const double hour = std::nearbyint(peakJd * 24) / 24;
  const std::string stamp = IcsDateTime(hour);
  uid += '-';
  uid += stamp.substr(0, 11);
  uid += "@libration";
  return uid;
}

void AppendFoldedLine(std::string& out, std::string_view line) {
  std::size_t width = 0;  // octets on the present physical line
  for (std::size_t i = 0; i < line.size();) {
    // A UTF-8 sequence stays whole: its length from the lead byte.
    const auto u = static_cast<unsigned char>(line[i]);
    std::size_t len = u < 0x80 ? 1 : u >= 0xf0 ? 4 : u >= 0xe0 ? 3 : u >= 0xc0 ? 2 : 1;
    if (i + len > line.size()) len = line.size() - i;
    if (width + len > 75) {
      out += "\r\n ";
      width = 1;
    }
    out.append(line.substr(i, len));
    width += len;
    i += len;
  }
  out += "\r\n";
}

void AppendIcsText(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      // Not allowed in TEXT.
    } else {
      out += c;
    }
  }
}

std::string LocalText(const FirstInstant& first, double jd) {
  char text[96];
  const int n = first.FormatLocal(text, sizeof text, jd);
  return std::string(text, static_cast<std::size_t>(n));
}

std::string IcsDateTime(double jd) {
  char text[64];
  const int n = FormatUtc(text, sizeof text, jd);  // YYYY-MM-DDThh:mm:ssZ
  std::string s;
  for (int k = 0; k < n; ++k) {
    if (text[k] != '-' && text[k] != ':') s += text[k];
  }
  return s;
}

FormattedOutput::FormattedOutput(Format format, std::string_view command,
                                 const JsonObject& arguments, std::optional<astro::Observer> place)
    : format_(format), place_(place) {
  if (format_ == Format::Json) {
    std::string head = "{\"command\":";
    AppendJsonString(head, command);
    head += ",\"arguments\":{";
    head += arguments.Members();
    head += '}';
    out_.Append(head);
  } else if (format_ == Format::Ics) {
    std::string head;
    AppendFoldedLine(head, "BEGIN:VCALENDAR");
    AppendFoldedLine(head, "VERSION:2.0");
    AppendFoldedLine(head, "PRODID:-//libration//libration-cli " + std::string(command) + "//EN");
    AppendFoldedLine(head, "CALSCALE:GREGORIAN");
    out_.Append(head);
    // DTSTAMP: when the calendar was made, as the standard asks.
    const std::time_t now = std::time(nullptr);
    stamp_ = IcsDateTime(static_cast<double>(now) / 86400.0 + 2440587.5);
  }
}

void FormattedOutput::Append(std::string_view text) {
  if (format_ == Format::Csv) {
    out_.Append(text);
    return;
  }
  if (format_ == Format::Ics) return;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      partial_.append(text);
      return;
    }
    if (partial_.empty()) {
      Line(text.substr(0, end));
    } else {
      partial_.append(text.substr(0, end));
      Line(partial_);
      partial_.clear();
    }
    text.remove_prefix(end + 1);
  }
}

void FormattedOutput::Line(std::string_view line) {
  if (!header_) {
    Header(line);
    header_ = true;
  } else {
    JsonRow(line);
  }
}

void JsonRowConverter::SetHeader(std::string_view line) {
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    const std::string_view name = line.substr(start, comma - start);
    names_.emplace_back(name);
    std::string key;
    AppendJsonString(key, name);
    key += ':';
    keys_.push_back(key);
    numeric_.push_back(!ColumnUnit(name).empty());
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

std::string JsonRowConverter::Columns() const {
  std::string text = "[";
  for (std::size_t k = 0; k < names_.size(); ++k) {
    if (k > 0) text += ',';
    text += "{\"name\":";
    AppendJsonString(text, names_[k]);
    text += ",\"unit\":";
    const std::string_view unit = ColumnUnit(names_[k]);
    if (unit.empty()) {
      text += "null";
    } else {
      AppendJsonString(text, unit);
    }
    text += '}';
  }
  return text + ']';
}

void JsonRowConverter::Convert(std::string_view lines, std::string& out) const {
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    ConvertLine(lines.substr(0, end), out);
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
}

void JsonRowConverter::ConvertLine(std::string_view line, std::string& s) const {
  s += ",\n{";
  std::size_t column = 0;
  std::size_t i = 0;
  std::string field;
  for (;;) {
    // One field: quoted as CSV quotes (doubled quotes inside), or up to the next comma.
    std::string_view value;
    bool quoted = false;
    if (i < line.size() && line[i] == '"') {
      quoted = true;
      field.clear();
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      value = field;
    } else {
      const std::size_t comma = line.find(',', i);
      value = line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
      i += value.size();
    }
    if (column > 0) s += ',';
    if (column < keys_.size()) {
      s += keys_[column];
    } else {
      s += "\"column_" + std::to_string(column + 1) + "\":";
    }
    const bool numeric = column < numeric_.size() && numeric_[column];
    if (value.empty() && !quoted) {
      s += "null";
    } else if (numeric && IsJsonNumber(value)) {
      s += value;
    } else {
      AppendJsonString(s, value);
    }
    ++column;
    if (i >= line.size() || line[i] != ',') break;
    ++i;
  }
  s += '}';
}

void FormattedOutput::Header(std::string_view line) {
  converter_.SetHeader(line);
  out_.Append(",\"columns\":" + converter_.Columns() + ",\"rows\":[");
}

void FormattedOutput::JsonRow(std::string_view line) {
  scratch_.clear();
  converter_.ConvertLine(line, scratch_);
  AppendConverted(scratch_);
}

const JsonRowConverter* FormattedOutput::RowConverter() const {
  return format_ == Format::Json && header_ && partial_.empty() ? &converter_ : nullptr;
}

void FormattedOutput::AppendConverted(std::string_view rows) {
  if (rows.empty()) return;
  // The first row of the document has no comma before it.
  if (firstRow_ && rows.front() == ',') rows.remove_prefix(1);
  firstRow_ = false;
  out_.Append(rows);
}

void FormattedOutput::Entry(const CalendarEntry& e) {
  if (format_ != Format::Ics) return;
  std::string s;
  AppendFoldedLine(s, "BEGIN:VEVENT");
  std::string line = "UID:";
  AppendIcsText(line, e.Uid);
  AppendFoldedLine(s, line);
  AppendFoldedLine(s, "DTSTAMP:" + stamp_);
  AppendFoldedLine(s, "DTSTART:" + IcsDateTime(e.Start));
  AppendFoldedLine(s, "DTEND:" + IcsDateTime(e.End));
  line = "SUMMARY:";
  AppendIcsText(line, e.Summary);
  AppendFoldedLine(s, line);
  line = "DESCRIPTION:";
  AppendIcsText(line, e.Description);
  AppendFoldedLine(s, line);
  if (place_) {
    char geo[96];
    std::snprintf(geo, sizeof geo, "GEO:%.6f;%.6f", astro::Degrees(place_->Latitude),
                  astro::Degrees(place_->Longitude) > 180 ? astro::Degrees(place_->Longitude) - 360
                                                          : astro::Degrees(place_->Longitude));
    AppendFoldedLine(s, geo);
  }
  AppendFoldedLine(s, "TRANSP:TRANSPARENT");
  AppendFoldedLine(s, "END:VEVENT");
  out_.Append(s);
}

void FormattedOutput::Finish() {
  if (format_ == Format::Json) {
    if (!partial_.empty()) {
      Line(partial_);
      partial_.clear();
    }
    if (!header_) out_.Append(",\"columns\":[],\"rows\":[");
    out_.Append("\n]}\n");
  } else if (format_ == Format::Ics) {
    std::string tail;
    AppendFoldedLine(tail, "END:VCALENDAR");
    out_.Append(tail);
  }
  out_.Finish();
}

}  // namespace cli
