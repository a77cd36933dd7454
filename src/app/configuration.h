// What the display is given at start: where its files are and where it runs from.
#pragma once

#include <string>

namespace app {

struct Configuration {
  // The directory of PLANETS.NDX and PLANETS.DAT, with its trailing "/".
  std::string PlanetDirectory;
  // The program's full path: a parameter file is looked for in its directory, and its file
  // name without the extension names the help text and the pictures.
  std::string ExecutablePath;
  // The directory of the installed help text, with its trailing "/": shown when the current
  // directory has none.
  std::string HelpTextDirectory;
};

// The program's own: the fixed planetary directory, the running executable and the help text
// installed with it (the build tree's for a program that is not installed).
Configuration ProgramConfiguration();

}  // namespace app
