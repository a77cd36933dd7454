#include "frame/hooks.h"

namespace frame {

void NoOpHook() {}

Hook StartHook = NoOpHook;
Hook TickHook = NoOpHook;
bool RunActive = false;

}  // namespace frame
