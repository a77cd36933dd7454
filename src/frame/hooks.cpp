/*
 * Keeps two replaceable procedures and a run flag as process-wide state; the pointers start on an
 * empty function, so callers need no null test.
 */
#include "frame/hooks.h"

#include "frame/testing.h"

namespace frame {

void NoOpHook() {}

Hook StartHook = NoOpHook;
Hook TickHook = NoOpHook;

namespace {

struct HookState {
  bool RunActive = false;
};

HookState State;

}  // namespace

bool RunActive() {
  return State.RunActive;
}
void SetRunActive(bool active) {
  State.RunActive = active;
}

namespace testing {

void ResetHooks() {
  StartHook = NoOpHook;
  TickHook = NoOpHook;
  State = HookState{};
}

}  // namespace testing

}  // namespace frame
