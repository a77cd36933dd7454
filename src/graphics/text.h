// Text at pixel positions and at the console-like text cursor.
#pragma once

#include <cstdint>
#include <string>

namespace graphics {

extern std::uint8_t TextJustifyH;  // 0 begins at x, 1 centred on x, 2 ends at x
extern std::uint8_t TextJustifyV;  // 0 bottom at y, 1 centred on y, 2 top at y
extern std::int32_t CursorX, CursorY;
extern std::int32_t CharWidth, CharHeight;  // size of "T" in the current font

void SetTextJustify(std::uint8_t h, std::uint8_t v);
void WriteText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour);
void SetTextFont(const std::string& name, std::int32_t size, std::int32_t bold);
void MoveTextCursor(std::int32_t x, std::int32_t y);
void WriteAtCursor(const std::string& text);
void WriteLineAtCursor(const std::string& text);

}  // namespace graphics
