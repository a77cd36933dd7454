// Text at pixel positions and at the console-like text cursor.
#pragma once

#include <cstdint>
#include <string>

namespace graphics {

// Size of "T" in the current font: the unit of text spacing.
std::int32_t CharWidth();
std::int32_t CharHeight();
// Measures CharWidth and CharHeight in DrawCanvas's font of the moment, as the drawing window
// does when it is created; the font itself stays.
void MeasureCharSize();

// h: 0 the text begins at x, 1 is centred on x, 2 ends at x; v: 0 its bottom is at y, 1 it is
// centred on y, 2 its top is at y.
void SetTextJustify(std::uint8_t h, std::uint8_t v);
std::uint8_t TextJustifyH();
std::uint8_t TextJustifyV();
void WriteText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour);
void SetTextFont(const std::string& name, std::int32_t size, std::int32_t bold);
void MoveTextCursor(std::int32_t x, std::int32_t y);
void WriteAtCursor(const std::string& text);
void WriteLineAtCursor(const std::string& text);

}  // namespace graphics
