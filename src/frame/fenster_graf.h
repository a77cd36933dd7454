// The program frame: the drawing window, its timer and hooks, the keyboard buffer.
#pragma once

#include <cstdint>
#include <string>

namespace frame {

using Hook = void (*)();
void NoOpHook();

extern Hook StartHook;
extern Hook TickHook;
extern bool RunActive;  // the application's: set and tested by it only
extern std::string KeyBuffer;

std::int32_t ReadKeyCode();
bool KeyAvailable();

void InitGraphics(const std::string& fontName, std::int32_t fontSize, std::int32_t bold);

// The whole start sequence: window, dialog, start font, hooks, message loop. Returns the
// program's exit code.
int RunProgram(int argc, char** argv, Hook start, Hook tick);

}  // namespace frame
