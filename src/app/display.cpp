#include "app/display.h"

#include <cmath>
#include <limits>
#include <optional>

#include "astro/libration.h"
#include "astro/obliquity.h"
#include "frame/fenster_graf.h"
#include "graphics/colours.h"
#include "graphics/eingabe.h"
#include "graphics/gif_capture.h"
#include "graphics/text.h"
#include "graphics/world.h"
#include "platform/system.h"

namespace app {

bool RunAborted = false;
bool Paused = false;
bool SingleStep = false;
std::int32_t StepDelay = 128;
bool FirstPoint = true;
std::int32_t GifCounter = 0;
std::string AppBaseName;
astro::CalDate CurrentDate;
double CurrentTime = 0;
double TimeStep = 0;
std::int32_t LeftPanelLeft = 0, LeftPanelRight = 0, RightPanelLeft = 0, RightPanelRight = 0;
std::int32_t PanelTop = 0, PanelBottom = 0;
std::int32_t LastPoleX = 0, LastPoleY = 0;
astro::Matrix3 ObliquityRotation{};
double MoonRightAscension = 0, MoonDeclination = 0;
astro::EphemerisResult CurrentEphemeris;
double PoleX = 0, PoleY = 0;
bool StartInProgress = false;
std::string PlanetDirectoryOverride;

namespace {

// A tick gives the window back to its events after about this long: a batch that takes
// longer goes on in the next ticks, so that the window repaints and Ctrl+C ends the program at
// once even with a tiny time step.
constexpr std::int64_t TickSliceMs = 40;
// But a tick draws at least this many steps of a batch, twice the default batch: such batches
// are always drawn whole in their tick, however slow the machine.
constexpr std::int32_t MinStepsPerTick = 1100;

// The batch under way: whether there is one, how many of its steps are left and the Julian
// Day of its last step. Set when a batch starts, cleared at its end or when a step fails.
bool BatchRunning = false;
std::int32_t BatchStepsLeft = 0;
double BatchJd = 0;

// Key codes of the keyboard buffer that a run reacts to.
constexpr std::int32_t KeySlower = 13;  // cursor left
constexpr std::int32_t KeyFaster = 14;  // cursor right
constexpr std::int32_t KeyEscape = 27;
constexpr std::int32_t KeySingleStep = 'e';
constexpr std::int32_t KeyPause = 'p';
constexpr std::int32_t KeySave = 's';

void LeftPanel() {
  graphics::SetViewport(LeftPanelLeft, LeftPanelRight, PanelTop, PanelBottom);
  graphics::SetWorld(-10, 10, -10, 10);
}

void RightPanel() {
  graphics::SetViewport(RightPanelLeft, RightPanelRight, PanelTop, PanelBottom);
  graphics::SetWorld(-2, 2, -2, 2);
}

void SavePicture() {
  // Two thousand million pictures are out of reach; the guard only keeps the count defined.
  if (GifCounter == std::numeric_limits<std::int32_t>::max()) return;
  ++GifCounter;
  graphics::SaveScreenGif(PictureFileName(GifCounter), 0, 0, graphics::MaxX(), graphics::MaxY());
}

}  // namespace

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
  return AppBaseName + digits + ".gif";
}

void PoleDirection(double& x, double& y) {
  astro::PoleDirection(x, y, CurrentEphemeris, MoonRightAscension, MoonDeclination,
                       ObliquityRotation);
}

void DrawLayout() {
  using namespace graphics;
  SetLineWidth(3);
  SetFillStyle(255, WhiteIndex, WhiteIndex);
  FillBox(0, 0, MaxX(), MaxY());
  SetTextBackground(WhiteIndex);

  LeftPanelLeft = 0;
  LeftPanelRight = MaxX() / 2 - 10;
  PanelTop = MaxY() / 2 - MaxX() / 4 + 5;
  PanelBottom = MaxY() / 2 + MaxX() / 4 - 5;
  RightPanelLeft = MaxX() / 2 + 10;
  RightPanelRight = MaxX();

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

  WriteText(CharWidth(), MaxY() - 6 * CharHeight(), " von: " + DateText(CurrentDate), BlackIndex);

  StepDelay = 128;
  FirstPoint = true;
  // A new run never goes on with the old run's batch.
  BatchRunning = false;
}

