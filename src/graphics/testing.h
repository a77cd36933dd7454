// For the tests only: the kernel's state back to that of program start, and the settings that
// no operation of the kernel reports.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace graphics {

class TEingabeDialog;

namespace testing {

// No drawing surface, a screen of 0 x 0, colour table and palette all zero, the fill white
// with a white border that is drawn, white behind text; the program's title derived again.
void ResetColours();
// Alignment (0, 0); text cursor and character cell 0.
void ResetText();
// Current point, viewport, world window and scales all 0.
void ResetWorld();
// All of the kernel's state at once; the input dialog is left as it is.
inline void Reset() {
  ResetColours();
  ResetText();
  ResetWorld();
}

// The settings of the last SetFillStyle.
platform::DeviceColour FillColour();
std::int32_t FillBorder();
bool FillBorderDrawn();

std::int32_t CursorX();
std::int32_t CursorY();

std::int32_t CurrentPointX();
std::int32_t CurrentPointY();

// The one input dialog, or nullptr before CreateEingabeDialog.
TEingabeDialog* EingabeDialog();

}  // namespace testing

}  // namespace graphics
