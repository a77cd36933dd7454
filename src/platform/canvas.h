// The drawing surface: a picture in memory that the window shows. No Qt in this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Red in bits 0-7, green in 8-15, blue in 16-23.
using DeviceColour = std::uint32_t;
// What Pixel answers outside the picture: no colour of any table.
inline constexpr DeviceColour NoColour = 0xFFFFFFFFu;

enum class BrushStyle { Solid, Clear };

class Canvas {
 public:
  Canvas(int width, int height);  // white
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const;
  int Height() const;
  // Keeps the picture's top-left part; new area is white.
  void Resize(int width, int height);

  void SetPenColour(DeviceColour colour);
  DeviceColour PenColour() const;
  void SetPenWidth(int width);  // pixels, at least 1
  int PenWidth() const;

  void SetBrushColour(DeviceColour colour);
  DeviceColour BrushColour() const;
  void SetBrushStyle(BrushStyle style);
  BrushStyle GetBrushStyle() const;

  // Text is UTF-8. Fonts are never antialiased.
  void SetFont(const std::string& name, int pointSize, bool bold);
  std::string FontName() const;
  int FontSize() const;
  bool FontBold() const;
  void SetFontColour(DeviceColour colour);
  DeviceColour FontColour() const;

  // Columns left .. right - 1, rows top .. bottom - 1, in the brush colour.
  void FillRect(int left, int top, int right, int bottom);
  // Pen colour and width; starts at (x1, y1), the end pixel is not drawn. Any coordinates,
  // clipped to the picture.
  void Line(int x1, int y1, int x2, int y2);
  // Top-left corner of the text's cell at (x, y); with a solid brush the cell is filled first.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  DeviceColour Pixel(int x, int y) const;  // NoColour outside the picture
  // The pixels (x, y) .. (x + count - 1, y) into out[0 .. count - 1], as Pixel gives them.
  void PixelRow(int x, int y, int count, DeviceColour* out) const;
  void SetPixel(int x, int y, DeviceColour colour);

  // The picture as a PNG file's bytes, written by the platform's image writer.
  std::vector<std::uint8_t> PngBytes() const;

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
