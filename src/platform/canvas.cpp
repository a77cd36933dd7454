#include "platform/canvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/canvas_qt.h"

namespace platform {

namespace {

// 96 dots per inch, as on the screens the program was laid out for; fixes the pixel size of a
// point size on every platform plugin.
constexpr int DotsPerMeter = 3780;

__extension__ typedef __int128 Wide;

QImage NewImage(int width, int height) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  image.setDotsPerMeterX(DotsPerMeter);
  image.setDotsPerMeterY(DotsPerMeter);
  image.fill(Qt::white);
  return image;
}

// Fills the part of [left, right) x [top, bottom) that lies in the picture.
void FillClipped(QImage& image, std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom, DeviceColour colour) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, image.width());
  bottom = std::min<std::int64_t>(bottom, image.height());
  if (left >= right || top >= bottom) return;
  const QRgb rgb = ToQRgb(colour);
  for (std::int64_t y = top; y < bottom; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    std::fill(row + left, row + right, rgb);
  }
}

QFont BuildFont(const std::string& name, int pointSize, bool bold) {
  QFont font(QString::fromStdString(name));
  font.setPointSize(std::clamp(pointSize, 1, 1000));
  font.setBold(bold);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Records that columns left .. right - 1, rows top .. bottom - 1 changed (clipped).
void MarkChanged(Canvas::Impl& impl, std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, impl.width);
  bottom = std::min<std::int64_t>(bottom, impl.height);
  if (left >= right || top >= bottom) return;
  for (std::int64_t row = top >> TileShift; row <= (bottom - 1) >> TileShift; ++row) {
    std::uint8_t* tiles = impl.changedTiles.data() + row * impl.tileColumns;
    std::fill(tiles + (left >> TileShift), tiles + ((right - 1) >> TileShift) + 1, 1);
  }
}

void MarkPixel(Canvas::Impl& impl, std::int64_t x, std::int64_t y) {
  impl.changedTiles[static_cast<std::size_t>((y >> TileShift) * impl.tileColumns +
                                             (x >> TileShift))] = 1;
}

// A new picture: every tile counts as changed.
void SetImage(Canvas::Impl& impl, QImage image) {
  impl.image = std::move(image);
  impl.width = impl.image.width();
  impl.height = impl.image.height();
  impl.tileColumns = (impl.width + TileSize - 1) / TileSize;
  impl.tileRows = (impl.height + TileSize - 1) / TileSize;
  impl.changedTiles.assign(static_cast<std::size_t>(impl.tileColumns * impl.tileRows), 1);
}

// A line in Bresenham's terms: n steps along the major axis from (a1, b1), the minor
// coordinate moving by dm / n per step.
struct MajorAxisLine {
  bool xMajor = true;
  std::int64_t a1 = 0, b1 = 0;  // the first point's major and minor coordinate
  std::int64_t sa = 1, sb = 1;  // the direction along each axis, +1 or -1
  std::int64_t dm = 0;          // the minor extent
  std::int64_t n = 0;           // the major extent: the number of points drawn

  // The minor offset of step i: floor((2 i dm + n) / 2n).
  std::int64_t Offset(std::int64_t i) const {
    return static_cast<std::int64_t>((Wide{2} * i * dm + n) / (Wide{2} * n));
  }
};

MajorAxisLine ToMajorAxis(int x1, int y1, int x2, int y2) {
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  MajorAxisLine line;
  line.n = std::max(adx, ady);
  line.xMajor = adx >= ady;
  line.a1 = line.xMajor ? x1 : y1;
  line.b1 = line.xMajor ? y1 : x1;
  line.sa = (line.xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minorDelta = line.xMajor ? dy : dx;
  line.sb = minorDelta < 0 ? -1 : 1;
  line.dm = minorDelta < 0 ? -minorDelta : minorDelta;
  return line;
}

// The coordinates p whose pen square, [p - w/2, p - w/2 + w - 1], touches [0, size).
struct PenReach {
  std::int64_t lo, hi;
};
PenReach Reach(std::int64_t size, std::int64_t w) {
  const std::int64_t half = w / 2;
  return {half - w + 1, size - 1 + half};
}

// The steps [iLo, iHi] of 0 .. n - 1 whose major coordinate lies in reach; empty if iLo > iHi.
void ClipMajor(const MajorAxisLine& line, PenReach reach, std::int64_t& iLo, std::int64_t& iHi) {
  iLo = 0;
  iHi = line.n - 1;
  if (line.sa > 0) {
    iLo = std::max(iLo, reach.lo - line.a1);
    iHi = std::min(iHi, reach.hi - line.a1);
  } else {
    iLo = std::max(iLo, line.a1 - reach.hi);
    iHi = std::min(iHi, line.a1 - reach.lo);
  }
}

// Narrows the steps [iLo, iHi] to those whose minor coordinate lies in reach. The offset never
// falls as i grows, so both ends are found by bisection. False when no step is left.
bool ClipMinor(const MajorAxisLine& line, PenReach reach, std::int64_t& iLo, std::int64_t& iHi) {
  const std::int64_t qLo = line.sb > 0 ? reach.lo - line.b1 : line.b1 - reach.hi;
  const std::int64_t qHi = line.sb > 0 ? reach.hi - line.b1 : line.b1 - reach.lo;
  if (line.Offset(iLo) > qHi || line.Offset(iHi) < qLo) return false;
  std::int64_t lo = iLo, hi = iHi;  // first i with offset(i) >= qLo
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (line.Offset(mid) >= qLo)
      hi = mid;
    else
      lo = mid + 1;
  }
  iLo = lo;
  lo = iLo;
  hi = iHi;  // last i with offset(i) <= qHi
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo + 1) / 2;
    if (line.Offset(mid) <= qHi)
      lo = mid;
    else
      hi = mid - 1;
  }
  iHi = lo;
  return true;
}

