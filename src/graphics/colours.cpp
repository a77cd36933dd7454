/*
 * Maps colour indexes to device colours and back for a screen that draws on a canvas it owns.
 * Lines and fills resolve their indexes through colourTable_, and reading pixels searches the same
 * table, so a pixel is recognised only while the table still holds the colour it was drawn in.
 * InitPalette or InitColourTable fills the table, and a fill style has to be set before the boxes
 * that are to use it.
 */
#include "graphics/colours.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "common/saturate.h"
#include "graphics/kept_brush.h"
#include "graphics/screen.h"
#include "platform/system.h"

namespace graphics {

// Components run from 0 to 63; InitPalette multiplies them by 4 to reach the 0 to 255 range.
const std::array<PaletteColour, 16> StandardPalette = {{
    {0, 0, 0},
    {0, 0, 40},
    {0, 40, 0},
    {0, 40, 40},
    {40, 7, 7},
    {40, 0, 40},
    {40, 30, 0},
    {49, 49, 49},
    {26, 26, 26},
    {0, 0, 63},
    {9, 63, 9},
    {0, 63, 63},
    {63, 10, 10},
    {44, 0, 63},
    {63, 63, 18},
    {63, 63, 63},
}};

namespace {

constexpr DeviceColour White = 0xFFFFFFu;

// Red sits in the lowest byte: Rgb(0, 128, 0) is 0x008000 and Rgb(255, 0, 0) is 0x0000FF.
constexpr DeviceColour Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | (green << 8) | (blue << 16);
}

// Rounds to nearest, halves to even, into 0..255.
std::uint32_t RoundComponent(long double value) {
  const long double rounded = std::nearbyint(value);
  // The negated test also catches NaN, whose conversion to an integer would be undefined.
  if (!(rounded >= 0.0L)) return 0;
  if (rounded > 255.0L) return 255;
  return static_cast<std::uint32_t>(rounded);
}

}  // namespace

const std::string& ProgramTitle() {
  // The executable does not change while the program runs.
  static const std::string title = TitleFromPath(platform::ExecutablePath());
  return title;
}

// The sizes are read back from canvas_, so that member has to be declared before them in the
// class.
Screen::Screen(int width, int height)
    : canvas_(std::make_unique<platform::Canvas>(width, height)),
      screenWidth_(canvas_->Width()),
      screenHeight_(canvas_->Height()) {}

Screen::~Screen() = default;

// Changes the area ClearScreen fills; the canvas is not resized, and MaxX and MaxY go on reporting
// the canvas's own extent.
void Screen::SetScreenSize(std::int32_t width, std::int32_t height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

// Colour indexes outside 0..255 are the caller's fault; they must not reach past the table.
DeviceColour Screen::Lookup(std::int32_t index) const {
  // The mask wraps the index: 256 reads entry 0 and -1 reads entry 255.
  return colourTable_[static_cast<std::size_t>(index) & 0xFFu];
}

void Screen::ClearScreen() {
  const KeptBrush kept(*canvas_);
  canvas_->SetBrushColour(White);
  canvas_->SetBrushStyle(platform::BrushStyle::Solid);
  canvas_->FillRect(0, 0, screenWidth_, screenHeight_);
}

std::int32_t Screen::MaxX() const {
  return canvas_->Width() - 1;
}
std::int32_t Screen::MaxY() const {
  return canvas_->Height() - 1;
}

void Screen::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      std::int32_t colour) {
  canvas_->SetPenColour(Lookup(colour));
  canvas_->Line(x1, y1, x2, y2);
}

void Screen::SetLineWidth(std::int32_t width) {
  canvas_->SetPenWidth(width);
}

// Darkens the colour by intensity: 100 gives k = 115, so a component of 255 becomes 115 and one of
// 128 becomes 58. From 222 upwards k is 255 and the colour is unchanged; a negative intensity
// gives black.
void Screen::SetFillStyle(std::int32_t intensity, std::int32_t colour, std::int32_t border) {
  long double k = std::nearbyint(static_cast<long double>(intensity) * 1.15L);
  if (k > 255.0L) k = 255.0L;
  const DeviceColour c = Lookup(colour);
  const auto scale = [k](std::uint32_t component) {
    return RoundComponent(static_cast<long double>(component) / 255.0L * k);
  };
  fillColour_ = Rgb(scale(c & 0xFFu), scale((c >> 8) & 0xFFu), scale((c >> 16) & 0xFFu));
  canvas_->SetBrushColour(fillColour_);
  // Indexes are compared, not colours. The border stays an index until FillBox draws it, so a
  // later palette change alters the border but not the fill colour already computed above.
  fillBorderDrawn_ = border != colour;
  fillBorder_ = border;
}

void Screen::SetTextBackground(std::int32_t index) {
  textBackground_ = index;
}

void Screen::FillBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const KeptBrush kept(*canvas_);
  // The corners in 64 bits, then held to the coordinate range: a box reaching past it is cut.
  const std::int32_t right = SaturateInt32(std::int64_t{x} + w);
  const std::int32_t bottom = SaturateInt32(std::int64_t{y} + h);
  canvas_->SetBrushColour(fillColour_);
  canvas_->FillRect(x, y, right, bottom);
  if (fillBorderDrawn_) {
    // The sides run round the box, each starting where the one before ended, so every corner is
    // the start of a line. They lie on x + w and y + h: x = 10 with w = 5 puts the right side at
    // 15.
    DrawLine(x, y, right, y, fillBorder_);
    DrawLine(right, y, right, bottom, fillBorder_);
    DrawLine(right, bottom, x, bottom, fillBorder_);
    DrawLine(x, bottom, x, y, fillBorder_);
  }
}

