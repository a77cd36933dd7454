#include "graphics/world.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/saturate.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "graphics/text.h"

namespace graphics {

namespace {

constexpr std::int32_t OutOfRange = 2147483647;

std::int32_t ToPixel(double v) {
  if (std::fabs(v) < 2147483647.0) return static_cast<std::int32_t>(std::nearbyint(v));
  return OutOfRange;  // also NaN: the comparison above fails
}

// Padding beyond this is never visible and would only exhaust memory.
constexpr std::int64_t MaxFieldWidth = 4096;

// w = Trunc(format), d = nearest integer to the first decimal, ties to even.
void SplitFormat(double format, std::int64_t& width, std::int64_t& decimals) {
  if (!std::isfinite(format)) {
    width = 0;
    decimals = 0;
    return;
  }
  const double w = std::trunc(format);
  decimals = static_cast<std::int64_t>(std::nearbyint((format - w) * 10.0));  // within -10..10
  width = static_cast<std::int64_t>(std::clamp(w, -4.0e9, 4.0e9));
}

// An axis this dense is nothing but a solid bar: the walk stops after so many steps, or after
// so many ticks drawn near the picture.
constexpr std::int64_t MaxSteps = std::int64_t{1} << 24;
constexpr std::int64_t MaxDrawnTicks = std::int64_t{1} << 16;
// Ticks (and their labels) farther than this outside the picture cannot show.
constexpr std::int64_t VisibleMargin = 65536;

bool NearPicture(std::int32_t pixel, std::int32_t size) {
  return pixel > -VisibleMargin && pixel < std::int64_t{size} + VisibleMargin;
}

// The world interval [low, high] whose pixels lie near a picture of size pixels along an axis
// that maps u to (u - base) * scale + offset (scale < 0 for rows). Unbounded if the scale is.
void NearInterval(double base, double scale, double offset, std::int32_t size, double& low,
                  double& high) {
  const double a = (-double(VisibleMargin) - offset) / scale + base;
  const double b = (double(size) + double(VisibleMargin) - offset) / scale + base;
  if (!std::isfinite(a) || !std::isfinite(b)) {
    low = -std::numeric_limits<double>::infinity();
    high = std::numeric_limits<double>::infinity();
    return;
  }
  low = std::min(a, b);
  high = std::max(a, b);
}

constexpr double FarSteps = double(std::int64_t{1} << 20);
constexpr std::int64_t JumpShort = std::int64_t{1} << 19;

// The shared tick walk: calls tick(t, n) for each tick at t, n counted from the origin; tick
// answers whether it drew anything. Ticks outside [low, high] cannot show: long runs of them
// are jumped over instead of walked.
template <typename Tick>
void WalkTicks(double origin, double from, double to, double step, double low, double high,
               Tick tick) {
  // A step of zero or less would never end; nor would an endless axis.
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(origin) || !std::isfinite(from) ||
      !std::isfinite(to))
    return;
  const double dir = from < to ? 1.0 : -1.0;
  double t = origin;
  std::int64_t n = 0;
  while (dir * (t - dir * step) > dir * from) {
    // Far from the axis: cover most of the distance in one jump instead of step by step.
    const double remaining = dir * (t - from) / step;
    if (!(remaining < 9.0e18)) return;  // more ticks than could ever be counted
    if (remaining > FarSteps) {
      const std::int64_t k = static_cast<std::int64_t>(remaining) - JumpShort;
      t -= dir * step * static_cast<double>(k);
      n -= k;
      continue;
    }
    const double next = t - dir * step;
    if (next == t) return;  // the step is lost in the magnitude of t
    t = next;
    --n;
  }
  const double entry = dir > 0 ? low : high;  // where the walk comes near the picture
  const double exit = dir > 0 ? high : low;
  std::int64_t drawn = 0;
  for (std::int64_t count = 0; dir * t < dir * to && count < MaxSteps && drawn < MaxDrawnTicks;
       ++count) {
    if (dir * t > dir * exit) return;  // past the picture: nothing more can show
    const double ahead = dir * (entry - t) / step;
    if (ahead > FarSteps) {
      if (!(ahead < 9.0e18)) return;
      const std::int64_t k = static_cast<std::int64_t>(ahead) - JumpShort;
      t += dir * step * static_cast<double>(k);
      n += k;
      continue;
    }
    if (tick(t, n)) ++drawn;
    const double next = t + dir * step;
    if (next == t) return;
    t = next;
    ++n;
  }
}

bool Labelled(double format, std::int64_t n) {
  return format != 0.0 && n % 2 == 0 && n != 0;
}

}  // namespace

void Screen::MoveTo(std::int32_t x, std::int32_t y) {
  pointX_ = x;
  pointY_ = y;
}

void Screen::LineTo(std::int32_t x, std::int32_t y, std::int32_t colour) {
  DrawLine(pointX_, pointY_, x, y, colour);
  pointX_ = x;
  pointY_ = y;
}

