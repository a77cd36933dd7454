// A run of the libration display: where it stands in time, how fast it goes, what the keys have
// set, the batch under way and where its curves have got to. Owned by the window program's tick
// (or by a render), handed to every routine of the display that reads or changes it.
#pragma once

#include <cstdint>
#include <string>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/libration.h"
#include "astro/planets.h"

namespace app {

// The extents of the two panels, as the layout puts them for the screen's size.
struct Panels {
  std::int32_t LeftPanelLeft = 0, LeftPanelRight = 0, RightPanelLeft = 0, RightPanelRight = 0;
  std::int32_t PanelTop = 0, PanelBottom = 0;
};

// One batch of time steps while it is under way: set when it starts, cleared at its end, when a
// step fails, or when Esc ends it.
struct BatchState {
  bool Running = false;
  std::int32_t StepsLeft = 0;
  double Jd = 0;  // of its last step drawn
  // T of the batch's first instant: the pole is turned into the ecliptic with the obliquity of
  // that instant for the whole batch.
  double PoleObliquityT = 0;
  std::int64_t StartedMs = 0;  // on the monotonic clock
};

// Every field of a run is set in one place: what lasts as long as the program by the first
// start (FirstTimeInit, from the configuration; a render by itself), what each run starts
// afresh with by Begin, the instant and the step by the start of the run that asks for them;
// the rest by the keys and the batches.
struct Run {
  // The state every run starts from, just before its layout is drawn: the first wait after a
  // batch (which the slower and faster keys then change), curves that begin afresh, no batch
  // under way.
  void Begin() {
    StepDelay = StartDelayMs;
    FirstPoint = true;
    // A new run never goes on with the old run's batch.
    Batch = BatchState();
  }

  // The instant shown: the run's start, then that of the last step drawn (MEZ, hh.mm).
  astro::CalDate CurrentDate;
  double CurrentTime = 0;
  double TimeStep = 0;  // days between two instants
  static constexpr std::int32_t StartDelayMs = 128;
  std::int32_t StepDelay = StartDelayMs;  // milliseconds of wait after each batch; negative: none

  bool Active = false;           // a run has been started
  bool Aborted = false;          // Esc was pressed; cleared by a completed start
  bool StartInProgress = false;  // a start is asking its questions
  bool Paused = false;
  bool SingleStep = false;  // a batch only when a key is waiting

  // The executable's name without directory and extension, first part of the pictures' names;
  // and the number of pictures saved since the program started.
  std::string AppBaseName;
  std::int32_t GifCounter = 0;

  Panels Layout;
  bool FirstPoint = true;  // the next step is the first of the run
  std::int32_t LastPoleX = 0, LastPoleY = 0;
  BatchState Batch;
  // A batch that has run longer than this answers Esc and p while it goes on; a shorter one
  // leaves all keys for its end.
  std::int64_t LongBatchMs = 1000;

  // The planetary terms the steps use, looked at for changed files at each batch's start.
  astro::PlanetTermsHolder Planets{astro::PlanetDataDirectory};
};

}  // namespace app
