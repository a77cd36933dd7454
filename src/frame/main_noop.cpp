// The frame alone: the white drawing window with no application behind it.
#include "frame/fenster_graf.h"

int main(int argc, char** argv) {
  return frame::RunProgram(argc, argv, {});
}
