// libration-cli: the libration display's computations without a window.

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/cli_common.h"
#include "cli/commands.h"

namespace {

struct Command {
  const char* name;
  const char* const* usage;
  void (*run)(int argc, char** argv);
};

const Command Commands[] = {
    {"table", &cli::TableUsage, cli::Table},
    {"render", &cli::RenderUsage, cli::StartRenderProgram},
};

void PrintUsage() {
  bool first = true;
  for (const Command& c : Commands) {
    if (!first) std::fputs("\n", stdout);
    std::fputs(*c.usage, stdout);
    first = false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      PrintUsage();
      return 0;
    }
  }
  const Command* chosen = nullptr;
  for (const Command& c : Commands) {
    if (command == c.name) chosen = &c;
  }
  if (chosen == nullptr) {
    return cli::Fail(2, command.empty()
                            ? "missing command \"table\" or \"render\" (see --help)"
                            : "unknown command \"" + std::string(command) + "\" (see --help)");
  }
  return cli::RunCommand(chosen->run, argc, argv);
}