namespace {

void StartBatch() {
  BatchJd = astro::JulianDay(CurrentDate, CurrentTime);
  double eps = 0, sinEps = 0, cosEps = 0;
  astro::MeanObliquity(eps, sinEps, cosEps, astro::JulianCenturies(BatchJd));
  astro::RotationX(ObliquityRotation, -eps);
  BatchStepsLeft = StepsPerBatch(TimeStep);
  BatchRunning = true;
}

void DrawStep() {
  using namespace graphics;
  LeftPanel();
  const double jd = BatchJd + TimeStep;
  astro::LibrationAt(
      MoonRightAscension, MoonDeclination, CurrentEphemeris, astro::JulianCenturies(jd),
      PlanetDirectoryOverride.empty() ? astro::PlanetDataDirectory : PlanetDirectoryOverride);
  BatchJd = jd;
  --BatchStepsLeft;
  astro::CalendarDate(CurrentDate, CurrentTime, jd);
  SetLineWidth(1);
  const std::int32_t x = WorldX(astro::Degrees(CurrentEphemeris.LibrationL));
  const std::int32_t y = WorldY(astro::Degrees(CurrentEphemeris.LibrationB));
  if (FirstPoint)
    MoveTo(x, y);
  else
    LineTo(x, y, BlueIndex);

  PoleDirection(PoleX, PoleY);
  RightPanel();
  SetLineWidth(1);
  const std::int32_t px = WorldX(PoleX);
  const std::int32_t py = WorldY(PoleY);
  if (!FirstPoint) DrawLine(LastPoleX, LastPoleY, px, py, LightRedIndex);
  LastPoleX = px;
  LastPoleY = py;
  FirstPoint = false;
}

// Draws the batch's remaining steps, or, past MinStepsPerTick, as many as fit before `until`
// on the monotonic clock (none: no limit); true when all are drawn. A failing step ends the
// batch: the next one starts from the last completed step.
bool DrawSteps(std::optional<std::int64_t> until) {
  try {
    for (std::int32_t drawn = 1; BatchStepsLeft > 0; ++drawn) {
      DrawStep();
      if (until && BatchStepsLeft > 0 && drawn >= MinStepsPerTick &&
          platform::MonotonicMs() >= *until)
        return false;
    }
  } catch (...) {
    BatchRunning = false;
    throw;
  }
  return true;
}

void WriteEndDate() {
  using namespace graphics;
  WriteText(CharWidth(), MaxY() - 5 * CharHeight(), " bis: " + DateText(CurrentDate), BlackIndex);
}

// Goes on with the batch under way, for at most until `until`; true when it is over, its end
// date line written and its wait made.
bool ContinueBatch(std::int64_t until) {
  if (!BatchRunning) return true;
  if (!DrawSteps(until)) return false;
  BatchRunning = false;
  WriteEndDate();
  // The wait still lets no tick run, but the window answers meanwhile: it repaints, keys reach
  // the buffer for the next tick, Ctrl+C ends the program.
  platform::DelayHandlingEvents(StepDelay);
  return true;
}

}  // namespace

void AdvanceBatch() {
  StartBatch();
  DrawSteps(std::nullopt);
  BatchRunning = false;
  WriteEndDate();
  graphics::DelayMs(StepDelay);
}

void PauseOn() {
  Paused = true;
}
void PauseOff() {
  Paused = false;
}

void TickStep() {
  if (!frame::RunActive) frame::StartHook();
  if (RunAborted) {
    // An Esc whose start found the drawing window inactive is tried again here, but never
    // from a tick that arrives while a start is asking its questions.
    if (!StartInProgress) frame::StartHook();
    if (RunAborted) return;
  }
  if (!frame::RunActive) return;
  std::int64_t sliceEnd = platform::MonotonicMs() + TickSliceMs;
  // Keys wait for the end of the batch under way, as they would if it had taken one tick.
  if (!ContinueBatch(sliceEnd)) return;
  if (frame::KeyAvailable() && Paused) {
    PauseOff();
    frame::ReadKeyCode();
  }
  // Nothing can happen before the next key: no ticks until then.
  if (Paused || (SingleStep && !frame::KeyAvailable())) {
    frame::TicksWaitForKey();
    return;
  }

  const std::int64_t beforeAction = platform::MonotonicMs();
  switch (frame::ReadKeyCode()) {
    case KeySlower:
      StepDelay = SlowerDelay(StepDelay);
      break;
    case KeyFaster:
      if (StepDelay > 1) StepDelay /= 2;
      break;
    case KeyEscape:
      RunAborted = true;
      frame::StartHook();
      break;
    case KeySingleStep:
      SingleStep = !SingleStep;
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

}  // namespace app
