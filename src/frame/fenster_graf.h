// The program frame: the drawing window, its timer and hooks, the keyboard buffer.
#pragma once

#include <cstdint>
#include <string>

#include "frame/hooks.h"
#include "frame/keyboard.h"

namespace frame {

void InitGraphics(const std::string& fontName, std::int32_t fontSize, std::int32_t bold);

// The whole start sequence: window, dialog, start font, hooks, message loop. Returns the
// program's exit code.
int RunProgram(int argc, char** argv, Hook start, Hook tick);

}  // namespace frame
