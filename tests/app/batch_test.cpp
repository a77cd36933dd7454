// Batches of time steps and the keys of a running display, driven through the tick hook with
// key codes placed in the keyboard buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/configuration.h"
#include "app/display.h"
#include "app/testing.h"
#include "astro/calendar.h"
#include "common/io_error.h"
#include "frame/fenster_graf.h"
#include "frame/testing.h"
#include "graphics/colours.h"
#include "graphics/gif_capture.h"
#include "test_support.h"

namespace {

using test_support::Screen;

int StartCalls = 0;
bool StartSucceeds = false;
// Stands in for the start of a run: counts its calls and, when told, ends the abort.
void CountingStart() {
  ++StartCalls;
  if (StartSucceeds) app::SetRunAborted(false);
}

class RunningDisplay : public ::testing::Test {
 protected:
  RunningDisplay() : screen(1024, 768) {
    app::testing::Reset();
    frame::testing::Reset();
    app::SetCurrentInstant({1, 1, 1990}, 1.00);
    app::SetTimeStep(11);  // two steps a batch: cheap, and a batch is visible in the date
    app::SetAppBaseName("libration");
    app::DrawLayout();
    frame::SetRunActive(true);
    frame::StartHook = CountingStart;
    StartCalls = 0;
    StartSucceeds = false;
  }
  ~RunningDisplay() override {
    frame::testing::Reset();
    app::testing::Reset();
  }

  // The planetary files from the directory instead of the program's own.
  static void UsePlanetDirectory(const std::filesystem::path& directory) {
    app::Configuration configuration = app::CurrentConfiguration();
    configuration.PlanetDirectory = directory.string() + "/";
    app::Configure(configuration);
  }
  static double Now() {
    return astro::JulianDay(app::testing::CurrentDate(), app::testing::CurrentTime());
  }
  // Days that the tick moved the display on.
  static double TickDays(const std::string& keys = "") {
    frame::testing::SetKeys(frame::testing::Keys() + keys);
    const double before = Now();
    app::TickStep();
    return Now() - before;
  }
  int LeftCurve() const { return screen.Count(graphics::BlueIndex, 0, 501, 133, 633); }
  int RightCurve() const { return screen.Count(graphics::LightRedIndex, 521, 1023, 133, 633); }

