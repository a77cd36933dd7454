// The render program: libration-cli render, started by libration-cli in its own place, with the
// display's code and Qt, which the other commands do without.

#include "cli/cli_common.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  return cli::RunCommand(cli::Render, argc, argv);
}
