// libration-cli: the libration display's computations without a window.

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/cli_common.h"
#include "cli/commands.h"

#ifndef LIBRATION_VERSION
#error "LIBRATION_VERSION must give the project's version"
#endif

namespace {

struct Command {
  const char* name;
  const char* const* usage;
  void (*run)(int argc, char** argv);
};

const Command Commands[] = {
    {"table", &cli::TableUsage, cli::Table},
    {"extremes", &cli::ExtremesUsage, cli::Extremes},
    {"feature", &cli::FeatureUsage, cli::Feature},
    {"limb", &cli::LimbUsage, cli::Limb},
    {"render", &cli::RenderUsage, cli::StartRenderProgram},
};

void PrintUsage() {
  bool first = true;
  for (const Command& c : Commands) {
    if (!first) std::fputs("\n", stdout);
    std::fputs(*c.usage, stdout);
    first = false;
  }
  std::fputs("\nlibration-cli --version prints the program's name and version.\n", stdout);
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
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--version") {
      std::fputs("libration-cli " LIBRATION_VERSION "\n", stdout);
      return 0;
    }
  }
  const Command* chosen = nullptr;
  for (const Command& c : Commands) {
    if (command == c.name) chosen = &c;
  }
  if (chosen == nullptr) {
    return cli::Fail(2, command.empty()
                            ? "missing command \"table\", \"extremes\" or \"render\" (see --help)"
                            : "unknown command \"" + std::string(command) + "\" (see --help)");
  }
  return cli::RunCommand(chosen->run, argc, argv);
}
