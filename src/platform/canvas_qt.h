// The canvas's inside, for the window that shows it. Includes Qt.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace platform {

struct Canvas::Impl {
  QImage image;               // Format_RGB32, the picture itself
  int width = 0, height = 0;  // of image, kept beside it for the per-pixel reads
  DeviceColour penColour = 0;
  int penWidth = 1;
  DeviceColour brushColour = 0xFFFFFFu;
  BrushStyle brushStyle = BrushStyle::Solid;
  std::string fontName;
  int fontSize = 8;
  bool fontBold = false;
  DeviceColour fontColour = 0;
  QFont font;  // built from name, size and style when first needed, never antialiased
  bool fontDirty = true;
  // Which tiles of TileSize x TileSize pixels changed since the window last took them, so that
  // it repaints those alone.
  std::vector<std::uint8_t> changedTiles;
  int tileColumns = 0, tileRows = 0;
};

inline constexpr int TileShift = 5;  // tiles of 32 x 32 pixels
inline constexpr int TileSize = 1 << TileShift;

// The changed part of the picture since the last call, in whole tiles; empty when nothing
// changed. Clears the record.
QRegion TakeChangedRegion(Canvas::Impl& impl);

// Qt's 0xAARRGGBB pixel from a device colour (red in the low byte), and back.
inline QRgb ToQRgb(DeviceColour colour) {
  return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
inline DeviceColour FromQRgb(QRgb rgb) {
  return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

}  // namespace platform
