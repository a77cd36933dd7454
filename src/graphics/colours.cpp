#include "graphics/colours.h"

#include <bit>
#include <cmath>
#include <vector>

#include "common/saturate.h"
#include "graphics/testing.h"
#include "platform/system.h"

namespace graphics {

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

// The screen, the colour table and the fill and text-background settings.
struct ColourState {
  platform::Canvas* DrawCanvas = nullptr;
  std::int32_t ScreenWidth = 0;
  std::int32_t ScreenHeight = 0;
  std::string ProgramTitle = TitleFromPath(platform::ExecutablePath());
  std::array<DeviceColour, 256> ColourTable{};
  std::array<std::array<std::uint8_t, 4>, 256> PaletteRGB{};
  DeviceColour FillColour = 0xFFFFFFu;
  std::int32_t FillBorder = WhiteIndex;
  bool FillBorderDrawn = true;
  std::int32_t TextBackground = WhiteIndex;
};

ColourState State;

constexpr DeviceColour White = 0xFFFFFFu;

constexpr DeviceColour Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | (green << 8) | (blue << 16);
}

// Colour indexes outside 0..255 are the caller's fault; they must not reach past the table.
DeviceColour Lookup(std::int32_t index) {
  return State.ColourTable[static_cast<std::size_t>(index) & 0xFFu];
}

// Rounds to nearest, halves to even, into 0..255.
std::uint32_t RoundComponent(long double value) {
  const long double rounded = std::nearbyint(value);
  if (!(rounded >= 0.0L)) return 0;
  if (rounded > 255.0L) return 255;
  return static_cast<std::uint32_t>(rounded);
}

}  // namespace

void SetDrawCanvas(platform::Canvas* canvas) {
  State.DrawCanvas = canvas;
}
platform::Canvas* DrawCanvas() {
  return State.DrawCanvas;
}

void SetScreenSize(std::int32_t width, std::int32_t height) {
  State.ScreenWidth = width;
  State.ScreenHeight = height;
}
std::int32_t ScreenWidth() {
  return State.ScreenWidth;
}
std::int32_t ScreenHeight() {
  return State.ScreenHeight;
}

const std::string& ProgramTitle() {
  return State.ProgramTitle;
}

const std::array<DeviceColour, 256>& ColourTable() {
  return State.ColourTable;
}
const std::array<std::array<std::uint8_t, 4>, 256>& PaletteRGB() {
  return State.PaletteRGB;
}
std::int32_t TextBackground() {
  return State.TextBackground;
}

void ClearScreen() {
  if (State.DrawCanvas == nullptr) return;
  const DeviceColour brush = State.DrawCanvas->BrushColour();
  const platform::BrushStyle style = State.DrawCanvas->GetBrushStyle();
  State.DrawCanvas->SetBrushColour(White);
  State.DrawCanvas->SetBrushStyle(platform::BrushStyle::Solid);
  State.DrawCanvas->FillRect(0, 0, State.ScreenWidth, State.ScreenHeight);
  State.DrawCanvas->SetBrushStyle(style);
  State.DrawCanvas->SetBrushColour(brush);
}

std::int32_t MaxX() {
  return State.DrawCanvas != nullptr ? State.DrawCanvas->Width() - 1 : -1;
}
std::int32_t MaxY() {
  return State.DrawCanvas != nullptr ? State.DrawCanvas->Height() - 1 : -1;
}

void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::int32_t colour) {
  if (State.DrawCanvas == nullptr) return;
  State.DrawCanvas->SetPenColour(Lookup(colour));
  State.DrawCanvas->Line(x1, y1, x2, y2);
}

void SetLineWidth(std::int32_t width) {
  if (State.DrawCanvas != nullptr) State.DrawCanvas->SetPenWidth(width);
}

void SetFillStyle(std::int32_t intensity, std::int32_t colour, std::int32_t border) {
  long double k = std::nearbyint(static_cast<long double>(intensity) * 1.15L);
  if (k > 255.0L) k = 255.0L;
  const DeviceColour c = Lookup(colour);
  const auto scale = [k](std::uint32_t component) {
    return RoundComponent(static_cast<long double>(component) / 255.0L * k);
  };
  State.FillColour = Rgb(scale(c & 0xFFu), scale((c >> 8) & 0xFFu), scale((c >> 16) & 0xFFu));
  if (State.DrawCanvas != nullptr) State.DrawCanvas->SetBrushColour(State.FillColour);
  State.FillBorderDrawn = border != colour;
  State.FillBorder = border;
}

