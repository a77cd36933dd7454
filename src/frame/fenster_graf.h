// The program frame: the drawing window, its timer and the application's tick, the keyboard
// buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame/keyboard.h"
#include "graphics/screen.h"

namespace frame {

// The application's work on every tick of the drawing window, on the window's screen with the
// keys typed there. The tick owns whatever the application keeps from tick to tick.
using Tick = std::function<void(graphics::Screen& screen, KeyBuffer& keys)>;

// Stops the ticks until the next key arrives: for a tick that has nothing to do before then.
// The key brings the next tick at once. Does nothing while the ticks are stopped anyway or there
// is no drawing window.
void TicksWaitForKey();

void InitGraphics(graphics::Screen& screen, const std::string& fontName, std::int32_t fontSize,
                  std::int32_t bold);

// The whole start sequence: window, dialog, start font, the tick, message loop. Returns the
// program's exit code.
int RunProgram(int argc, char** argv, Tick tick);

}  // namespace frame