  Screen screen;
};

constexpr double Minute = 1.0 / 1440;

TEST_F(RunningDisplay, BatchCoversTheStepsOfTwentySevenAndAHalfDays) {
  struct Case {
    double step, days;
  };
  for (const Case& c :
       {Case{0.05, 550 * 0.05}, Case{11, 22}, Case{55, 0}, Case{0, 0}, Case{-3, 0}}) {
    app::SetTimeStep(c.step);
    app::SetStepDelay(0);
    const double before = Now();
    app::AdvanceBatch();
    EXPECT_NEAR(Now() - before, c.days, Minute) << c.step;
  }
}

TEST_F(RunningDisplay, FirstStepOfARunOnlyPlacesThePens) {
  app::SetTimeStep(27.5);  // one step a batch
  app::SetStepDelay(0);
  app::AdvanceBatch();
  EXPECT_EQ(LeftCurve(), 0);
  EXPECT_EQ(RightCurve(), 0);
  // The second step, in the next batch, joins on to the first.
  app::AdvanceBatch();
  EXPECT_GT(LeftCurve(), 0);
  EXPECT_GT(RightCurve(), 0);
  // A new run starts its curves afresh.
  app::DrawLayout();
  app::SetStepDelay(0);
  app::AdvanceBatch();
  EXPECT_EQ(LeftCurve(), 0);
  EXPECT_EQ(RightCurve(), 0);
}

TEST_F(RunningDisplay, EndDateLineIsRewrittenEvenWithoutSteps) {
  app::SetTimeStep(55);
  app::SetStepDelay(0);
  const int ch = graphics::CharHeight();
  const int bottom = graphics::MaxY() - 5 * ch;
  EXPECT_EQ(screen.Count(graphics::BlackIndex, 0, 300, bottom - ch, bottom), 0);
  app::AdvanceBatch();
  EXPECT_GT(screen.Count(graphics::BlackIndex, 0, 300, bottom - ch, bottom), 0);
}

TEST_F(RunningDisplay, CursorKeysHalveAndDoubleTheWait) {
  ASSERT_EQ(app::testing::StepDelay(), 128);
  for (std::int32_t expected : {64, 32, 16, 8, 4, 2, 1, 1}) {
    TickDays("\x0e");
    EXPECT_EQ(app::testing::StepDelay(), expected);
  }
  TickDays("\x0d");
  EXPECT_EQ(app::testing::StepDelay(), 2);
  // Letters count in lower case only: P, E and S do nothing.
  EXPECT_NEAR(TickDays("PES"), 22, Minute);
  EXPECT_NEAR(TickDays(), 22, Minute);
  EXPECT_NEAR(TickDays(), 22, Minute);
  EXPECT_FALSE(app::testing::Paused());
  EXPECT_FALSE(app::testing::SingleStep());
  EXPECT_EQ(app::testing::GifCounter(), 0);
}

TEST_F(RunningDisplay, PauseTakesEffectAfterOneMoreBatch) {
  app::SetStepDelay(1);
  EXPECT_NEAR(TickDays("p"), 22, Minute);
  EXPECT_TRUE(app::testing::Paused());
  EXPECT_EQ(TickDays(), 0);
  EXPECT_EQ(TickDays(), 0);
}

TEST_F(RunningDisplay, KeyThatEndsAPauseDoesNothingElse) {
  app::SetGifCounter(0);
  for (const char* key : {"p", "e", "s", "\x1b", "\x0d", "\x0e"}) {
    app::SetStepDelay(4);
    app::PauseOn();
    EXPECT_NEAR(TickDays(key), 22, Minute) << int(key[0]);
    EXPECT_FALSE(app::testing::Paused()) << int(key[0]);
    EXPECT_FALSE(app::testing::SingleStep()) << int(key[0]);
    EXPECT_FALSE(app::testing::RunAborted()) << int(key[0]);
    EXPECT_EQ(app::testing::StepDelay(), 4) << int(key[0]);
    EXPECT_TRUE(frame::testing::Keys().empty());
  }
  EXPECT_EQ(app::testing::GifCounter(), 0);
  EXPECT_EQ(StartCalls, 0);
  // A key after the pause acts again.
  app::SetStepDelay(4);
  TickDays("\x0e");
  EXPECT_EQ(app::testing::StepDelay(), 2);
}

TEST_F(RunningDisplay, SingleStepDrawsOneBatchPerKey) {
  app::SetStepDelay(1);
  EXPECT_NEAR(TickDays("e"), 22, Minute);
  EXPECT_TRUE(app::testing::SingleStep());
  EXPECT_EQ(TickDays(), 0);
  EXPECT_EQ(TickDays(), 0);
  EXPECT_NEAR(TickDays("xy"), 22, Minute);  // one key, one batch
  EXPECT_EQ(frame::testing::Keys(), "y");
  EXPECT_NEAR(TickDays(), 22, Minute);
  EXPECT_EQ(TickDays(), 0);
  // The key is acted on as well: cursor right makes it faster, e leaves the mode.
  app::SetStepDelay(4);
  EXPECT_NEAR(TickDays("\x0e"), 22, Minute);
  EXPECT_EQ(app::testing::StepDelay(), 2);
  EXPECT_NEAR(TickDays("e"), 22, Minute);
  EXPECT_FALSE(app::testing::SingleStep());
  EXPECT_NEAR(TickDays(), 22, Minute);
}

TEST_F(RunningDisplay, EscapeStartsANewRunAndDrawsItsFirstBatch) {
  app::SetStepDelay(1);
  StartSucceeds = true;
  EXPECT_NEAR(TickDays("\x1b"), 22, Minute);
  EXPECT_EQ(StartCalls, 1);
  EXPECT_FALSE(app::testing::RunAborted());
}

TEST_F(RunningDisplay, EscapeWhoseStartFoundTheWindowInactiveIsRetried) {
  app::SetStepDelay(1);
  TickDays("\x1b");
  EXPECT_EQ(StartCalls, 1);
  EXPECT_TRUE(app::testing::RunAborted());
  // While a start is asking its questions, ticks start nothing and draw nothing.
  app::SetStartInProgress(true);
  EXPECT_EQ(TickDays("x"), 0);
  EXPECT_EQ(StartCalls, 1);
  app::SetStartInProgress(false);
  // Still inactive: tried again, nothing drawn.
  EXPECT_EQ(TickDays(), 0);
  EXPECT_EQ(StartCalls, 2);
  StartSucceeds = true;
  EXPECT_NEAR(TickDays(), 22, Minute);
  EXPECT_EQ(StartCalls, 3);
  EXPECT_FALSE(app::testing::RunAborted());
  EXPECT_EQ(frame::testing::Keys(), "");  // the x was read by the tick after the start
}

TEST_F(RunningDisplay, SaveKeyNumbersThePictures) {
  test_support::TemporaryDirectory directory("app-pictures");
  struct Case {
    std::int32_t before;
    const char* name;
  };
  for (const Case& c :
       {Case{0, "libration01.gif"}, Case{1, "libration02.gif"}, Case{9, "libration10.gif"},
        Case{99, "libration100.gif"}, Case{1233, "libration1234.gif"}}) {
    app::SetGifCounter(c.before);
    app::SetStepDelay(1);
    TickDays("s");
    EXPECT_EQ(app::testing::GifCounter(), c.before + 1);
    std::ifstream file(c.name, std::ios::binary);
    char signature[7] = {};
    file.read(signature, 6);
    EXPECT_STREQ(signature, "GIF87a") << c.name;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()),
                          std::filesystem::directory_iterator()),
            5);
}

