/*
 * Draws text aligned to a given pixel or at a moving cursor. Both cursor writers go through
 * WriteText, so the current justification and background apply to them too. Their line step and
 * left margin are the cached size of a "T", and every drawing or measuring call needs canvas_ set.
 */
#include "common/saturate.h"
#include "graphics/colours.h"
#include "graphics/kept_brush.h"
#include "graphics/screen.h"

namespace graphics {

void Screen::MeasureCharSize() {
  charHeight_ = canvas_->TextHeight("T");
  charWidth_ = canvas_->TextWidth("T");
}

void Screen::SetTextJustify(std::uint8_t h, std::uint8_t v) {
  justifyH_ = h;
  justifyV_ = v;
}

void Screen::WriteText(std::int32_t x, std::int32_t y, const std::string& text,
                       std::int32_t colour) {
  platform::Canvas& canvas = *canvas_;
  const KeptBrush kept(canvas);
  // -1 leaves the picture visible behind the glyphs; otherwise the text's cell is filled first.
  if (textBackground_ == -1) {
    canvas.SetBrushStyle(platform::BrushStyle::Clear);
  } else {
    canvas.SetBrushColour(Lookup(textBackground_));
    canvas.SetBrushStyle(platform::BrushStyle::Solid);
  }
  const std::int64_t w = canvas.TextWidth(text);
  const std::int64_t h = canvas.TextHeight(text);
  canvas.SetFontColour(Lookup(colour));
  // Computed in 64 bits, so positions near the int32 limits saturate instead of overflowing.
  std::int64_t px = x;
  if (justifyH_ == 1) px = x - w / 2;
  if (justifyH_ == 2) px = x - w;
  // With y = 100 and h = 13, the top is 87 by default, 94 for 1 and 100 for 2.
  std::int64_t py = y - h;
  if (justifyV_ == 1) py = y - h / 2;
  if (justifyV_ == 2) py = y;
  canvas.TextOut(SaturateInt32(px), SaturateInt32(py), text);
}

void Screen::SetTextFont(const std::string& name, std::int32_t size, std::int32_t bold) {
  canvas_->SetFont(name, size, bold == 1);
  // The cached cell must follow the font, or cursor steps and axis labels keep the old spacing.
  charWidth_ = canvas_->TextWidth("T");
  charHeight_ = canvas_->TextHeight("T");
}

void Screen::MoveTextCursor(std::int32_t x, std::int32_t y) {
  cursorX_ = x;
  cursorY_ = y;
}

void Screen::WriteAtCursor(const std::string& text) {
  const std::int64_t w = canvas_->TextWidth(text);
  // Text that would pass MaxX() moves whole to the next line; it is never split.
  if (cursorX_ + w > MaxX()) {
    cursorX_ = charWidth_;
    cursorY_ = SaturateInt32(std::int64_t{cursorY_} + charHeight_);
  }
  WriteText(cursorX_, SaturateInt32(std::int64_t{cursorY_} + charHeight_), text, BlackIndex);
  cursorX_ = SaturateInt32(cursorX_ + w);
}

void Screen::WriteLineAtCursor(const std::string& text) {
  WriteText(cursorX_, cursorY_, text, BlackIndex);
  cursorX_ = charWidth_;
  // Once the cursor reaches screenHeight_ it stays there, so further lines share one y.
  if (cursorY_ < screenHeight_) cursorY_ = SaturateInt32(std::int64_t{cursorY_} + charHeight_);
}

}  // namespace graphics