void SetTextBackground(std::int32_t index) {
  State.TextBackground = index;
}

void FillBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (State.DrawCanvas == nullptr) return;
  const DeviceColour brush = State.DrawCanvas->BrushColour();
  // The corners in 64 bits, then held to the coordinate range: a box reaching past it is cut.
  const std::int32_t right = SaturateInt32(std::int64_t{x} + w);
  const std::int32_t bottom = SaturateInt32(std::int64_t{y} + h);
  State.DrawCanvas->SetBrushColour(State.FillColour);
  State.DrawCanvas->FillRect(x, y, right, bottom);
  if (State.FillBorderDrawn) {
    DrawLine(x, y, right, y, State.FillBorder);
    DrawLine(right, y, right, bottom, State.FillBorder);
    DrawLine(right, bottom, x, bottom, State.FillBorder);
    DrawLine(x, bottom, x, y, State.FillBorder);
  }
  State.DrawCanvas->SetBrushColour(brush);
}

void SetPaletteEntry(std::int32_t index, std::int32_t scale, std::int32_t red, std::int32_t green,
                     std::int32_t blue) {
  // Plain integer products, computed without overflow and cut to the colour's 32 bits.
  const std::uint32_t r = static_cast<std::uint32_t>(red) * static_cast<std::uint32_t>(scale);
  const std::uint32_t g = static_cast<std::uint32_t>(green) * static_cast<std::uint32_t>(scale);
  const std::uint32_t b = static_cast<std::uint32_t>(blue) * static_cast<std::uint32_t>(scale);
  const DeviceColour requested = r + (g << 8) + (b << 16);
  const std::size_t i = static_cast<std::size_t>(index) & 0xFFu;
  if (State.DrawCanvas != nullptr) {
    State.DrawCanvas->SetPixel(0, 0, requested);
    const DeviceColour shown = State.DrawCanvas->Pixel(0, 0);
    State.ColourTable[i] = shown != platform::NoColour ? shown : (requested & 0xFFFFFFu);
  } else {
    State.ColourTable[i] = requested & 0xFFFFFFu;
  }
  State.PaletteRGB[i] = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(r), 0};
}

void InitPalette() {
  for (std::int32_t i = 0; i < 256; ++i) {
    const PaletteColour& p = StandardPalette[static_cast<std::size_t>(i) % 16];
    SetPaletteEntry(i, 4, p.Red, p.Green, p.Blue);
  }
  SetPaletteEntry(15, 1, 255, 255, 255);
  SetTextBackground(WhiteIndex);
}

void InitColourTable() {
  const auto set = [](std::int32_t index, DeviceColour colour) {
    State.ColourTable[static_cast<std::size_t>(index) & 0xFFu] = colour;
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

namespace {

// The first entry of the table holding c, sixteen at a time: the comparisons of a block have no
// early exit, so the compiler can do them side by side; 255 when no entry holds it.
std::int32_t FirstIndexOf(DeviceColour c) {
  for (std::size_t base = 0; base < State.ColourTable.size(); base += 16) {
    unsigned matches = 0;
    for (unsigned k = 0; k < 16; ++k)
      matches |= static_cast<unsigned>(State.ColourTable[base + k] == c) << k;
    if (matches != 0) return static_cast<std::int32_t>(base + std::countr_zero(matches));
  }
  return 255;
}

}  // namespace

std::int32_t PixelColourIndex(std::int32_t x, std::int32_t y) {
  if (State.DrawCanvas == nullptr) return 255;
  return FirstIndexOf(State.DrawCanvas->Pixel(x, y));
}

void PixelColourIndexes(std::int32_t x, std::int32_t y, std::int32_t count, std::uint8_t* indexes) {
  if (count <= 0) return;
  if (State.DrawCanvas == nullptr) {
    std::fill(indexes, indexes + count, std::uint8_t{255});
    return;
  }
  std::vector<DeviceColour> row(static_cast<std::size_t>(count));
  State.DrawCanvas->PixelRow(x, y, count, row.data());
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
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

namespace testing {

void ResetColours() {
  State = ColourState{};
}
DeviceColour FillColour() {
  return State.FillColour;
}
std::int32_t FillBorder() {
  return State.FillBorder;
}
bool FillBorderDrawn() {
  return State.FillBorderDrawn;
}

}  // namespace testing

}  // namespace graphics