// A point stamped as a square of the pen's width, cut to the picture.
struct PenStamp {
  Canvas::Impl& impl;
  QImage& image;
  int width, height;
  std::int64_t w, half;
  QRgb rgb;

  void operator()(std::int64_t x, std::int64_t y) const {
    if (w == 1) {
      if (x >= 0 && x < width && y >= 0 && y < height) {
        reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)))[x] = rgb;
        MarkPixel(impl, x, y);
      }
      return;
    }
    const std::int64_t left = std::max<std::int64_t>(x - half, 0);
    const std::int64_t right = std::min<std::int64_t>(x - half + w, width);
    const std::int64_t top = std::max<std::int64_t>(y - half, 0);
    const std::int64_t bottom = std::min<std::int64_t>(y - half + w, height);
    MarkChanged(impl, left, top, right, bottom);
    for (std::int64_t row = top; row < bottom; ++row) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(row)));
      std::fill(line + left, line + right, rgb);
    }
  }
};

// Stamps the steps iLo .. iHi, the minor offset carried along as quotient and remainder.
void WalkLine(const MajorAxisLine& line, std::int64_t iLo, std::int64_t iHi,
              const PenStamp& stamp) {
  const Wide start = Wide{2} * iLo * line.dm + line.n;
  std::int64_t q = static_cast<std::int64_t>(start / (Wide{2} * line.n));
  std::int64_t r = static_cast<std::int64_t>(start % (Wide{2} * line.n));
  for (std::int64_t i = iLo; i <= iHi; ++i) {
    const std::int64_t a = line.a1 + line.sa * i;
    const std::int64_t b = line.b1 + line.sb * q;
    if (line.xMajor)
      stamp(a, b);
    else
      stamp(b, a);
    r += 2 * line.dm;
    if (r >= 2 * line.n) {
      r -= 2 * line.n;
      ++q;
    }
  }
}

}  // namespace

QRegion TakeChangedRegion(Canvas::Impl& impl) {
  QRegion region;
  for (int row = 0; row < impl.tileRows; ++row) {
    std::uint8_t* tiles = impl.changedTiles.data() + row * impl.tileColumns;
    for (int column = 0; column < impl.tileColumns;) {
      if (tiles[column] == 0) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < impl.tileColumns && tiles[column] != 0) tiles[column++] = 0;
      region += QRect(first * TileSize, row * TileSize, (column - first) * TileSize, TileSize)
                    .intersected(QRect(0, 0, impl.width, impl.height));
    }
  }
  return region;
}

// The font is built on first use: a QFont needs the application object, a canvas does not.
static const QFont& FontOf(Canvas::Impl& impl) {
  if (impl.fontDirty) {
    impl.font = BuildFont(impl.fontName, impl.fontSize, impl.fontBold);
    impl.fontDirty = false;
  }
  return impl.font;
}

Canvas::Canvas(int width, int height) : impl_(std::make_unique<Impl>()) {
  SetImage(*impl_, NewImage(width, height));
  impl_->fontName = "MS Sans Serif";
  impl_->fontSize = 8;
}

Canvas::~Canvas() = default;

int Canvas::Width() const {
  return impl_->image.width();
}
int Canvas::Height() const {
  return impl_->image.height();
}

void Canvas::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  QImage next = NewImage(width, height);
  const int columns = std::min(width, Width());
  const int rows = std::min(height, Height());
  for (int y = 0; y < rows; ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(impl_->image.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(next.scanLine(y));
    std::copy(from, from + columns, to);
  }
  SetImage(*impl_, std::move(next));
}

void Canvas::SetPenColour(DeviceColour colour) {
  impl_->penColour = colour & 0xFFFFFFu;
}
DeviceColour Canvas::PenColour() const {
  return impl_->penColour;
}
void Canvas::SetPenWidth(int width) {
  impl_->penWidth = std::max(width, 1);
}
int Canvas::PenWidth() const {
  return impl_->penWidth;
}

void Canvas::SetBrushColour(DeviceColour colour) {
  impl_->brushColour = colour & 0xFFFFFFu;
}
DeviceColour Canvas::BrushColour() const {
  return impl_->brushColour;
}
void Canvas::SetBrushStyle(BrushStyle style) {
  impl_->brushStyle = style;
}
BrushStyle Canvas::GetBrushStyle() const {
  return impl_->brushStyle;
}

