// The libration display: the picture of a run, its batches of time steps and its keys.
#pragma once

#include <cstdint>
#include <string>

#include "astro/calendar.h"

namespace app {

// The longest wait between two batches that cursor left can reach.
inline constexpr std::int32_t MaxStepDelay = 65536;

void DrawLayout();
// Makes the left panel (the libration in l and b, -10 to 10 degrees) the viewport and world
// window of the drawing, as for a step of the curve.
void SelectLeftPanel();
void AdvanceBatch();
void TickStep();
void PauseOn();
void PauseOff();

// The pole direction for the instant of the last LibrationAt of the running batch.
void PoleDirection(double& x, double& y);

// What the start of a run and the render set. The run's parameters: the instant it starts from
// (hh.mm, MEZ) and its time step in days.
void SetCurrentInstant(const astro::CalDate& date, double time);
void SetTimeStep(double timeStep);
// The wait after each batch, in milliseconds: 128 from every DrawLayout; a negative one waits
// not at all.
void SetStepDelay(std::int32_t milliseconds);
// Esc sets it; a completed start of a run clears it. Ticks do nothing while it is set.
void SetRunAborted(bool aborted);
// Set by the start of a run while it asks its questions, so that the ticks arriving from inside
// its dialogs never start another run.
bool StartInProgress();
void SetStartInProgress(bool inProgress);
// The executable's name without directory and extension: the first part of the pictures' file
// names, and of the help text's.
const std::string& AppBaseName();
void SetAppBaseName(const std::string& name);
// The number of pictures saved; the next one gets the number after it.
void SetGifCounter(std::int32_t count);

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
