// The console-like screen: one canvas and everything the kernel's drawing routines keep between
// calls (colour table and palette, fill and text background, text alignment, cursor and
// character cell, viewport and world window, current point). Every drawing routine is a member;
// two screens draw independently of each other, in the same process and at the same time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/canvas.h"

namespace graphics {

using platform::DeviceColour;

class Screen {
 public:
  // A white canvas of width x height pixels, which is also the screen's size; the colour table,
  // the palette and the character cell all 0 until InitColourTable, InitPalette and
  // SetTextFont (or MeasureCharSize) set them, as at program start.
  Screen(int width, int height);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::Canvas& Canvas() { return *canvas_; }
  const platform::Canvas& Canvas() const { return *canvas_; }

  // The size of the screen, as the drawing window measures it when it is created; the canvas's
  // size to begin with.
  void SetScreenSize(std::int32_t width, std::int32_t height);
  std::int32_t ScreenWidth() const { return screenWidth_; }
  std::int32_t ScreenHeight() const { return screenHeight_; }

  // --- Colours and the simplest drawing operations.

  // The device colour of each colour index, as the screen shows it.
  const std::array<DeviceColour, 256>& ColourTable() const { return colourTable_; }
  // Bytes blue, green, red, 0 of the colour last requested for each index.
  const std::array<std::array<std::uint8_t, 4>, 256>& PaletteRGB() const { return paletteRgb_; }
  // The colour index behind text, or -1 for transparent; InitPalette makes it white.
  std::int32_t TextBackground() const { return textBackground_; }
  // The settings of the last SetFillStyle.
  DeviceColour FillColour() const { return fillColour_; }
  std::int32_t FillBorder() const { return fillBorder_; }
  bool FillBorderDrawn() const { return fillBorderDrawn_; }

  void ClearScreen();
  std::int32_t MaxX() const;
  std::int32_t MaxY() const;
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
  std::int32_t PixelColourIndex(std::int32_t x, std::int32_t y) const;
  // The colour indexes of the pixels (x, y) .. (x + count - 1, y), each as PixelColourIndex
  // gives it, read as one scan line.
  void PixelColourIndexes(std::int32_t x, std::int32_t y, std::int32_t count,
                          std::uint8_t* indexes) const;

  // --- Text at pixel positions and at the text cursor.

  // Size of "T" in the current font: the unit of text spacing.
  std::int32_t CharWidth() const { return charWidth_; }
  std::int32_t CharHeight() const { return charHeight_; }
  // Measures CharWidth and CharHeight in the canvas's font of the moment, as the drawing window
  // does when it is created; the font itself stays.
  void MeasureCharSize();
  // h: 0 the text begins at x, 1 is centred on x, 2 ends at x; v: 0 its bottom is at y, 1 it is
  // centred on y, 2 its top is at y.
  void SetTextJustify(std::uint8_t h, std::uint8_t v);
  std::uint8_t TextJustifyH() const { return justifyH_; }
  std::uint8_t TextJustifyV() const { return justifyV_; }
  void WriteText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour);
  void SetTextFont(const std::string& name, std::int32_t size, std::int32_t bold);
  void MoveTextCursor(std::int32_t x, std::int32_t y);
  std::int32_t CursorX() const { return cursorX_; }
  std::int32_t CursorY() const { return cursorY_; }
  void WriteAtCursor(const std::string& text);
  void WriteLineAtCursor(const std::string& text);

  // --- World windows: a current point, one viewport with its world window, axes.

  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y, std::int32_t colour);
  std::int32_t CurrentPointX() const { return pointX_; }
  std::int32_t CurrentPointY() const { return pointY_; }
  // Set the viewport first: SetWorld takes its scales from the viewport of that moment.
  void SetViewport(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
  void SetWorld(double xmin, double xmax, double ymin, double ymax);
  // Pixel column and row of a world coordinate; 2147483647 when it does not fit (NaN too).
  std::int32_t WorldX(double x) const;
  std::int32_t WorldY(double y) const;
  // Tick length of the axes: 5 pixels on screens up to 800 pixels wide, 10 beyond.
  std::int32_t TickLength() const;
  // format is a width-and-decimals code w.d; 0 draws no labels.
  void DrawXAxis(const std::string& title, std::int32_t lineColour, std::int32_t labelColour,
                 double originX, double originY, double from, double to, double step,
                 double format);
  void DrawYAxis(const std::string& title, std::int32_t lineColour, std::int32_t labelColour,
                 double originX, double originY, double from, double to, double step,
                 double format);

 private:
  DeviceColour Lookup(std::int32_t index) const;
  std::int32_t FirstIndexOf(DeviceColour c) const;

  std::unique_ptr<platform::Canvas> canvas_;
  std::int32_t screenWidth_ = 0, screenHeight_ = 0;
  // Colours and fill.
  std::array<DeviceColour, 256> colourTable_{};
  std::array<std::array<std::uint8_t, 4>, 256> paletteRgb_{};
  DeviceColour fillColour_ = 0xFFFFFFu;
  std::int32_t fillBorder_ = 15;  // white
  bool fillBorderDrawn_ = true;
  std::int32_t textBackground_ = 15;  // white
  // Text.
  std::uint8_t justifyH_ = 0, justifyV_ = 0;
  std::int32_t cursorX_ = 0, cursorY_ = 0;
  std::int32_t charWidth_ = 0, charHeight_ = 0;
  // World window.
  std::int32_t pointX_ = 0, pointY_ = 0;
  std::int32_t viewLeft_ = 0, viewRight_ = 0, viewTop_ = 0, viewBottom_ = 0;
  double worldXMin_ = 0, worldXMax_ = 0, worldYMin_ = 0, worldYMax_ = 0;
  double scaleX_ = 0, scaleY_ = 0;  // pixels per world unit, set by SetWorld
};

}  // namespace graphics
