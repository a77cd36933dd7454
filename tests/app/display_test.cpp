// The display drawn on an offscreen canvas of a chosen size and read back pixel by pixel.
#include "app/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/configuration.h"
#include "app/start_run.h"
#include "app/testing.h"
#include "astro/calendar.h"
#include "astro/libration.h"
#include "frame/fenster_graf.h"
#include "frame/testing.h"
#include "graphics/colours.h"
#include "graphics/text.h"
#include "graphics/world.h"
#include "platform/canvas.h"
#include "platform/system.h"
#include "test_support.h"

namespace {

using test_support::CountColour;
using test_support::Screen;

struct PanelCase {
  int width, height;
  int leftRight, rightLeft, top, bottom;
  int titleCentre, leftTitleCentre, rightTitleCentre;
};

class LayoutTest : public ::testing::TestWithParam<PanelCase> {};

// The horizontal extent [first, last] of colour on row y between columns from and to, or
// {-1, -1} when the colour is absent there.
std::pair<int, int> RunOnRow(int y, int from, int to, std::int32_t colour) {
  int first = -1, last = -1;
  for (int x = from; x <= to; ++x)
    if (graphics::PixelColourIndex(x, y) == colour) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

std::pair<int, int> RunOnColumn(int x, int from, int to, std::int32_t colour) {
  int first = -1, last = -1;
  for (int y = from; y <= to; ++y)
    if (graphics::PixelColourIndex(x, y) == colour) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

// Centre of the pixels of colour in the rows from .. to, over the whole width.
double CentreOfColour(int from, int to, std::int32_t colour) {
  int first = graphics::MaxX() + 1, last = -1;
  for (int y = from; y <= to; ++y) {
    auto [a, b] = RunOnRow(y, 0, graphics::MaxX(), colour);
    if (a >= 0) {
      first = std::min(first, a);
      last = std::max(last, b);
    }
  }
  return last < 0 ? -1.0 : (first + last) / 2.0;
}

TEST_P(LayoutTest, PanelsAxesAndTitlesSitWhereTheScreenSizePutsThem) {
  const PanelCase c = GetParam();
  Screen screen(c.width, c.height);
  app::SetCurrentInstant({5, 3, 1990}, 0);
  app::DrawLayout();

  const app::testing::Panels panels = app::testing::PanelBounds();
  EXPECT_EQ(panels.LeftPanelLeft, 0);
  EXPECT_EQ(panels.LeftPanelRight, c.leftRight);
  EXPECT_EQ(panels.RightPanelLeft, c.rightLeft);
  EXPECT_EQ(panels.RightPanelRight, c.width - 1);
  EXPECT_EQ(panels.PanelTop, c.top);
  EXPECT_EQ(panels.PanelBottom, c.bottom);

  // The x axes lie on the middle row of the panels and run from edge to edge of each panel,
  // with the gap between them empty. The lines are 3 pixels wide, hence the tolerance.
  const int grey = graphics::DarkGreyIndex;
  const int axisRow = (c.top + c.bottom) / 2;
  auto left = RunOnRow(axisRow, 0, c.leftRight + 9, grey);
  auto right = RunOnRow(axisRow, c.leftRight + 10, c.width - 1, grey);
  EXPECT_LE(left.first, 1);
  EXPECT_NEAR(left.second, c.leftRight, 2);
  EXPECT_NEAR(right.first, c.rightLeft, 2);
  EXPECT_GE(right.second, c.width - 2);
  EXPECT_EQ(RunOnRow(axisRow, c.leftRight + 3, c.rightLeft - 3, grey).first, -1);

  // The y axes stand in the middle columns of the panels from the top row to the bottom row.
  for (int axisColumn : {c.leftRight / 2, (c.rightLeft + c.width - 1) / 2}) {
    auto run = RunOnColumn(axisColumn, 0, c.height - 1, grey);
    EXPECT_NEAR(run.first, c.top, 2) << axisColumn;
    EXPECT_NEAR(run.second, c.bottom, 2) << axisColumn;
  }

  // Titles: the rows given are the bottoms of the texts.
  const int ch = graphics::CharHeight();
  EXPECT_NEAR(CentreOfColour(ch + 1, 2 * ch, graphics::BlackIndex), c.titleCentre, 3);
  EXPECT_NEAR(CentreOfColour(6 * ch + 1, 7 * ch, graphics::BrownIndex), c.leftTitleCentre, 3);
  EXPECT_NEAR(CentreOfColour(6 * ch + 1, 7 * ch, graphics::RedIndex), c.rightTitleCentre, 3);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, LayoutTest,
                         ::testing::Values(PanelCase{1024, 768, 501, 521, 133, 633, 511, 255, 767},
                                           PanelCase{1920, 1080, 949, 969, 65, 1013, 959, 479,
                                                     1439}));

TEST(DateTextTest, DayAndMonthBelowTenHaveALeadingBlank) {
  struct Case {
    astro::CalDate date;
    const char* text;
  };
  for (const Case& c : {Case{{5, 3, 1990}, " 5. 3.1990"}, Case{{12, 11, 2024}, "12.11.2024"},
                        Case{{1, 10, 33}, " 1.10.  33"}, Case{{31, 1, -4712}, "31. 1.-4712"}})
    EXPECT_EQ(app::DateText(c.date), c.text);
}

// The start date line as drawn is the same picture as the expected text written in its place.
TEST(DateTextTest, LayoutWritesTheStartDateLine) {
  Screen screen(1024, 768);
  app::SetCurrentInstant({5, 3, 1990}, 0);
  app::DrawLayout();
  const int ch = graphics::CharHeight();
  const int bottom = graphics::MaxY() - 6 * ch;
  const auto drawn = screen.Rows(bottom - ch, bottom);
  EXPECT_GT(CountColour(drawn, graphics::ColourTable()[graphics::BlackIndex]), 0);
  graphics::WriteText(graphics::CharWidth(), bottom, " von:  5. 3.1990", graphics::BlackIndex);
  EXPECT_EQ(screen.Rows(bottom - ch, bottom), drawn);
  graphics::WriteText(graphics::CharWidth(), bottom, " von: 05.03.1990", graphics::BlackIndex);
  EXPECT_NE(screen.Rows(bottom - ch, bottom), drawn);
}

TEST(StepsPerBatchTest, TwentySevenAndAHalfDaysRoundedHalfToEven) {
  struct Case {
    double step;
    std::int32_t steps;
  };
  for (const Case& c : {Case{0.05, 550}, Case{11, 2}, Case{55, 0}, Case{27.5 / 3.5, 4},
                        Case{-0.05, -550}, Case{0, 0}, Case{-0.0, 0}, Case{1e-12, 0},
                        Case{-1e-12, 0}, Case{NAN, 0}, Case{INFINITY, 0}})
    EXPECT_EQ(app::StepsPerBatch(c.step), c.steps) << c.step;
}

TEST(StepDelayTest, SlowerDoublesUpToItsBoundAndStaysThere) {
  struct Case {
    std::int32_t before, slower;
  };
  for (const Case& c : {Case{128, 256}, Case{1, 2}, Case{32768, 65536}, Case{65536, 65536},
                        Case{40000, 65536}, Case{1 << 30, 65536}})
    EXPECT_EQ(app::SlowerDelay(c.before), c.slower) << c.before;
}

// The reset of the test interface puts back what the program starts with, whatever a run left.
TEST(ResetTest, GivesTheApplicationsStateOfProgramStart) {
  Screen screen(1024, 768);
  app::Configuration elsewhere{"/nowhere/planets/", "/opt/tools/mondlauf.bin", "/nowhere/help/"};
  app::Configure(elsewhere);
  app::FirstTimeInit();  // takes the program's name from the configuration
  EXPECT_EQ(app::AppBaseName(), "mondlauf");
  EXPECT_EQ(app::testing::StepText(), "0.05");
  EXPECT_TRUE(app::testing::FirstTimeDone());
  app::Configure(app::ProgramConfiguration());
  app::SetCurrentInstant({1, 1, 1990}, 1.00);
  app::SetTimeStep(11);
  app::DrawLayout();
  frame::SetRunActive(true);
  frame::testing::SetKeys("e");
  app::TickStep();  // single steps on, and a batch drawn
  ASSERT_TRUE(app::testing::SingleStep());
  app::PauseOn();
  app::SetRunAborted(true);
  app::SetGifCounter(7);
  app::SetStepDelay(5);
  app::SetStartInProgress(true);
  app::Configure(elsewhere);

  app::testing::Reset();
  frame::testing::Reset();
  EXPECT_FALSE(app::testing::RunAborted());
  EXPECT_FALSE(app::testing::Paused());
  EXPECT_FALSE(app::testing::SingleStep());
  EXPECT_FALSE(app::StartInProgress());
  EXPECT_EQ(app::testing::StepDelay(), 128);
  EXPECT_EQ(app::testing::GifCounter(), 0);
  EXPECT_EQ(app::AppBaseName(), "");
  EXPECT_EQ(app::testing::CurrentDate().Year, 0);
  EXPECT_EQ(app::testing::CurrentTime(), 0);
  EXPECT_EQ(app::testing::TimeStep(), 0);
  EXPECT_EQ(app::testing::PanelBounds().LeftPanelRight, 0);
  EXPECT_EQ(app::testing::PanelBounds().PanelBottom, 0);
  EXPECT_EQ(app::testing::DayText(), "");
  EXPECT_EQ(app::testing::StepText(), "");
  EXPECT_FALSE(app::testing::ParamsFromFile());
  EXPECT_FALSE(app::testing::FirstTimeDone());
  const app::Configuration& configuration = app::CurrentConfiguration();
  EXPECT_EQ(configuration.PlanetDirectory, astro::PlanetDataDirectory);
  EXPECT_EQ(configuration.ExecutablePath, platform::ExecutablePath());
  EXPECT_EQ(configuration.HelpTextDirectory, app::ProgramConfiguration().HelpTextDirectory);
  EXPECT_FALSE(configuration.HelpTextDirectory.empty());
  EXPECT_EQ(configuration.HelpTextDirectory.back(), '/');
}

}  // namespace
