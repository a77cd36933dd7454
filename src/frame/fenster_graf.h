// The program frame: the drawing window, its timer and hooks, the keyboard buffer.
#pragma once

#include <cstdint>
#include <string>

#include "frame/hooks.h"
#include "frame/keyboard.h"

namespace frame {

// Stops the ticks until the next key arrives: for a tick hook that has nothing to do before
// then. The key brings the next tick at once. Does nothing while the ticks are stopped anyway
// or there is no drawing window.
void TicksWaitForKey();

void InitGraphics(const std::string& fontName, std::int32_t fontSize, std::int32_t bold);

// The whole start sequence: window, dialog, start font, hooks, message loop. Returns the
// program's exit code.
int RunProgram(int argc, char** argv, Hook start, Hook tick);

}  // namespace frame
