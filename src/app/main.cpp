#include "app/display.h"
#include "app/start_run.h"
#include "frame/fenster_graf.h"

int main(int argc, char** argv) {
  return frame::RunProgram(argc, argv, app::StartRun, app::TickStep);
}
