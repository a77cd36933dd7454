// The kernel's colour table, palette and simplest drawing operations on DrawCanvas.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/canvas.h"

namespace graphics {

using platform::DeviceColour;

// The colour indexes of the sixteen standard colours.
inline constexpr std::int32_t BlackIndex = 0, BlueIndex = 1, GreenIndex = 2, CyanIndex = 3,
                              RedIndex = 4, MagentaIndex = 5, BrownIndex = 6, LightGreyIndex = 7,
                              DarkGreyIndex = 8, LightBlueIndex = 9, LightGreenIndex = 10,
                              LightCyanIndex = 11, LightRedIndex = 12, LightMagentaIndex = 13,
                              YellowIndex = 14, WhiteIndex = 15;

struct PaletteColour {
  std::uint8_t Red, Green, Blue;  // 6-bit values 0 .. 63
};
extern const std::array<PaletteColour, 16> StandardPalette;

// The surface of all drawing; the drawing window sets its own when it is created. Without one
// (nullptr) drawing does nothing.
void SetDrawCanvas(platform::Canvas* canvas);
platform::Canvas* DrawCanvas();
// The size of the screen, measured when the drawing window is created.
void SetScreenSize(std::int32_t width, std::int32_t height);
std::int32_t ScreenWidth();
std::int32_t ScreenHeight();

// For as long as it lives, a canvas is the surface of all drawing and its size the screen's;
// then the surface and size before it are back. For drawing without a window.
class DrawingSurface {
 public:
  explicit DrawingSurface(platform::Canvas& canvas)
      : previous_(DrawCanvas()), previousWidth_(ScreenWidth()), previousHeight_(ScreenHeight()) {
    SetDrawCanvas(&canvas);
    SetScreenSize(canvas.Width(), canvas.Height());
  }
  ~DrawingSurface() {
    SetDrawCanvas(previous_);
    SetScreenSize(previousWidth_, previousHeight_);
  }
  DrawingSurface(const DrawingSurface&) = delete;
  DrawingSurface& operator=(const DrawingSurface&) = delete;

 private:
  platform::Canvas* previous_;
  std::int32_t previousWidth_, previousHeight_;
};
// The executable's file name without directory and extension; the window caption.
const std::string& ProgramTitle();

// The device colour of each colour index, as the screen shows it.
const std::array<DeviceColour, 256>& ColourTable();
// Bytes blue, green, red, 0 of the colour last requested for each index.
const std::array<std::array<std::uint8_t, 4>, 256>& PaletteRGB();
// The colour index behind text, or -1 for transparent; InitPalette makes it white.
std::int32_t TextBackground();

void ClearScreen();
std::int32_t MaxX();
std::int32_t MaxY();
void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::int32_t colour);
void SetLineWidth(std::int32_t width);
void SetFillStyle(std::int32_t intensity, std::int32_t colour, std::int32_t border);
void FillBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
void SetTextBackground(std::int32_t index);
void SetPaletteEntry(std::int32_t index, std::int32_t scale, std::int32_t red, std::int32_t green,
                     std::int32_t blue);
void InitPalette();
void InitColourTable();
std::int32_t PixelColourIndex(std::int32_t x, std::int32_t y);
// The colour indexes of the pixels (x, y) .. (x + count - 1, y), each as PixelColourIndex gives
// it, read as one scan line.
void PixelColourIndexes(std::int32_t x, std::int32_t y, std::int32_t count, std::uint8_t* indexes);

// The title rule: file name without directory, cut before the last "." of the file name.
std::string TitleFromPath(const std::string& path);

}  // namespace graphics
