#include "app/disc_text.h"

#include <algorithm>

#include "graphics/colours.h"
#include "graphics/text.h"
#include "platform/canvas.h"

namespace app {

namespace {

// The font of the disc's texts: the display's own.
constexpr const char* FontName = "Courier";

}  // namespace

TextMask DiscText(const std::string& text, std::int32_t pointSize) {
  TextMask mask;
  if (text.empty()) return mask;
  platform::Canvas canvas(1, 1);
  graphics::DrawingSurface surface(canvas);
  graphics::InitColourTable();
  graphics::SetTextFont(FontName, pointSize, 0);
  mask.Width = std::max(canvas.TextWidth(text), 1);
  mask.Height = std::max(canvas.TextHeight(text), 1);
  canvas.Resize(mask.Width, mask.Height);
  // White canvas, black glyphs, no background: every pixel that is not white is ink.
  const std::uint8_t h = graphics::TextJustifyH(), v = graphics::TextJustifyV();
  const std::int32_t background = graphics::TextBackground();
  graphics::SetTextJustify(0, 2);
  graphics::SetTextBackground(-1);
  graphics::WriteText(0, 0, text, graphics::BlackIndex);
  graphics::SetTextJustify(h, v);
  graphics::SetTextBackground(background);
  mask.Ink.resize(static_cast<std::size_t>(mask.Width) * mask.Height);
  std::vector<platform::DeviceColour> row(static_cast<std::size_t>(mask.Width));
  for (std::int32_t y = 0; y < mask.Height; ++y) {
    canvas.PixelRow(0, y, mask.Width, row.data());
    for (std::int32_t x = 0; x < mask.Width; ++x)
      mask.Ink[static_cast<std::size_t>(y) * mask.Width + x] =
          row[static_cast<std::size_t>(x)] != 0xFFFFFFu;
  }
  return mask;
}

}  // namespace app
