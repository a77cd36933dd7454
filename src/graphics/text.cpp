#include "graphics/text.h"

#include "common/saturate.h"
#include "graphics/colours.h"

namespace graphics {

std::uint8_t TextJustifyH = 0;
std::uint8_t TextJustifyV = 0;
std::int32_t CursorX = 0, CursorY = 0;
std::int32_t CharWidth = 0, CharHeight = 0;

void SetTextJustify(std::uint8_t h, std::uint8_t v) {
  TextJustifyH = h;
  TextJustifyV = v;
}

void WriteText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour) {
  if (DrawCanvas == nullptr) return;
  const DeviceColour brush = DrawCanvas->BrushColour();
  const platform::BrushStyle style = DrawCanvas->GetBrushStyle();
  if (TextBackground == -1) {
    DrawCanvas->SetBrushStyle(platform::BrushStyle::Clear);
  } else {
    DrawCanvas->SetBrushColour(ColourTable[static_cast<std::size_t>(TextBackground) & 0xFFu]);
    DrawCanvas->SetBrushStyle(platform::BrushStyle::Solid);
  }
  const std::int64_t w = DrawCanvas->TextWidth(text);
  const std::int64_t h = DrawCanvas->TextHeight(text);
  DrawCanvas->SetFontColour(ColourTable[static_cast<std::size_t>(colour) & 0xFFu]);
  std::int64_t px = x;
  if (TextJustifyH == 1) px = x - w / 2;
  if (TextJustifyH == 2) px = x - w;
  std::int64_t py = y - h;
  if (TextJustifyV == 1) py = y - h / 2;
  if (TextJustifyV == 2) py = y;
  DrawCanvas->TextOut(SaturateInt32(px), SaturateInt32(py), text);
  DrawCanvas->SetBrushStyle(style);
  DrawCanvas->SetBrushColour(brush);
}

void SetTextFont(const std::string& name, std::int32_t size, std::int32_t bold) {
  if (DrawCanvas == nullptr) return;
  DrawCanvas->SetFont(name, size, bold == 1);
  CharWidth = DrawCanvas->TextWidth("T");
  CharHeight = DrawCanvas->TextHeight("T");
}

void MoveTextCursor(std::int32_t x, std::int32_t y) {
  CursorX = x;
  CursorY = y;
}

void WriteAtCursor(const std::string& text) {
  if (DrawCanvas == nullptr) return;
  const std::int64_t w = DrawCanvas->TextWidth(text);
  if (CursorX + w > MaxX()) {
    CursorX = CharWidth;
    CursorY = SaturateInt32(std::int64_t{CursorY} + CharHeight);
  }
  WriteText(CursorX, SaturateInt32(std::int64_t{CursorY} + CharHeight), text, BlackIndex);
  CursorX = SaturateInt32(CursorX + w);
}

void WriteLineAtCursor(const std::string& text) {
  WriteText(CursorX, CursorY, text, BlackIndex);
  CursorX = CharWidth;
  if (CursorY < ScreenHeight) CursorY = SaturateInt32(std::int64_t{CursorY} + CharHeight);
}

}  // namespace graphics