TEST_F(RunningDisplay, SaveKeyTakesThePictureBeforeTheTicksBatch) {
  test_support::TemporaryDirectory directory("app-picture-first");
  app::SetStepDelay(1);
  TickDays();
  graphics::SaveScreenGif("before.gif", 0, 0, graphics::MaxX(), graphics::MaxY());
  app::SetGifCounter(0);
  EXPECT_NEAR(TickDays("s"), 22, Minute);
  auto bytes = [](const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  ASSERT_FALSE(bytes("before.gif").empty());
  EXPECT_EQ(bytes("libration01.gif"), bytes("before.gif"));
  // The batch after it did change the screen.
  graphics::SaveScreenGif("after.gif", 0, 0, graphics::MaxX(), graphics::MaxY());
  EXPECT_NE(bytes("after.gif"), bytes("before.gif"));
}

TEST_F(RunningDisplay, PictureThatCannotBeWrittenEndsTheTickBeforeTheBatch) {
  test_support::TemporaryDirectory directory("app-unwritable");
  std::filesystem::create_directory("libration01.gif");  // in the way of the first picture
  app::SetGifCounter(0);
  app::SetStepDelay(1);
  frame::testing::SetKeys("s");
  const double before = Now();
  EXPECT_THROW(app::TickStep(), IoError);
  EXPECT_EQ(Now(), before);
  // The next tick goes on normally, and the next picture gets the next number.
  EXPECT_NEAR(TickDays("s"), 22, Minute);
  EXPECT_TRUE(std::filesystem::is_regular_file("libration02.gif"));
}

TEST_F(RunningDisplay, MissingPlanetaryFilesEndTheBatchAtTheLastCompletedStep) {
  test_support::TemporaryDirectory empty("app-no-planets");
  app::SetStepDelay(1);
  EXPECT_NEAR(TickDays(), 22, Minute);
  const int ch = graphics::CharHeight();
  const int dateBottom = graphics::MaxY() - 5 * ch;
  const auto endDate = screen.Rows(dateBottom - ch, dateBottom);
  const int left = LeftCurve(), right = RightCurve();
  ASSERT_GT(left, 0);
  const astro::CalDate date = app::testing::CurrentDate();
  const double time = app::testing::CurrentTime();

  // Ticks fail while the files are away: nothing moves on, nothing is drawn or wiped, and the
  // end date line is not rewritten.
  UsePlanetDirectory(empty.Path());
  app::SetStepDelay(8);
  for (int tick = 0; tick < 2; ++tick) {
    frame::testing::SetKeys("\x0e");  // the key is still acted on before the batch fails
    EXPECT_THROW(app::TickStep(), IoError);
    EXPECT_EQ(app::testing::CurrentDate().Day, date.Day);
    EXPECT_EQ(app::testing::CurrentDate().Month, date.Month);
    EXPECT_EQ(app::testing::CurrentDate().Year, date.Year);
    EXPECT_EQ(app::testing::CurrentTime(), time);
    EXPECT_EQ(LeftCurve(), left);
    EXPECT_EQ(RightCurve(), right);
    EXPECT_EQ(screen.Rows(dateBottom - ch, dateBottom), endDate);
  }
  EXPECT_EQ(app::testing::StepDelay(), 2);
  app::testing::ResetConfiguration();

  // Back again: the next tick goes on from the last completed step and joins the curves on.
  EXPECT_NEAR(TickDays(), 22, Minute);
  EXPECT_GT(LeftCurve(), left);
  EXPECT_GT(RightCurve(), right);
  EXPECT_NE(screen.Rows(dateBottom - ch, dateBottom), endDate);
}

// A batch far longer than a tick goes on over several ticks; the keys wait for its end, the
// date line is written once at its end, and a failing step ends it.
TEST_F(RunningDisplay, ALongBatchGoesOnOverTicksAndKeysWaitForItsEnd) {
  app::SetTimeStep(27.5 / 20000);  // 20000 steps: several times what one tick draws
  app::SetStepDelay(4);
  const int ch = graphics::CharHeight();
  const int dateBottom = graphics::MaxY() - 5 * ch;
  const auto noEndDate = screen.Rows(dateBottom - ch, dateBottom);
  double days = TickDays();
  ASSERT_GT(days, 0);
  ASSERT_LT(days, 27.5 - Minute) << "the batch fitted into one tick; make it longer";
  frame::testing::SetKeys("p");  // typed while the batch is under way
  while (frame::testing::Keys() == "p") {
    EXPECT_FALSE(app::testing::Paused());
    EXPECT_EQ(screen.Rows(dateBottom - ch, dateBottom), noEndDate);
    days += TickDays();
  }
  // The tick that ended the batch wrote its end date, then took the key and began one more
  // batch, which also goes on over ticks before the pause holds.
  EXPECT_GT(days, 27.5 - Minute);
  EXPECT_NE(screen.Rows(dateBottom - ch, dateBottom), noEndDate);
  EXPECT_TRUE(app::testing::Paused());
  for (double more = -1; more != 0;) {
    more = TickDays();
    days += more;
  }
  // Two whole batches, not a step lost or repeated across the ticks.
  EXPECT_NEAR(days, 55, Minute);
  EXPECT_GT(LeftCurve(), 0);
  EXPECT_GT(RightCurve(), 0);

  // A failing step ends the batch: the next tick starts a new one from the last completed step
  // and reads a key first.
  EXPECT_GT(TickDays("x"), 0);  // ends the pause, begins a batch
  ASSERT_FALSE(app::testing::Paused());
  test_support::TemporaryDirectory empty("app-long-batch-no-planets");
  const double before = Now();
  UsePlanetDirectory(empty.Path());
  EXPECT_THROW(app::TickStep(), IoError);
  app::testing::ResetConfiguration();
  EXPECT_EQ(Now(), before);
  TickDays("\x0d");
  EXPECT_EQ(app::testing::StepDelay(), 8);
}

// The instant shown after one batch from (date, time): StepsPerBatch steps of the time step,
// the date that of the last step, or unchanged when there is none.
void BatchRule(astro::CalDate& date, double& time, double step) {
  const std::int32_t steps = app::StepsPerBatch(step);
  if (steps <= 0) return;
  double jd = astro::JulianDay(date, time);
  for (std::int32_t i = 0; i < steps; ++i) jd += step;
  const astro::CivilTime civil = astro::CalendarDate(jd);
  date = civil.Date;
  time = civil.Time;
}

bool SameValue(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Whatever the parameters, a batch must stay defined behaviour (the sanitizer run proves it)
// and still take exactly its steps: the date shown afterwards is the rule's, saturated dates
// and the date of no instant included.
TEST_F(RunningDisplay, AbsurdParametersStillMakeABatch) {
  struct Case {
    astro::CalDate date;
    double time, step;
    std::int32_t steps;
  };
  for (const Case& c :
       {Case{{INT_MAX, INT_MAX, INT_MAX}, 1e300, 13.75, 2},
        Case{{INT_MIN, INT_MIN, INT_MIN}, -1e300, 13.75, 2}, Case{{0, 0, 0}, NAN, 13.75, 2},
        Case{{1, 1, 1990}, 1, 1e300, 0}, Case{{1, 1, 1990}, 1, -1e-300, 0},
        Case{{1, 1, 1990}, 1, NAN, 0}, Case{{1, 1, 1990}, INFINITY, 27.5, 1},
        Case{{1, 1, -1000000}, 23.59, 13.75, 2}, Case{{15, 6, 1999999999}, 0, 0.275, 100}}) {
    SCOPED_TRACE("time " + std::to_string(c.time) + ", step " + std::to_string(c.step));
    EXPECT_EQ(app::StepsPerBatch(c.step), c.steps);
    app::SetCurrentInstant(c.date, c.time);
    app::SetTimeStep(c.step);
    app::SetStepDelay(0);
    astro::CalDate date = c.date;
    double time = c.time;
    for (int batch = 0; batch < 2; ++batch) {
      app::AdvanceBatch();
      BatchRule(date, time, c.step);
      EXPECT_EQ(app::testing::CurrentDate().Day, date.Day) << batch;
      EXPECT_EQ(app::testing::CurrentDate().Month, date.Month) << batch;
      EXPECT_EQ(app::testing::CurrentDate().Year, date.Year) << batch;
      EXPECT_PRED2(SameValue, app::testing::CurrentTime(), time) << batch;
    }
  }
  // The saturated ends of the calendar, and no date at all for an instant that is not a number.
  app::SetCurrentInstant({INT_MAX, INT_MAX, INT_MAX}, 1e300);
  app::SetTimeStep(13.75);
  app::AdvanceBatch();
  EXPECT_EQ(app::testing::CurrentDate().Year, INT_MAX);
  EXPECT_EQ(app::testing::CurrentDate().Month, 12);
  EXPECT_EQ(app::testing::CurrentDate().Day, 31);
  app::SetCurrentInstant({0, 0, 0}, NAN);
  app::AdvanceBatch();
  EXPECT_EQ(app::testing::CurrentDate().Year, 0);
  EXPECT_TRUE(std::isnan(app::testing::CurrentTime()));
}

}  // namespace
