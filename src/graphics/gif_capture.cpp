#include "graphics/gif_capture.h"

#include <cstddef>

#include "common/atomic_file.h"
#include "common/io_error.h"
#include "gif/gif_writer.h"
#include "graphics/screen.h"

namespace graphics {

void SaveScreenGif(const Screen& screen, const std::string& name, std::int32_t left,
                   std::int32_t top, std::int32_t right, std::int32_t bottom) {
  // Written beside the old picture and renamed over it when complete: a full disk leaves the old
  // picture as it was, and two programs saving under one name never mix their bytes.
  common::AtomicFile file(name);
  file.WriteThrough([&](const std::string& written) {
    gif::GifWriteRect(written, GifColours(screen), ScreenPixels(screen), left, top, right, bottom);
  });
  file.Commit();
}

gif::ColourTable GifColours(const Screen& screen) {
  gif::ColourTable colours;
  for (std::size_t i = 0; i < 256; ++i) {
    const auto& bgr0 = screen.PaletteRGB()[i];
    colours[i] = {bgr0[2], bgr0[1], bgr0[0]};
  }
  return colours;
}

gif::RowSource ScreenPixels(const Screen& screen) {
  return [&screen](std::int32_t x, std::int32_t y, std::int32_t width, std::uint8_t* row) {
    screen.PixelColourIndexes(x, y, width, row);
  };
}

}  // namespace graphics
