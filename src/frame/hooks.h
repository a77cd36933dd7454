// The application's two hooks into the frame: one at the start of a run, one every tick.
#pragma once

namespace frame {

using Hook = void (*)();
void NoOpHook();

extern Hook StartHook;
extern Hook TickHook;
extern bool RunActive;  // the application's: set and tested by it only

}  // namespace frame
