// The window program's display: what its starts of runs keep and its run, owned by the drawing
// window's tick.
#pragma once

#include "app/configuration.h"
#include "app/run.h"
#include "app/start_run.h"
#include "frame/keyboard.h"
#include "graphics/screen.h"

namespace app {

struct Program {
  explicit Program(Configuration configuration);

  StartState Start;
  app::Run Run;
};

// One tick of the window program: the display's tick, with the start of a run as its start.
void ProgramTick(Program& program, graphics::Screen& screen, frame::KeyBuffer& keys);

}  // namespace app