void Canvas::SetFont(const std::string& name, int pointSize, bool bold) {
  impl_->fontName = name;
  impl_->fontSize = pointSize;
  impl_->fontBold = bold;
  impl_->fontDirty = true;
}
std::string Canvas::FontName() const {
  return impl_->fontName;
}
int Canvas::FontSize() const {
  return impl_->fontSize;
}
bool Canvas::FontBold() const {
  return impl_->fontBold;
}
void Canvas::SetFontColour(DeviceColour colour) {
  impl_->fontColour = colour & 0xFFFFFFu;
}
DeviceColour Canvas::FontColour() const {
  return impl_->fontColour;
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
  if (impl_->brushStyle == BrushStyle::Clear) return;
  FillClipped(impl_->image, left, top, right, bottom, impl_->brushColour);
  MarkChanged(*impl_, left, top, right, bottom);
}

// Bresenham's line from the first point up to, not including, the second. The pixel i steps
// along the major axis lies at the minor offset floor((2 i dm + n) / 2n), so the steps that fall
// into the picture are found directly and a line to a far-away point costs no more than one
// across the picture. Each point is stamped as a square of the pen's width.
void Canvas::Line(int x1, int y1, int x2, int y2) {
  QImage& image = impl_->image;
  if (image.isNull()) return;
  const MajorAxisLine line = ToMajorAxis(x1, y1, x2, y2);
  if (line.n == 0) return;
  const std::int64_t w = impl_->penWidth;
  const std::int64_t majorSize = line.xMajor ? image.width() : image.height();
  const std::int64_t minorSize = line.xMajor ? image.height() : image.width();
  std::int64_t iLo = 0, iHi = 0;
  ClipMajor(line, Reach(majorSize, w), iLo, iHi);
  if (iLo > iHi) return;
  if (!ClipMinor(line, Reach(minorSize, w), iLo, iHi)) return;
  WalkLine(
      line, iLo, iHi,
      PenStamp{*impl_, image, image.width(), image.height(), w, w / 2, ToQRgb(impl_->penColour)});
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  QImage& image = impl_->image;
  if (image.isNull()) return;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont& font = FontOf(*impl_);
  const QFontMetrics metrics(font, &image);
  const std::int64_t w = metrics.horizontalAdvance(s);
  const std::int64_t h = metrics.height();
  if (impl_->brushStyle == BrushStyle::Solid)
    FillClipped(image, x, y, std::int64_t{x} + w, std::int64_t{y} + h, impl_->brushColour);
  // The glyphs may reach a little beyond their cell.
  MarkChanged(*impl_, std::int64_t{x} - h, std::int64_t{y} - h, std::int64_t{x} + w + h,
              std::int64_t{y} + 2 * h);
  // Entirely outside: nothing to draw, and QPainter is spared coordinates near the int limits.
  const std::int64_t margin = h + 16;
  if (std::int64_t{x} >= image.width() + margin || std::int64_t{y} >= image.height() + margin ||
      std::int64_t{x} + w + margin <= 0 || std::int64_t{y} + h + margin <= 0)
    return;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(ToQRgb(impl_->fontColour)));
  painter.drawText(x, y + metrics.ascent(), s);
}

int Canvas::TextWidth(const std::string& text) const {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return QFontMetrics(FontOf(*impl_), &impl_->image).horizontalAdvance(s);
}

int Canvas::TextHeight(const std::string&) const {
  // The cell height of the font, whatever the text: as the original platform measured it.
  return QFontMetrics(FontOf(*impl_), &impl_->image).height();
}

DeviceColour Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= impl_->width || y >= impl_->height) return NoColour;
  return FromQRgb(reinterpret_cast<const QRgb*>(impl_->image.constScanLine(y))[x]);
}

void Canvas::PixelRow(int x, int y, int count, DeviceColour* out) const {
  if (count <= 0) return;
  std::fill(out, out + count, NoColour);
  if (y < 0 || y >= impl_->height) return;
  // The part of the row inside the picture, in 64 bits: x + count may pass the int range.
  const std::int64_t from = std::max<std::int64_t>(x, 0);
  const std::int64_t to = std::min<std::int64_t>(std::int64_t{x} + count, impl_->width);
  const QRgb* line = reinterpret_cast<const QRgb*>(impl_->image.constScanLine(y));
  for (std::int64_t i = from; i < to; ++i) out[i - x] = FromQRgb(line[i]);
}

void Canvas::SetPixel(int x, int y, DeviceColour colour) {
  QImage& image = impl_->image;
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  reinterpret_cast<QRgb*>(image.scanLine(y))[x] = ToQRgb(colour);
  MarkPixel(*impl_, x, y);
}

std::vector<std::uint8_t> Canvas::PngBytes() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // A picture of at most 256 colours (every picture of the program) as a palette image, a
  // smaller file; written so only where the palette holds every pixel exactly.
  const QImage indexed = impl_->image.convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
  const bool exact =
      indexed.colorCount() <= 256 && indexed.convertToFormat(QImage::Format_RGB32) == impl_->image;
  // An encoder that fails on a picture in memory has nothing to say about any file.
  if (!writer.write(exact ? indexed : impl_->image)) return {};
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace platform
