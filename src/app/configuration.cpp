#include "app/configuration.h"

#include "astro/libration.h"
#include "platform/system.h"

#ifndef LIBRATION_HELP_DIR
#error "LIBRATION_HELP_DIR must name the directory of the installed help text"
#endif

namespace app {

Configuration ProgramConfiguration() {
  return {astro::PlanetDataDirectory, platform::ExecutablePath(), LIBRATION_HELP_DIR};
}

}  // namespace app