void Screen::SetViewport(std::int32_t left, std::int32_t right, std::int32_t top,
                         std::int32_t bottom) {
  viewLeft_ = left;
  viewRight_ = right;
  viewTop_ = top;
  viewBottom_ = bottom;
}

void Screen::SetWorld(double xmin, double xmax, double ymin, double ymax) {
  worldXMin_ = xmin;
  worldXMax_ = xmax;
  worldYMin_ = ymin;
  worldYMax_ = ymax;
  // 64-bit differences: a viewport spanning the whole 32-bit range must not overflow.
  scaleX_ = static_cast<double>(std::int64_t{viewRight_} - viewLeft_) / (xmax - xmin);
  scaleY_ = static_cast<double>(std::int64_t{viewBottom_} - viewTop_) / (ymax - ymin);
}

std::int32_t Screen::WorldX(double x) const {
  const double v = (x - worldXMin_) * scaleX_ + viewLeft_;
  return ToPixel(v);
}

std::int32_t Screen::WorldY(double y) const {
  const double v = (worldYMax_ - y) * scaleY_ + viewTop_;
  return ToPixel(v);
}

std::int32_t Screen::TickLength() const {
  return MaxX() <= 799 ? 5 : 10;
}

void Screen::DrawXAxis(const std::string& title, std::int32_t lineColour, std::int32_t labelColour,
                       double originX, double originY, double from, double to, double step,
                       double format) {
  const std::uint8_t justifyH = justifyH_, justifyV = justifyV_;
  const std::int64_t tick = TickLength();
  const std::int32_t yA = WorldY(originY);
  DrawLine(WorldX(from), yA, WorldX(to), yA, lineColour);
  SetTextJustify(1, 2);
  const std::int32_t width = canvas_->Width();
  double low = 0, high = 0;
  NearInterval(worldXMin_, scaleX_, viewLeft_, width, low, high);
  WalkTicks(originX, from, to, step, low, high, [&](double t, std::int64_t n) {
    const std::int32_t x = WorldX(t);
    if (!NearPicture(x, width)) return false;
    DrawLine(x, yA, x, SaturateInt32(yA + tick), lineColour);
    if (Labelled(format, n))
      WriteText(x, SaturateInt32(yA + tick + charHeight_), FormatReal(t, format), labelColour);
    return true;
  });
  SetTextJustify(2, 2);
  WriteText(WorldX(to), SaturateInt32(yA + 2 * tick + 2 * std::int64_t{charHeight_}), title,
            labelColour);
  SetTextJustify(justifyH, justifyV);
}

void Screen::DrawYAxis(const std::string& title, std::int32_t lineColour, std::int32_t labelColour,
                       double originX, double originY, double from, double to, double step,
                       double format) {
  const std::uint8_t justifyH = justifyH_, justifyV = justifyV_;
  const std::int64_t tick = TickLength();
  std::int64_t w = 0, d = 0;
  SplitFormat(format, w, d);
  const std::int32_t xA = WorldX(originX);
  DrawLine(xA, WorldY(from), xA, WorldY(to), lineColour);
  SetTextJustify(2, 1);
  const std::int32_t height = canvas_->Height();
  double low = 0, high = 0;
  NearInterval(worldYMax_, -scaleY_, viewTop_, height, low, high);
  WalkTicks(originY, from, to, step, low, high, [&](double t, std::int64_t n) {
    const std::int32_t y = WorldY(t);
    if (!NearPicture(y, height)) return false;
    DrawLine(SaturateInt32(xA - tick), y, xA, y, lineColour);
    if (Labelled(format, n))
      WriteText(SaturateInt32(xA - 2 * tick), y, FormatReal(t, format), labelColour);
    return true;
  });
  SetTextJustify(2, 2);
  WriteText(SaturateInt32(xA - tick - (w + d + 2) * std::int64_t{charWidth_}), WorldY(to), title,
            labelColour);
  SetTextJustify(justifyH, justifyV);
}

std::string FormatReal(double value, double format) {
  std::int64_t w = 0, d = 0;
  SplitFormat(format, w, d);
  // Longest fixed text of a double: 309 digits, sign, point and ten decimals.
  std::array<char, 400> buffer{};
  std::to_chars_result result{};
  std::int64_t field = 0;
  if (d < 1) {
    double rounded = std::nearbyint(value);
    if (rounded == 0.0) rounded = 0.0;  // no "-0" for a value that rounds to zero
    result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                           std::chars_format::fixed, 0);
    field = w;
  } else {
    // Rounded from the exact binary value; an exact tie goes to the even digit.
    result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                           std::chars_format::fixed, static_cast<int>(d));
    field = w + d + 2;
  }
  std::string digits(buffer.data(), result.ptr);
  field = std::min(field, MaxFieldWidth);
  if (static_cast<std::int64_t>(digits.size()) < field)
    digits.insert(0, static_cast<std::size_t>(field) - digits.size(), ' ');
  return digits;
}

}  // namespace graphics
