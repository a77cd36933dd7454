#include "app/display.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "astro/angles.h"
#include "astro/libration.h"
#include "astro/moon_physical.h"
#include "frame/fenster_graf.h"
#include "graphics/colours.h"
#include "graphics/eingabe.h"
#include "graphics/gif_capture.h"
#include "graphics/world.h"
#include "platform/system.h"
#include "platform/translation.h"

namespace app {

namespace {

// A tick gives the window back to its events after about this long: a batch that takes
// longer goes on in the next ticks, so that the window repaints and Ctrl+C ends the program at
// once even with a tiny time step.
constexpr std::int64_t TickSliceMs = 40;
// But a tick draws at least this many steps of a batch, twice the default batch: such batches
// are always drawn whole in their tick, however slow the machine.
constexpr std::int32_t MinStepsPerTick = 1100;

// The keys a run acts on; the others do nothing.
constexpr std::int32_t KeySlower = frame::KeyCode::CursorLeft;
constexpr std::int32_t KeyFaster = frame::KeyCode::CursorRight;
constexpr std::int32_t KeyEscape = frame::KeyCode::Escape;
constexpr std::int32_t KeySingleStep = 'e';
constexpr std::int32_t KeyPause = 'p';
constexpr std::int32_t KeySave = 's';

void LeftPanel(const Run& run, graphics::Screen& screen) {
  screen.SetViewport(run.Layout.LeftPanelLeft, run.Layout.LeftPanelRight, run.Layout.PanelTop,
                     run.Layout.PanelBottom);
  screen.SetWorld(-10, 10, -10, 10);
}

void RightPanel(const Run& run, graphics::Screen& screen) {
  screen.SetViewport(run.Layout.RightPanelLeft, run.Layout.RightPanelRight, run.Layout.PanelTop,
                     run.Layout.PanelBottom);
  screen.SetWorld(-2, 2, -2, 2);
}

void SavePicture(Run& run, const graphics::Screen& screen) {
  // Two thousand million pictures are out of reach; the guard only keeps the count defined.
  if (run.GifCounter == std::numeric_limits<std::int32_t>::max()) return;
  ++run.GifCounter;
  graphics::SaveScreenGif(screen, PictureFileName(run.AppBaseName, run.GifCounter), 0, 0,
                          screen.MaxX(), screen.MaxY());
}

}  // namespace

void SelectLeftPanel(const Run& run, graphics::Screen& screen) {
  LeftPanel(run, screen);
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

std::string PictureFileName(const std::string& baseName, std::int32_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return baseName + digits + ".gif";
}

void DrawLayout(Run& run, graphics::Screen& screen) {
  using namespace graphics;
  screen.SetLineWidth(3);
  screen.SetFillStyle(255, WhiteIndex, WhiteIndex);
  screen.FillBox(0, 0, screen.MaxX(), screen.MaxY());
  screen.SetTextBackground(WhiteIndex);

  const std::int32_t maxX = screen.MaxX(), maxY = screen.MaxY();
  run.Layout.LeftPanelLeft = 0;
  run.Layout.LeftPanelRight = maxX / 2 - 10;
  run.Layout.PanelTop = maxY / 2 - maxX / 4 + 5;
  run.Layout.PanelBottom = maxY / 2 + maxX / 4 - 5;
  run.Layout.RightPanelLeft = maxX / 2 + 10;
  run.Layout.RightPanelRight = maxX;

  LeftPanel(run, screen);
  screen.DrawXAxis(platform::Tr("display", "l in Grad "), DarkGreyIndex, DarkGreyIndex, 0, 0, -10,
                   10, 2, 1);
  screen.DrawYAxis(platform::Tr("display", "b in Grad "), DarkGreyIndex, DarkGreyIndex, 0, 0, -10,
                   10, 2, 1);
  RightPanel(run, screen);
  screen.DrawXAxis(platform::Tr("display", "l in Grad "), DarkGreyIndex, DarkGreyIndex, 0, 0, -2, 2,
                   0.5, 1);
  screen.DrawYAxis(platform::Tr("display", "b in Grad "), DarkGreyIndex, DarkGreyIndex, 0, 0, -2, 2,
                   0.5, 1);

  const std::int32_t ch = screen.CharHeight();
  screen.SetTextJustify(1, 0);
  screen.WriteText(maxX / 2, 2 * ch, platform::Tr("display", "Libration des Mondes"), BlackIndex);
  screen.WriteText(maxX / 2, 3 * ch, platform::Tr("display", "===================="), BlackIndex);
  screen.WriteText(maxX / 2, 4 * ch, platform::Tr("display", "(berechnet mit Meeus-Routinen)"),
                   BlackIndex);
  screen.WriteText(maxX / 4, 7 * ch,
                   platform::Tr("display", "selenogr. Position der Scheibenmitte"), BrownIndex);
  screen.WriteText((3 * maxX) / 4, 7 * ch, platform::Tr("display", "Nordpol rel. zum Ekliptikpol"),
                   RedIndex);
  screen.SetTextJustify(0, 0);

  screen.WriteText(screen.CharWidth(), maxY - 6 * ch,
                   platform::Tr("display", " von: ") + DateText(run.CurrentDate), BlackIndex);

}

namespace {

// The planetary files are looked at here, once a batch: a failure leaves no batch under way.
void StartBatch(Run& run) {
  // The plotted values take nothing from the Sun, but a batch still needs readable files.
  (void)run.Planets.Current();
  BatchState& batch = run.Batch;
  batch.Series = std::make_shared<astro::SeriesStepper>(run.TimeStep / 36525);
  batch.Jd = astro::JulianDay(run.CurrentDate, run.CurrentTime);
  batch.PoleObliquityT = astro::JulianCenturies(batch.Jd);
  batch.StepsLeft = StepsPerBatch(run.TimeStep);
  batch.StartedMs = platform::MonotonicMs();
  batch.Running = true;
}

void DrawStep(Run& run, graphics::Screen& screen) {
  using namespace graphics;
  BatchState& batch = run.Batch;
  LeftPanel(run, screen);
  const double jd = batch.Jd + run.TimeStep;
  const double T = astro::JulianCenturies(jd);
  const astro::PlotInstant instant =
      batch.Series ? astro::PlotInstantAt(T, batch.PoleObliquityT, *batch.Series)
                   : astro::PlotInstantAt(T, batch.PoleObliquityT);
  batch.Jd = jd;
  --batch.StepsLeft;
  const astro::CivilTime civil = astro::CalendarDate(jd);
  run.CurrentDate = civil.Date;
  run.CurrentTime = civil.Time;
  screen.SetLineWidth(1);
  const std::int32_t x = screen.WorldX(astro::Degrees(instant.LibrationL));
  const std::int32_t y = screen.WorldY(astro::Degrees(instant.LibrationB));
  if (run.FirstPoint)
    screen.MoveTo(x, y);
  else
    screen.LineTo(x, y, BlueIndex);

  RightPanel(run, screen);
  screen.SetLineWidth(1);
  const std::int32_t px = screen.WorldX(instant.Pole.X);
  const std::int32_t py = screen.WorldY(instant.Pole.Y);
  if (!run.FirstPoint) screen.DrawLine(run.LastPoleX, run.LastPoleY, px, py, LightRedIndex);
  run.LastPoleX = px;
  run.LastPoleY = py;
  run.FirstPoint = false;
}

// Draws the batch's remaining steps, or, past MinStepsPerTick, as many as fit before `until`
// on the monotonic clock (none: no limit); true when all are drawn. A failing step ends the
// batch: the next one starts from the last completed step.
bool DrawSteps(Run& run, graphics::Screen& screen, std::optional<std::int64_t> until) {
  try {
    for (std::int32_t drawn = 1; run.Batch.StepsLeft > 0; ++drawn) {
      DrawStep(run, screen);
      if (until && run.Batch.StepsLeft > 0 && drawn >= MinStepsPerTick &&
          platform::MonotonicMs() >= *until)
        return false;
    }
  } catch (...) {
    run.Batch.Running = false;
    throw;
  }
  return true;
}

void WriteEndDate(const Run& run, graphics::Screen& screen) {
  screen.WriteText(screen.CharWidth(), screen.MaxY() - 5 * screen.CharHeight(),
                   platform::Tr("display", " bis: ") + DateText(run.CurrentDate),
                   graphics::BlackIndex);
}

// Goes on with the batch under way, for at most until `until`; true when it is over, its end
// date line written and its wait made.
bool ContinueBatch(Run& run, graphics::Screen& screen, std::int64_t until) {
  if (!run.Batch.Running) return true;
  if (!DrawSteps(run, screen, until)) return false;
  run.Batch.Running = false;
  WriteEndDate(run, screen);
  // The wait still lets no tick run, but the window answers meanwhile: it repaints, keys reach
  // the buffer for the next tick, Ctrl+C ends the program.
  platform::DelayHandlingEvents(run.StepDelay);
  return true;
}

bool LongBatchUnderWay(const Run& run) {
  return run.Batch.Running && platform::MonotonicMs() - run.Batch.StartedMs > run.LongBatchMs;
}

}  // namespace

void AdvanceBatch(Run& run, graphics::Screen& screen) {
  StartBatch(run);
  DrawSteps(run, screen, std::nullopt);
  run.Batch.Running = false;
  WriteEndDate(run, screen);
  graphics::DelayMs(run.StepDelay);
}

void TickStep(Run& run, graphics::Screen& screen, frame::KeyBuffer& keys,
              const StartFunction& start) {
  if (!run.Active) start(run, screen);
  if (run.Aborted) {
    // An Esc whose start found the drawing window inactive is tried again here, but never
    // from a tick that arrives while a start is asking its questions.
    if (!run.StartInProgress) start(run, screen);
    if (run.Aborted) return;
  }
  if (!run.Active) return;
  std::int64_t sliceEnd = platform::MonotonicMs() + TickSliceMs;
  // Keys wait for the end of the batch under way, as they would if it had taken one tick; only
  // a long batch can be paused (any key goes on with it) or ended by Esc.
  std::int32_t key = -1;  // none taken yet
  if (LongBatchUnderWay(run)) {
    if (run.Paused) {
      if (!keys.Available()) {
        frame::TicksWaitForKey();
        return;
      }
      run.Paused = false;
      keys.Read();
    } else {
      // An s typed before an Esc saves the screen as it is now, before the Esc's new run
      // replaces it (a failure is reported and leaves the Esc for the next tick).
      for (std::int32_t saves = keys.TakeBefore(KeyEscape, KeySave); saves > 0; --saves)
        SavePicture(run, screen);
      const std::int32_t urgent = keys.TakeFirstOf({KeyEscape, KeyPause});
      if (urgent == KeyPause) {
        run.Paused = true;
        frame::TicksWaitForKey();
        return;
      }
      if (urgent == KeyEscape) {
        run.Batch.Running = false;
        key = KeyEscape;
      }
    }
  }
  if (key < 0) {
    if (!ContinueBatch(run, screen, sliceEnd)) return;
    if (keys.Available() && run.Paused) {
      run.Paused = false;
      keys.Read();
    }
    // Nothing can happen before the next key: no ticks until then.
    if (run.Paused || (run.SingleStep && !keys.Available())) {
      frame::TicksWaitForKey();
      return;
    }
    key = keys.Read();
  }

  const std::int64_t beforeAction = platform::MonotonicMs();
  switch (key) {
    case KeySlower:
      run.StepDelay = SlowerDelay(run.StepDelay);
      break;
    case KeyFaster:
      if (run.StepDelay > 1) run.StepDelay /= 2;
      break;
    case KeyEscape:
      run.Aborted = true;
      start(run, screen);
      break;
    case KeySingleStep:
      run.SingleStep = !run.SingleStep;
      break;
    case KeyPause:
      run.Paused = true;
      break;
    case KeySave:
      SavePicture(run, screen);
      break;
    default:
      break;
  }
  // A new run's questions or a saved picture do not eat into the batch's share of the tick.
  sliceEnd += platform::MonotonicMs() - beforeAction;
  StartBatch(run);
  ContinueBatch(run, screen, sliceEnd);
}

}  // namespace app
