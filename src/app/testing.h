// For the tests only: the application's state back to that of program start, and the state
// that no operation of the display reports.
#pragma once

#include <cstdint>
#include <string>

#include "astro/calendar.h"

namespace app::testing {

// No run aborted, paused or in single steps, no start under way, a wait of 128 ms, no picture
// saved and no program name; the instant, the step, the panels and the last results all 0.
void ResetDisplay();
// The dialogs' texts empty, no parameter file read, the one-time initialisation not yet done.
void ResetStart();
// The program's own configuration.
void ResetConfiguration();
// All of the application's state at once.
inline void Reset() {
  ResetDisplay();
  ResetStart();
  ResetConfiguration();
}

bool RunAborted();
bool Paused();
bool SingleStep();
std::int32_t StepDelay();  // milliseconds
std::int32_t GifCounter();
astro::CalDate CurrentDate();
double CurrentTime();  // hh.mm, MEZ
double TimeStep();     // days

// The extents of the two panels as the last DrawLayout set them.
struct Panels {
  std::int32_t LeftPanelLeft, LeftPanelRight, RightPanelLeft, RightPanelRight;
  std::int32_t PanelTop, PanelBottom;
};
Panels PanelBounds();

// The parameters of a run as text, as last typed or read.
std::string DayText();
std::string MonthText();
std::string YearText();
std::string TimeText();
std::string StepText();
bool ParamsFromFile();
bool FirstTimeDone();

}  // namespace app::testing
