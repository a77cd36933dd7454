#include "app/configuration.h"

#include "app/testing.h"
#include "astro/libration.h"
#include "platform/system.h"

#ifndef LIBRATION_HELP_DIR
#error "LIBRATION_HELP_DIR must name the directory of the installed help text"
#endif

namespace app {

namespace {

Configuration State = ProgramConfiguration();

}  // namespace

Configuration ProgramConfiguration() {
  return {astro::PlanetDataDirectory, platform::ExecutablePath(), LIBRATION_HELP_DIR};
}

void Configure(const Configuration& configuration) {
  State = configuration;
}

const Configuration& CurrentConfiguration() {
  return State;
}

namespace testing {

void ResetConfiguration() {
  State = ProgramConfiguration();
}

}  // namespace testing

}  // namespace app
