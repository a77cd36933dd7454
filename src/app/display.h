// The libration display: the picture of a run, its batches of time steps and its keys.
#pragma once

#include <cstdint>
#include <string>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/moon_physical.h"

namespace app {

// State of the display, shared with the start of a run and read by the tests.
extern bool RunAborted;
extern bool Paused;
extern bool SingleStep;
extern std::int32_t StepDelay;  // milliseconds
extern bool FirstPoint;
extern std::int32_t GifCounter;
extern std::string AppBaseName;
extern astro::CalDate CurrentDate;
extern double CurrentTime;  // hh.mm, MEZ
extern double TimeStep;     // days
extern std::int32_t LeftPanelLeft, LeftPanelRight, RightPanelLeft, RightPanelRight;
extern std::int32_t PanelTop, PanelBottom;
extern std::int32_t LastPoleX, LastPoleY;
extern astro::Matrix3 ObliquityRotation;
extern double MoonRightAscension, MoonDeclination;
extern astro::EphemerisResult CurrentEphemeris;
extern double PoleX, PoleY;
// Set by the start of a run while it asks its questions, so that the ticks arriving from inside
// its dialogs never start another run.
extern bool StartInProgress;
// When not empty, the directory of the planetary files instead of the fixed one (tests take
// the files away this way).
extern std::string PlanetDirectoryOverride;

// The longest wait between two batches that cursor left can reach.
inline constexpr std::int32_t MaxStepDelay = 65536;

void DrawLayout();
void AdvanceBatch();
void TickStep();
void PauseOn();
void PauseOff();

// The pole direction for the instant of the last LibrationAt of the running batch.
void PoleDirection(double& x, double& y);

// Number of steps of one batch for a time step: 27.5 days, rounded half to even; 0 where the
// count is not a finite 32-bit number (a step of 0, for instance).
std::int32_t StepsPerBatch(double timeStep);
// The wait after cursor left: doubled, but never beyond MaxStepDelay.
std::int32_t SlowerDelay(std::int32_t delay);
// "dd.mm.yyyy" with blanks in place of leading zeros of day and month.
std::string DateText(const astro::CalDate& date);
// The name of the n-th saved picture: AppBaseName, the number in at least two digits, ".gif".
std::string PictureFileName(std::int32_t number);

}  // namespace app
