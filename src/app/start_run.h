// The start of a run: one-time initialisation, parameter file, help text and the dialogs.
#pragma once

#include <string>

#include "astro/calendar.h"

namespace app {

extern std::string DayText, MonthText, YearText, TimeText, StepText;
extern bool ParamsFromFile;
extern bool FirstTimeDone;
extern std::string ExeDirectory;  // with its trailing "/"
// When not empty, taken instead of the running executable's path (tests place the program in
// a directory of their own this way).
extern std::string ExecutablePathOverride;
// The directory of the installed help text, with its trailing "/": shown when the current
// directory has none. Fixed at build time; tests point it elsewhere.
extern std::string HelpTextDirectory;

void StartRun();
void FirstTimeInit();
void ReadParameterFile();
void ShowHelpText();
void AskDateTime(std::string& dayText, std::string& monthText, std::string& yearText,
                 std::string& timeText, astro::CalDate& date, double& time);

}  // namespace app