// Sets one entry in both tables. The probe draws over pixel (0, 0), so picture content there is
// lost unless it is drawn afterwards.
void Screen::SetPaletteEntry(std::int32_t index, std::int32_t scale, std::int32_t red,
                             std::int32_t green, std::int32_t blue) {
  // Plain integer products, computed without overflow and cut to the colour's 32 bits.
  const std::uint32_t r = static_cast<std::uint32_t>(red) * static_cast<std::uint32_t>(scale);
  const std::uint32_t g = static_cast<std::uint32_t>(green) * static_cast<std::uint32_t>(scale);
  const std::uint32_t b = static_cast<std::uint32_t>(blue) * static_cast<std::uint32_t>(scale);
  const DeviceColour requested = r + (g << 8) + (b << 16);
  const std::size_t i = static_cast<std::size_t>(index) & 0xFFu;
  // The colour the screen can show, read back from a pixel; an empty canvas shows what it is
  // asked.
  canvas_->SetPixel(0, 0, requested);
  const DeviceColour shown = canvas_->Pixel(0, 0);
  colourTable_[i] = shown != platform::NoColour ? shown : (requested & 0xFFFFFFu);
  // Stored blue first, and from the requested products rather than the colour shown; each is cut
  // to its low byte.
  paletteRgb_[i] = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                    static_cast<std::uint8_t>(r), 0};
}

void Screen::InitPalette() {
  for (std::int32_t i = 0; i < 256; ++i) {
    // The sixteen colours repeat through all 256 entries, so index 17 gets the colour of index 1,
    // and a search by colour finds the lower of the two.
    const PaletteColour& p = StandardPalette[static_cast<std::size_t>(i) % 16];
    SetPaletteEntry(i, 4, p.Red, p.Green, p.Blue);
  }
  // Must follow the loop, which leaves entry 15 at 63 * 4 = 252 per component. Full 255 matches
  // the white that ClearScreen paints.
  SetPaletteEntry(15, 1, 255, 255, 255);
  SetTextBackground(WhiteIndex);
}

// Writes the named entries straight into colourTable_, with no probe pixel; paletteRgb_ is left as
// it was.
void Screen::InitColourTable() {
  const auto set = [this](std::int32_t index, DeviceColour colour) {
    colourTable_[static_cast<std::size_t>(index) & 0xFFu] = colour;
  };
  set(BlackIndex, Rgb(0, 0, 0));
  set(BlueIndex, Rgb(0, 0, 255));
  set(GreenIndex, Rgb(0, 128, 0));
  set(CyanIndex, Rgb(0, 0, 128));
  set(RedIndex, Rgb(255, 0, 0));
  set(MagentaIndex, Rgb(128, 0, 128));
  set(BrownIndex, Rgb(128, 0, 0));
  set(LightGreyIndex, Rgb(192, 192, 192));
  set(DarkGreyIndex, Rgb(128, 128, 128));
  set(LightBlueIndex, Rgb(0, 255, 255));
  set(LightGreenIndex, Rgb(0, 255, 0));
  set(LightCyanIndex, Rgb(128, 128, 0));
  set(LightRedIndex, Rgb(0, 128, 128));
  set(LightMagentaIndex, Rgb(255, 0, 255));
  set(YellowIndex, Rgb(255, 255, 0));
  set(WhiteIndex, Rgb(255, 255, 255));
}

// The first entry of the table holding c, sixteen at a time: the comparisons of a block have no
// early exit, so the compiler can do them side by side; 255 when no entry holds it.
std::int32_t Screen::FirstIndexOf(DeviceColour c) const {
  for (std::size_t base = 0; base < colourTable_.size(); base += 16) {
    unsigned matches = 0;
    for (unsigned k = 0; k < 16; ++k)
      matches |= static_cast<unsigned>(colourTable_[base + k] == c) << k;
    // Bit k stands for entry base + k, so the lowest set bit is the first match: base 16 with
    // matches 0b1010 gives 17.
    if (matches != 0) return static_cast<std::int32_t>(base + std::countr_zero(matches));
  }
  return 255;
}

std::int32_t Screen::PixelColourIndex(std::int32_t x, std::int32_t y) const {
  return FirstIndexOf(canvas_->Pixel(x, y));
}

void Screen::PixelColourIndexes(std::int32_t x, std::int32_t y, std::int32_t count,
                                std::uint8_t* indexes) const {
  // Reading row[0] below needs at least one pixel, and a negative count would turn into a huge
  // vector size.
  if (count <= 0) return;
  std::vector<DeviceColour> row(static_cast<std::size_t>(count));
  canvas_->PixelRow(x, y, count, row.data());
  // A screen is mostly runs of one colour: the search is made only where the colour changes.
  DeviceColour last = row[0];
  auto lastIndex = static_cast<std::uint8_t>(FirstIndexOf(last));
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] != last) {
      last = row[i];
      lastIndex = static_cast<std::uint8_t>(FirstIndexOf(last));
    }
    indexes[i] = lastIndex;
  }
}

std::string TitleFromPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Searched after the directories are gone, so a dot in a folder name cuts nothing: "/a.b/prog"
  // gives "prog". Just the last extension goes: "x.v2.exe" gives "x.v2".
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace graphics
