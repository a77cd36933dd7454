// The application's two hooks into the frame: one at the start of a run, one every tick.
#pragma once

namespace frame {

using Hook = void (*)();
void NoOpHook();

// The application's procedures, assigned before the message loop starts: the frame calls
// TickHook on every tick, the application's tick calls StartHook.
extern Hook StartHook;
extern Hook TickHook;

// Whether the application has a run under way: the frame only starts it false, the application
// sets and tests it.
bool RunActive();
void SetRunActive(bool active);

}  // namespace frame
