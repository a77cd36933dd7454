// For the tests only: the frame's state back to that of program start, the keyboard buffer as
// a whole, and the report of a failed tick replaced.
#pragma once

#include <string>

namespace frame::testing {

// Both hooks NoOpHook, no run active.
void ResetHooks();
// An empty keyboard buffer.
void ResetKeyboard();
// Failures reported in the platform's message box, none pending. The windows stay as they are.
void ResetWindow();
// All of the frame's state at once.
inline void Reset() {
  ResetHooks();
  ResetKeyboard();
  ResetWindow();
}

// The keyboard buffer's codes, oldest first; setting keeps at most the buffer's 255.
void SetKeys(const std::string& codes);
std::string Keys();

// Shows the report of a failed tick and returns when it is closed.
using TickErrorReporter = void (*)(const std::string& text);
void SetTickErrorReporter(TickErrorReporter reporter);

}  // namespace frame::testing
