/*
 * Checks the canvas pixel by pixel against pixel sets that are written out or computed separately.
 * PixelsOf() turns a picture into the set of points of one colour, and Reference() gives the
 * points a line should have by walking its steps, so that a comparison of two sets finds missing
 * and surplus pixels alike. Later tests reach into the canvas's Qt image for the byte order, the
 * PNG and the changed region. The random cases use fixed seeds, so a failure can be repeated.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegion>
#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "platform/canvas_qt.h"

namespace {

using platform::Canvas;
using platform::DeviceColour;

constexpr DeviceColour White = 0xFFFFFF;
// Red sits in the low byte and blue in the high one, the reverse of Qt's QRgb.
constexpr DeviceColour Red = 0x0000FF;
constexpr DeviceColour Blue = 0xFF0000;

std::set<std::pair<int, int>> PixelsOf(const Canvas& canvas, DeviceColour colour) {
  std::set<std::pair<int, int>> found;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.Pixel(x, y) == colour) found.insert({x, y});
  return found;
}

// Every step of the line from the first point up to the second, unclipped and one by one.
std::set<std::pair<int, int>> Reference(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                        std::int64_t y2, int width, int height) {
  std::set<std::pair<int, int>> pixels;
  const std::int64_t dx = x2 - x1, dy = y2 - y1;
  // The longer of the two distances is the number of steps. The loop stops before step n, which
  // leaves out the last point; for equal points n is 0, so nothing is drawn and the division by 2
  // * n is never reached.
  const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  for (std::int64_t i = 0; i < n; ++i) {
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t dm = xMajor ? std::llabs(dy) : std::llabs(dx);
    // The offset i * dm / n rounded to the nearest integer, halves upwards, in integers only. From
    // (4, 0) to (0, 2) n is 4 and dm is 2: steps 1, 2 and 3 give 8/8 = 1, 12/8 = 1 and 16/8 = 2,
    // hence (3, 1), (2, 1) and (1, 2).
    const std::int64_t q = (2 * i * dm + n) / (2 * n);
    // The rounding works on distances and the sign is applied afterwards, so halves go away from
    // the first point. A line drawn backwards can therefore take other pixels: from (0, 2) to (4,
    // 0) it passes (3, 0), not (3, 1).
    const std::int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t x = xMajor ? x1 + sMajor * i : x1 + sMinor * q;
    const std::int64_t y = xMajor ? y1 + sMinor * q : y1 + sMajor * i;
    if (x >= 0 && y >= 0 && x < width && y < height)
      pixels.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return pixels;
}

TEST(Canvas, StartsWhiteAndAnswersNoColourOutside) {
  Canvas canvas(7, 5);
  EXPECT_EQ(canvas.Width(), 7);
  EXPECT_EQ(canvas.Height(), 5);
  EXPECT_EQ(PixelsOf(canvas, White).size(), 35u);
  EXPECT_EQ(canvas.Pixel(-1, 0), platform::NoColour);
  EXPECT_EQ(canvas.Pixel(7, 0), platform::NoColour);
  EXPECT_EQ(canvas.Pixel(0, 5), platform::NoColour);
  canvas.SetPixel(-1, -1, Red);  // ignored, no crash
  // Column 7 is one past the last, so this write is ignored too and all 35 pixels stay white.
  canvas.SetPixel(7, 4, Red);
  EXPECT_EQ(PixelsOf(canvas, White).size(), 35u);
}

TEST(Canvas, DeviceColourHasRedInTheLowByte) {
  Canvas canvas(2, 1);
  canvas.SetPixel(0, 0, Red);
  canvas.SetPixel(1, 0, 0x123456);
  const QImage& image = canvas.GetImpl().image;
  EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
  // QImage answers alpha, red, green, blue from the high byte down, so 0x123456 with red 0x56 and
  // blue 0x12 comes out reversed behind the opaque alpha.
  EXPECT_EQ(image.pixel(1, 0), 0xFF563412u);
  EXPECT_EQ(canvas.Pixel(1, 0), 0x123456u);
}

TEST(Canvas, FillRectCoversRightAndBottomExclusiveAndOnlyWithASolidBrush) {
  Canvas canvas(20, 20);
  canvas.SetBrushColour(Blue);
  canvas.FillRect(3, 4, 8, 6);
  std::set<std::pair<int, int>> expected;
  for (int y = 4; y < 6; ++y)
    for (int x = 3; x < 8; ++x) expected.insert({x, y});
  EXPECT_EQ(PixelsOf(canvas, Blue), expected);

  canvas.SetBrushStyle(platform::BrushStyle::Clear);
  // Setting a colour must not turn the clear brush solid again. The colour is kept, though, and
  // the fill after the return to Solid uses it.
  canvas.SetBrushColour(Red);
  canvas.FillRect(0, 0, 20, 20);
  EXPECT_TRUE(PixelsOf(canvas, Red).empty());

  canvas.SetBrushStyle(platform::BrushStyle::Solid);
  // The width of this rectangle does not fit in an int, so the edges have to be clipped before
  // they are subtracted.
  canvas.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(PixelsOf(canvas, Red).size(), 400u);
}

TEST(Canvas, ResizeKeepsTheTopLeftAndAddsWhite) {
  Canvas canvas(4, 4);
  canvas.SetBrushColour(Red);
  canvas.FillRect(0, 0, 4, 4);
  // Wider and lower at once: of the 16 red pixels the lowest four are cut off, leaving 4 * 3 = 12,
  // and columns 4 and 5 are new.
  canvas.Resize(6, 3);
  EXPECT_EQ(canvas.Width(), 6);
  EXPECT_EQ(canvas.Height(), 3);
  EXPECT_EQ(PixelsOf(canvas, Red).size(), 12u);
  EXPECT_EQ(canvas.Pixel(4, 0), White);
  EXPECT_EQ(canvas.Pixel(3, 2), Red);
}

TEST(Canvas, LineStartsAtTheFirstPointAndLeavesOutTheLast) {
  struct Case {
    int x1, y1, x2, y2;
    std::set<std::pair<int, int>> pixels;
  };
  // The first two cases are the same segment in both directions and differ at the ends, since each
  // leaves out its own last point. The final case has no length and draws nothing.
  const std::vector<Case> cases = {
      {2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {6, 5, 2, 5, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {4, 0, 0, 2, {{4, 0}, {3, 1}, {2, 1}, {1, 2}}},
      {3, 3, 3, 3, {}},
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 10);
    canvas.SetPenColour(Red);
    canvas.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelsOf(canvas, Red), c.pixels)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_EQ(PixelsOf(canvas, Red).size() + PixelsOf(canvas, White).size(), 100u)
        << "every pixel is the pen colour or untouched";
  }
}

TEST(Canvas, ClippedLinesMatchTheUnclippedSteps) {
  std::mt19937 random(12345);
  // The range reaches well past all four sides of the 100 by 80 canvas, so lines can lie inside,
  // cross one or more edges or miss the picture altogether.
  std::uniform_int_distribution<int> coordinate(-60, 160);
  for (int k = 0; k < 3000; ++k) {
    const int x1 = coordinate(random), y1 = coordinate(random);
    const int x2 = coordinate(random), y2 = coordinate(random);
    Canvas canvas(100, 80);
    canvas.SetPenColour(Blue);
    canvas.Line(x1, y1, x2, y2);
    ASSERT_EQ(PixelsOf(canvas, Blue), Reference(x1, y1, x2, y2, 100, 80))
        << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
}

TEST(Canvas, LinesToTheEndsOfTheCoordinateRange) {
  Canvas canvas(50, 40);
  canvas.SetPenColour(Red);
  // The distance is 2^32 - 1, which overflows an int; the line must also be clipped before
  // walking, or it would take over four thousand million steps.
  canvas.Line(INT_MIN, 7, INT_MAX, 7);
  std::set<std::pair<int, int>> row;
  for (int x = 0; x < 50; ++x) row.insert({x, 7});
  EXPECT_EQ(PixelsOf(canvas, Red), row);

  Canvas diagonal(50, 40);
  diagonal.SetPenColour(Red);
  diagonal.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  std::set<std::pair<int, int>> slope;
  // Both distances are equal, so x and y stay equal at each step, and the canvas's height of 40
  // ends the visible part.
  for (int i = 0; i < 40; ++i) slope.insert({i, i});
  EXPECT_EQ(PixelsOf(diagonal, Red), slope);

  // Steep and shallow lines from far away: the same pixels as the step-by-step rule.
  const std::vector<std::array<std::int64_t, 4>> far = {
      {INT_MIN, -3, INT_MAX, 30},
      {20, INT_MIN, 25, INT_MAX},
      {INT_MAX, INT_MAX, -5, 3},
      {-1000000000, 1000000000, 1000000000, -1000000000},
  };
  for (const auto& f : far) {
    Canvas c(50, 40);
    c.SetPenColour(Blue);
    c.Line(static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
           static_cast<int>(f[3]));
    // The reference walks every step; only its pixels inside are compared, and it is far too
    // slow for these lengths, so the expected pixels come from the exact formula per column.
    std::set<std::pair<int, int>> expected;
    const std::int64_t dx = f[2] - f[0], dy = f[3] - f[1];
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t dm = xMajor ? std::llabs(dy) : std::llabs(dx);
    const std::int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t a1 = xMajor ? f[0] : f[1], b1 = xMajor ? f[1] : f[0];
    // Walks the canvas positions along the longer direction instead of the steps of the line. The
    // range covers the width of 50 as well as the height of 40, and the test on x and y below
    // drops what lies outside.
    for (std::int64_t a = -1; a <= 50; ++a) {
      // The number of the step that reaches position a. The sign makes it count upwards for lines
      // in either direction; a negative value lies before the first point, and n is the last
      // point, which is left out.
      const std::int64_t i = (a - a1) * sMajor;
      if (i < 0 || i >= n) continue;
      // Distances can reach 2^32 - 1, so twice the product of two of them can exceed 64 bits.
      __extension__ typedef __int128 Wide;
      const std::int64_t q = static_cast<std::int64_t>((Wide{2} * i * dm + n) / (Wide{2} * n));
      const std::int64_t b = b1 + sMinor * q;
      const std::int64_t x = xMajor ? a : b, y = xMajor ? b : a;
      if (x >= 0 && y >= 0 && x < 50 && y < 40)
        expected.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    EXPECT_EQ(PixelsOf(c, Blue), expected) << f[0] << "," << f[1] << " -> " << f[2] << "," << f[3];
    // Two empty sets would compare equal, so a line that misses the canvas would prove nothing.
    EXPECT_FALSE(expected.empty());
  }
}

TEST(Canvas, WidePenStampsASquareAroundEachPoint) {
  Canvas canvas(30, 30);
  canvas.SetPenWidth(3);
  canvas.SetPenColour(Red);
  canvas.Line(10, 10, 20, 10);
  std::set<std::pair<int, int>> expected;
  // The points run from column 10 to 19, as the last is left out. A square of 3 reaches one pixel
  // to each side, which gives columns 9 to 20 and rows 9 to 11.
  for (int y = 9; y <= 11; ++y)
    for (int x = 9; x <= 20; ++x) expected.insert({x, y});
  EXPECT_EQ(PixelsOf(canvas, Red), expected);

  canvas.SetPenWidth(0);  // held at 1
  EXPECT_EQ(canvas.PenWidth(), 1);
}

TEST(Canvas, TextIsOnlyTheFontColourOnTheBrushCell) {
  Canvas canvas(200, 60);
  canvas.SetFont("Courier", 10, false);
  canvas.SetFontColour(Blue);
  canvas.SetBrushColour(Red);
  const int w = canvas.TextWidth("Mond 42");
  const int h = canvas.TextHeight("Mond 42");
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  canvas.TextOut(20, 10, "Mond 42");
  int blue = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool inCell = x >= 20 && x < 20 + w && y >= 10 && y < 10 + h;
      const DeviceColour c = canvas.Pixel(x, y);
      if (inCell) {
        // Exactly two colours are allowed in the cell, so any blending at the glyph edges fails
        // here.
        ASSERT_TRUE(c == Red || c == Blue) << x << "," << y << " " << std::hex << c;
        blue += c == Blue;
      } else {
        // Glyphs may reach beyond the measured cell, but the background may not: blue is accepted
        // here, red is not.
        ASSERT_TRUE(c == White || c == Blue) << x << "," << y << " " << std::hex << c;
      }
    }
  EXPECT_GT(blue, 20);

  // A clear brush leaves the background; the glyphs are the same pixels.
  Canvas clear(200, 60);
  clear.SetFont("Courier", 10, false);
  clear.SetFontColour(Blue);
  clear.SetBrushStyle(platform::BrushStyle::Clear);
  clear.TextOut(20, 10, "Mond 42");
  EXPECT_EQ(PixelsOf(clear, Blue), PixelsOf(canvas, Blue));
  // Blue and white together fill the picture, so neither the brush nor a blended colour has left a
  // trace.
  EXPECT_EQ(PixelsOf(clear, Blue).size() + PixelsOf(clear, White).size(), 200u * 60u);
}

TEST(Canvas, FontSettingsAndMeasures) {
  Canvas canvas(10, 10);
  canvas.SetFont("Courier", 10, false);
  EXPECT_EQ(canvas.FontName(), "Courier");
  EXPECT_EQ(canvas.FontSize(), 10);
  EXPECT_FALSE(canvas.FontBold());
  const int small = canvas.TextHeight("T");
  // A monospaced font: ten letters are ten times one.
  EXPECT_EQ(canvas.TextWidth("TTTTTTTTTT"), 10 * canvas.TextWidth("T"));
  canvas.SetFont("Courier", 20, true);
  EXPECT_TRUE(canvas.FontBold());
  EXPECT_GT(canvas.TextHeight("T"), small);
  EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST(Canvas, TextFarOutsideDrawsNothing) {
  Canvas canvas(20, 20);
  canvas.SetFont("Courier", 10, false);
  canvas.SetFontColour(Blue);
  canvas.SetBrushColour(Red);
  // Adding the size of the text to such a position can pass INT_MAX. With the solid red brush, a
  // cell that wrapped round into the picture would be seen.
  canvas.TextOut(INT_MAX - 5, INT_MAX - 5, "far");
  canvas.TextOut(INT_MIN, INT_MIN, "far");
  EXPECT_EQ(PixelsOf(canvas, White).size(), 400u);
}

// The PNG read back holds every pixel: as a palette image where 256 colours hold the picture,
// as a full-colour one where they do not.
TEST(CanvasPng, ReadsBackToTheSamePixelsWithFewOrManyColours) {
  // 256 and 257 lie on the two sides of the palette's limit. Even 5000 is below the 97 * 61 = 5917
  // pixels, so each of the colours really occurs.
  for (const int colours : {3, 256, 257, 5000}) {
    SCOPED_TRACE(colours);
    Canvas canvas(97, 61);
    // The pixel number modulo colours picks the colour. Multiplying by an odd number keeps the low
    // 24 bits of different picks different, so the picture holds exactly the wanted number of
    // colours.
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        canvas.SetPixel(
            x, y, static_cast<DeviceColour>(((y * 97 + x) % colours) * 2654435761u) & 0xFFFFFFu);
    const std::vector<std::uint8_t> png = canvas.PngBytes();
    QImage image;
    ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(image.format() == QImage::Format_Indexed8, colours <= 256);
    ASSERT_EQ(image.width(), 97);
    ASSERT_EQ(image.height(), 61);
    for (int y = 0; y < 61; ++y)
      for (int x = 0; x < 97; ++x)
        ASSERT_EQ(platform::FromQRgb(image.pixel(x, y)), canvas.Pixel(x, y)) << x << ", " << y;
  }
}

// Every pixel that an operation changed lies in the changed region the window is given, and
// the region stays near what was drawn.
TEST(Canvas, ChangedRegionHoldsEveryChangedPixelAndLittleElse) {
  Canvas canvas(1000, 700);
  EXPECT_EQ(platform::TakeChangedRegion(canvas.GetImpl()), QRegion(0, 0, 1000, 700))
      << "a new picture is all new";
  // Taking the region also empties it, so each round below sees only the changes of its own
  // drawing.
  EXPECT_TRUE(platform::TakeChangedRegion(canvas.GetImpl()).isEmpty());

  std::mt19937 random(7);
  auto coordinate = [&](int size) {
    return std::uniform_int_distribution<int>(-40, size + 40)(random);
  };
  for (int round = 0; round < 300; ++round) {
    // A deep copy, so that the drawing that follows cannot alter the picture it is compared with.
    const QImage before = canvas.GetImpl().image.copy();
    // The rounds go through line, rectangle, text and single pixel in turn. Every 25th has the
    // long reach, and as 25 leaves 1 when divided by 4, the long reach meets each kind in turn.
    const int kind = round % 4;
    const int x = coordinate(1000), y = coordinate(700);
    // Short strokes, as the curves are made of, and a few long ones.
    const int reach = round % 25 == 0 ? 900 : 12;
    const int x2 = x + std::uniform_int_distribution<int>(-reach, reach)(random);
    const int y2 = y + std::uniform_int_distribution<int>(-reach, reach)(random);
    canvas.SetPenColour(round % 2 ? Red : Blue);
    canvas.SetBrushColour(round % 3 ? Blue : Red);
    canvas.SetPenWidth(1 + round % 3);
    canvas.SetFontColour(Red);
    if (kind == 0) canvas.Line(x, y, x2, y2);
    if (kind == 1) canvas.FillRect(x, y, x2, y2);
    if (kind == 2) canvas.TextOut(x, y, "Wg|");
    if (kind == 3) canvas.SetPixel(x, y, round % 2 ? Red : Blue);
    const QRegion changed = platform::TakeChangedRegion(canvas.GetImpl());
    const QImage& after = canvas.GetImpl().image;
    for (int py = 0; py < after.height(); ++py) {
      // Reading a scan line as QRgb relies on the image having 32 bits per pixel.
      const QRgb* a = reinterpret_cast<const QRgb*>(before.constScanLine(py));
      const QRgb* b = reinterpret_cast<const QRgb*>(after.constScanLine(py));
      for (int px = 0; px < after.width(); ++px) {
        // Checked in one direction only: the region may hold unchanged pixels, such as those drawn
        // over in the same colour. The area limit below keeps that surplus small.
        if (a[px] != b[px]) {
          ASSERT_TRUE(changed.contains(QPoint(px, py)))
              << "round " << round << " kind " << kind << ": pixel " << px << "," << py;
        }
      }
    }
    // Text is left out because its size depends on the font, and the long reach because it may
    // cross many tiles. For the rest the limit equals a block of three by three tiles.
    if (reach == 12 && kind != 2) {
      // A short stroke or a small box touches at most a few tiles.
      std::int64_t area = 0;
      for (const QRect& r : changed) area += std::int64_t{r.width()} * r.height();
      EXPECT_LE(area, 9 * platform::TileSize * platform::TileSize) << "round " << round;
    }
  }
  // Only ten columns are new, yet the whole picture counts as changed after a resize.
  canvas.Resize(1010, 700);
  EXPECT_EQ(platform::TakeChangedRegion(canvas.GetImpl()), QRegion(0, 0, 1010, 700));
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform name while the application object is built, so it must be set first. The
  // object must also exist before the tests run, since Qt's fonts need it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
