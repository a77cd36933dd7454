// Saving a screen rectangle as a GIF picture in the kernel's palette.
#pragma once

#include <cstdint>
#include <string>

#include "gif/gif_writer.h"
#include "graphics/screen.h"

namespace graphics {

// Writes the rectangle from (left, top) to (right, bottom), both corners included, to the named
// file; at most its top-left 1280 x 1024 pixels. Throws IoError when the file cannot be written,
// and leaves an older file of that name as it was.
void SaveScreenGif(const Screen& screen, const std::string& name, std::int32_t left,
                   std::int32_t top, std::int32_t right, std::int32_t bottom);

// The GIF colour table of the palette in force, from PaletteRGB; built afresh for every picture,
// so that the file shows the palette of that moment.
gif::ColourTable GifColours(const Screen& screen);
// The screen's colour indexes, row by row, for the GIF writer.
gif::RowSource ScreenPixels(const Screen& screen);

}  // namespace graphics
