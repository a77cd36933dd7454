#include "graphics/gif_capture.h"

#include <cstddef>

#include "gif/gif_writer.h"
#include "graphics/colours.h"

namespace graphics {

void SaveScreenGif(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) {
  gif::GifWriteRect(name, GifColours(), PixelColourIndexes, left, top, right, bottom);
}

gif::ColourTable GifColours() {
  gif::ColourTable colours;
  for (std::size_t i = 0; i < 256; ++i) {
    const auto& bgr0 = PaletteRGB()[i];
    colours[i] = {bgr0[2], bgr0[1], bgr0[0]};
  }
  return colours;
}

}  // namespace graphics
