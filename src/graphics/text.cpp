#include "graphics/text.h"

#include "common/saturate.h"
#include "graphics/colours.h"
#include "graphics/testing.h"

namespace graphics {

namespace {

// The alignment, the text cursor and the character cell of the current font.
struct TextState {
  std::uint8_t TextJustifyH = 0;
  std::uint8_t TextJustifyV = 0;
  std::int32_t CursorX = 0, CursorY = 0;
  std::int32_t CharWidth = 0, CharHeight = 0;
};

TextState State;

}  // namespace

std::int32_t CharWidth() {
  return State.CharWidth;
}
std::int32_t CharHeight() {
  return State.CharHeight;
}

void MeasureCharSize() {
  platform::Canvas* canvas = DrawCanvas();
  if (canvas == nullptr) return;
  State.CharHeight = canvas->TextHeight("T");
  State.CharWidth = canvas->TextWidth("T");
}

void SetTextJustify(std::uint8_t h, std::uint8_t v) {
  State.TextJustifyH = h;
  State.TextJustifyV = v;
}
std::uint8_t TextJustifyH() {
  return State.TextJustifyH;
}
std::uint8_t TextJustifyV() {
  return State.TextJustifyV;
}

void WriteText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour) {
  platform::Canvas* canvas = DrawCanvas();
  if (canvas == nullptr) return;
  const std::int32_t background = TextBackground();
  const DeviceColour brush = canvas->BrushColour();
  const platform::BrushStyle style = canvas->GetBrushStyle();
  if (background == -1) {
    canvas->SetBrushStyle(platform::BrushStyle::Clear);
  } else {
    canvas->SetBrushColour(ColourTable()[static_cast<std::size_t>(background) & 0xFFu]);
    canvas->SetBrushStyle(platform::BrushStyle::Solid);
  }
  const std::int64_t w = canvas->TextWidth(text);
  const std::int64_t h = canvas->TextHeight(text);
  canvas->SetFontColour(ColourTable()[static_cast<std::size_t>(colour) & 0xFFu]);
  std::int64_t px = x;
  if (State.TextJustifyH == 1) px = x - w / 2;
  if (State.TextJustifyH == 2) px = x - w;
  std::int64_t py = y - h;
  if (State.TextJustifyV == 1) py = y - h / 2;
  if (State.TextJustifyV == 2) py = y;
  canvas->TextOut(SaturateInt32(px), SaturateInt32(py), text);
  canvas->SetBrushStyle(style);
  canvas->SetBrushColour(brush);
}

void SetTextFont(const std::string& name, std::int32_t size, std::int32_t bold) {
  platform::Canvas* canvas = DrawCanvas();
  if (canvas == nullptr) return;
  canvas->SetFont(name, size, bold == 1);
  State.CharWidth = canvas->TextWidth("T");
  State.CharHeight = canvas->TextHeight("T");
}

void MoveTextCursor(std::int32_t x, std::int32_t y) {
  State.CursorX = x;
  State.CursorY = y;
}

void WriteAtCursor(const std::string& text) {
  platform::Canvas* canvas = DrawCanvas();
  if (canvas == nullptr) return;
  const std::int64_t w = canvas->TextWidth(text);
  if (State.CursorX + w > MaxX()) {
    State.CursorX = State.CharWidth;
    State.CursorY = SaturateInt32(std::int64_t{State.CursorY} + State.CharHeight);
  }
  WriteText(State.CursorX, SaturateInt32(std::int64_t{State.CursorY} + State.CharHeight), text,
            BlackIndex);
  State.CursorX = SaturateInt32(State.CursorX + w);
}

void WriteLineAtCursor(const std::string& text) {
  WriteText(State.CursorX, State.CursorY, text, BlackIndex);
  State.CursorX = State.CharWidth;
  if (State.CursorY < ScreenHeight())
    State.CursorY = SaturateInt32(std::int64_t{State.CursorY} + State.CharHeight);
}

namespace testing {

void ResetText() {
  State = TextState{};
}
std::int32_t CursorX() {
  return State.CursorX;
}
std::int32_t CursorY() {
  return State.CursorY;
}
}  // namespace testing

}  // namespace graphics
