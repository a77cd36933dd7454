#include "app/display.h"

#include <cmath>
#include <limits>
#include <optional>

#include "app/configuration.h"
#include "app/testing.h"
#include "astro/angles.h"
#include "astro/libration.h"
#include "astro/moon_physical.h"
#include "frame/fenster_graf.h"
#include "graphics/colours.h"
#include "graphics/eingabe.h"
#include "graphics/gif_capture.h"
#include "graphics/text.h"
#include "graphics/world.h"
#include "platform/system.h"

namespace app {

namespace {

// A tick gives the window back to its events after about this long: a batch that takes
// longer goes on in the next ticks, so that the window repaints and Ctrl+C ends the program at
// once even with a tiny time step.
constexpr std::int64_t TickSliceMs = 40;
// But a tick draws at least this many steps of a batch, twice the default batch: such batches
// are always drawn whole in their tick, however slow the machine.
constexpr std::int32_t MinStepsPerTick = 1100;

// The run under way, its picture's panels and the results of its last step.
struct DisplayState {
  bool RunAborted = false;
  bool Paused = false;
  bool SingleStep = false;
  std::int32_t StepDelay = 128;  // milliseconds
  bool FirstPoint = true;
  std::int32_t GifCounter = 0;
  std::string AppBaseName;
  astro::CalDate CurrentDate;
  double CurrentTime = 0;  // hh.mm, MEZ
  double TimeStep = 0;     // days
  std::int32_t LeftPanelLeft = 0, LeftPanelRight = 0, RightPanelLeft = 0, RightPanelRight = 0;
  std::int32_t PanelTop = 0, PanelBottom = 0;
  std::int32_t LastPoleX = 0, LastPoleY = 0;
  double PoleObliquityT = 0;  // the batch start's: the pole's obliquity stays for a batch
  double MoonRightAscension = 0, MoonDeclination = 0;
  astro::EphemerisResult CurrentEphemeris;
  double PoleX = 0, PoleY = 0;
  bool StartInProgress = false;
  // The batch under way: whether there is one, how many of its steps are left and the Julian
  // Day of its last step. Set when a batch starts, cleared at its end or when a step fails.
  bool BatchRunning = false;
  std::int32_t BatchStepsLeft = 0;
  double BatchJd = 0;
};

DisplayState State;

// Key codes of the keyboard buffer that a run reacts to.
constexpr std::int32_t KeySlower = 13;  // cursor left
constexpr std::int32_t KeyFaster = 14;  // cursor right
constexpr std::int32_t KeyEscape = 27;
constexpr std::int32_t KeySingleStep = 'e';
constexpr std::int32_t KeyPause = 'p';
constexpr std::int32_t KeySave = 's';

void LeftPanel() {
  graphics::SetViewport(State.LeftPanelLeft, State.LeftPanelRight, State.PanelTop,
                        State.PanelBottom);
  graphics::SetWorld(-10, 10, -10, 10);
}

void RightPanel() {
  graphics::SetViewport(State.RightPanelLeft, State.RightPanelRight, State.PanelTop,
                        State.PanelBottom);
  graphics::SetWorld(-2, 2, -2, 2);
}

void SavePicture() {
  // Two thousand million pictures are out of reach; the guard only keeps the count defined.
  if (State.GifCounter == std::numeric_limits<std::int32_t>::max()) return;
  ++State.GifCounter;
  graphics::SaveScreenGif(PictureFileName(State.GifCounter), 0, 0, graphics::MaxX(),
                          graphics::MaxY());
}

}  // namespace

void SelectLeftPanel() {
  LeftPanel();
}

void SetCurrentInstant(const astro::CalDate& date, double time) {
  State.CurrentDate = date;
  State.CurrentTime = time;
}
void SetTimeStep(double timeStep) {
  State.TimeStep = timeStep;
}
void SetStepDelay(std::int32_t milliseconds) {
  State.StepDelay = milliseconds;
}
void SetRunAborted(bool aborted) {
  State.RunAborted = aborted;
}
bool StartInProgress() {
  return State.StartInProgress;
}
void SetStartInProgress(bool inProgress) {
  State.StartInProgress = inProgress;
}
const std::string& AppBaseName() {
  return State.AppBaseName;
}
void SetAppBaseName(const std::string& name) {
  State.AppBaseName = name;
}
void SetGifCounter(std::int32_t count) {
  State.GifCounter = count;
}

std::int32_t StepsPerBatch(double timeStep) {
  const double count = std::nearbyint(27.5 / timeStep);
  if (!(count >= std::numeric_limits<std::int32_t>::min() &&
        count <= std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(count);
}

std::int32_t SlowerDelay(std::int32_t delay) {
  return delay > MaxStepDelay / 2 ? MaxStepDelay : 2 * delay;
}

std::string DateText(const astro::CalDate& date) {
  return graphics::FormatReal(date.Day, 2) + "." + graphics::FormatReal(date.Month, 2) + "." +
         graphics::FormatReal(date.Year, 4);
}

std::string PictureFileName(std::int32_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return State.AppBaseName + digits + ".gif";
}

void PoleDirection(double& x, double& y) {
  const astro::PolePosition pole =
      astro::PoleDirection(State.CurrentEphemeris, State.MoonRightAscension,
                           State.MoonDeclination, astro::EclipticRotation(State.PoleObliquityT));
  x = pole.X;
  y = pole.Y;
}

void DrawLayout() {
  using namespace graphics;
  SetLineWidth(3);
  SetFillStyle(255, WhiteIndex, WhiteIndex);
  FillBox(0, 0, MaxX(), MaxY());
  SetTextBackground(WhiteIndex);

  State.LeftPanelLeft = 0;
  State.LeftPanelRight = MaxX() / 2 - 10;
  State.PanelTop = MaxY() / 2 - MaxX() / 4 + 5;
  State.PanelBottom = MaxY() / 2 + MaxX() / 4 - 5;
  State.RightPanelLeft = MaxX() / 2 + 10;
  State.RightPanelRight = MaxX();

  LeftPanel();
  DrawXAxis("l in Grad ", DarkGreyIndex, DarkGreyIndex, 0, 0, -10, 10, 2, 1);
  DrawYAxis("b in Grad ", DarkGreyIndex, DarkGreyIndex, 0, 0, -10, 10, 2, 1);
  RightPanel();
  DrawXAxis("l in Grad ", DarkGreyIndex, DarkGreyIndex, 0, 0, -2, 2, 0.5, 1);
  DrawYAxis("b in Grad ", DarkGreyIndex, DarkGreyIndex, 0, 0, -2, 2, 0.5, 1);

  SetTextJustify(1, 0);
  WriteText(MaxX() / 2, 2 * CharHeight(), "Libration des Mondes", BlackIndex);
  WriteText(MaxX() / 2, 3 * CharHeight(), "====================", BlackIndex);
  WriteText(MaxX() / 2, 4 * CharHeight(), "(berechnet mit Meeus-Routinen)", BlackIndex);
  WriteText(MaxX() / 4, 7 * CharHeight(), "selenogr. Position der Scheibenmitte", BrownIndex);
  WriteText((3 * MaxX()) / 4, 7 * CharHeight(), "Nordpol rel. zum Ekliptikpol", RedIndex);
  SetTextJustify(0, 0);

  WriteText(CharWidth(), MaxY() - 6 * CharHeight(), " von: " + DateText(State.CurrentDate),
            BlackIndex);

  State.StepDelay = 128;
  State.FirstPoint = true;
  // A new run never goes on with the old run's batch.
  State.BatchRunning = false;
}

namespace {

void StartBatch() {
  State.BatchJd = astro::JulianDay(State.CurrentDate, State.CurrentTime);
  State.PoleObliquityT = astro::JulianCenturies(State.BatchJd);
  State.BatchStepsLeft = StepsPerBatch(State.TimeStep);
  State.BatchRunning = true;
}

void DrawStep() {
  using namespace graphics;
  LeftPanel();
  const double jd = State.BatchJd + State.TimeStep;
  const astro::DisplayInstant instant = astro::DisplayInstantAt(
      astro::JulianCenturies(jd), State.PoleObliquityT, CurrentConfiguration().PlanetDirectory);
  State.MoonRightAscension = instant.Moon.RightAscension;
  State.MoonDeclination = instant.Moon.Declination;
  State.CurrentEphemeris = instant.Moon.Ephemeris;
  State.BatchJd = jd;
  --State.BatchStepsLeft;
  const astro::CivilTime civil = astro::CalendarDate(jd);
  State.CurrentDate = civil.Date;
  State.CurrentTime = civil.Time;
  SetLineWidth(1);
  const std::int32_t x = WorldX(astro::Degrees(State.CurrentEphemeris.LibrationL));
  const std::int32_t y = WorldY(astro::Degrees(State.CurrentEphemeris.LibrationB));
  if (State.FirstPoint)
    MoveTo(x, y);
  else
    LineTo(x, y, BlueIndex);

  State.PoleX = instant.Pole.X;
  State.PoleY = instant.Pole.Y;
  RightPanel();
  SetLineWidth(1);
  const std::int32_t px = WorldX(State.PoleX);
  const std::int32_t py = WorldY(State.PoleY);
  if (!State.FirstPoint) DrawLine(State.LastPoleX, State.LastPoleY, px, py, LightRedIndex);
  State.LastPoleX = px;
  State.LastPoleY = py;
  State.FirstPoint = false;
}

// Draws the batch's remaining steps, or, past MinStepsPerTick, as many as fit before `until`
// on the monotonic clock (none: no limit); true when all are drawn. A failing step ends the
// batch: the next one starts from the last completed step.
bool DrawSteps(std::optional<std::int64_t> until) {
  try {
    for (std::int32_t drawn = 1; State.BatchStepsLeft > 0; ++drawn) {
      DrawStep();
      if (until && State.BatchStepsLeft > 0 && drawn >= MinStepsPerTick &&
          platform::MonotonicMs() >= *until)
        return false;
    }
  } catch (...) {
    State.BatchRunning = false;
    throw;
  }
  return true;
}

void WriteEndDate() {
  using namespace graphics;
  WriteText(CharWidth(), MaxY() - 5 * CharHeight(), " bis: " + DateText(State.CurrentDate),
            BlackIndex);
}

// Goes on with the batch under way, for at most until `until`; true when it is over, its end
// date line written and its wait made.
bool ContinueBatch(std::int64_t until) {
  if (!State.BatchRunning) return true;
  if (!DrawSteps(until)) return false;
  State.BatchRunning = false;
  WriteEndDate();
  // The wait still lets no tick run, but the window answers meanwhile: it repaints, keys reach
  // the buffer for the next tick, Ctrl+C ends the program.
  platform::DelayHandlingEvents(State.StepDelay);
  return true;
}

}  // namespace

void AdvanceBatch() {
  StartBatch();
  DrawSteps(std::nullopt);
  State.BatchRunning = false;
  WriteEndDate();
  graphics::DelayMs(State.StepDelay);
}

void PauseOn() {
  State.Paused = true;
}
void PauseOff() {
  State.Paused = false;
}

void TickStep() {
  if (!frame::RunActive()) frame::StartHook();
  if (State.RunAborted) {
    // An Esc whose start found the drawing window inactive is tried again here, but never
    // from a tick that arrives while a start is asking its questions.
    if (!State.StartInProgress) frame::StartHook();
    if (State.RunAborted) return;
  }
  if (!frame::RunActive()) return;
  std::int64_t sliceEnd = platform::MonotonicMs() + TickSliceMs;
  // Keys wait for the end of the batch under way, as they would if it had taken one tick.
  if (!ContinueBatch(sliceEnd)) return;
  if (frame::KeyAvailable() && State.Paused) {
    PauseOff();
    frame::ReadKeyCode();
  }
  // Nothing can happen before the next key: no ticks until then.
  if (State.Paused || (State.SingleStep && !frame::KeyAvailable())) {
    frame::TicksWaitForKey();
    return;
  }

  const std::int64_t beforeAction = platform::MonotonicMs();
  switch (frame::ReadKeyCode()) {
    case KeySlower:
      State.StepDelay = SlowerDelay(State.StepDelay);
      break;
    case KeyFaster:
      if (State.StepDelay > 1) State.StepDelay /= 2;
      break;
    case KeyEscape:
      State.RunAborted = true;
      frame::StartHook();
      break;
    case KeySingleStep:
      State.SingleStep = !State.SingleStep;
      break;
    case KeyPause:
      PauseOn();
      break;
    case KeySave:
      SavePicture();
      break;
    default:
      break;
  }
  // A new run's questions or a saved picture do not eat into the batch's share of the tick.
  sliceEnd += platform::MonotonicMs() - beforeAction;
  StartBatch();
  ContinueBatch(sliceEnd);
}

namespace testing {

void ResetDisplay() {
  State = DisplayState{};
}
bool RunAborted() {
  return State.RunAborted;
}
bool Paused() {
  return State.Paused;
}
bool SingleStep() {
  return State.SingleStep;
}
std::int32_t StepDelay() {
  return State.StepDelay;
}
std::int32_t GifCounter() {
  return State.GifCounter;
}
astro::CalDate CurrentDate() {
  return State.CurrentDate;
}
double CurrentTime() {
  return State.CurrentTime;
}
double TimeStep() {
  return State.TimeStep;
}
Panels PanelBounds() {
  return {State.LeftPanelLeft,   State.LeftPanelRight, State.RightPanelLeft,
          State.RightPanelRight, State.PanelTop,       State.PanelBottom};
}

}  // namespace testing

}  // namespace app
