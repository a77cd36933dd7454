// The start of a run: one-time initialisation, parameter file, help text and the dialogs.
#pragma once

#include <string>

#include "astro/calendar.h"

namespace app {

void StartRun();
void FirstTimeInit();
void ReadParameterFile();
void ShowHelpText();
void AskDateTime(std::string& dayText, std::string& monthText, std::string& yearText,
                 std::string& timeText, astro::CalDate& date, double& time);

}  // namespace app
