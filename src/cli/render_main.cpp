// The render program: libration-cli render, started by libration-cli in its own place, with the
// display's code and Qt, which the other commands do without.

#include "app/configuration.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "platform/translation.h"

int main(int argc, char** argv) {
  cli::UseSystemTextsOfTheLocale();
  // The picture's texts in the window program's language.
  platform::LoadTranslation(app::ProgramConfiguration().HelpTextDirectory);
  return cli::RunCommand(cli::Render, argc, argv);
}
