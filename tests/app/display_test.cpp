// The display drawn on an offscreen canvas of a chosen size and read back pixel by pixel.
#include "app/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/configuration.h"
#include "app/program.h"
#include "app/run.h"
#include "app/start_run.h"
#include "astro/calendar.h"
#include "astro/libration.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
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
std::pair<int, int> RunOnRow(const graphics::Screen& screen, int y, int from, int to,
                             std::int32_t colour) {
  int first = -1, last = -1;
  for (int x = from; x <= to; ++x)
    if (screen.PixelColourIndex(x, y) == colour) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

std::pair<int, int> RunOnColumn(const graphics::Screen& screen, int x, int from, int to,
                                std::int32_t colour) {
  int first = -1, last = -1;
  for (int y = from; y <= to; ++y)
    if (screen.PixelColourIndex(x, y) == colour) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

// Centre of the pixels of colour in the rows from .. to, over the whole width.
double CentreOfColour(const graphics::Screen& screen, int from, int to, std::int32_t colour) {
  int first = screen.MaxX() + 1, last = -1;
  for (int y = from; y <= to; ++y) {
    auto [a, b] = RunOnRow(screen, y, 0, screen.MaxX(), colour);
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
  app::Run run;
  run.CurrentDate = {5, 3, 1990};
  app::DrawLayout(run, screen);

  const app::Panels panels = run.Layout;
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
  auto left = RunOnRow(screen, axisRow, 0, c.leftRight + 9, grey);
  auto right = RunOnRow(screen, axisRow, c.leftRight + 10, c.width - 1, grey);
  EXPECT_LE(left.first, 1);
  EXPECT_NEAR(left.second, c.leftRight, 2);
  EXPECT_NEAR(right.first, c.rightLeft, 2);
  EXPECT_GE(right.second, c.width - 2);
  EXPECT_EQ(RunOnRow(screen, axisRow, c.leftRight + 3, c.rightLeft - 3, grey).first, -1);

  // The y axes stand in the middle columns of the panels from the top row to the bottom row.
  for (int axisColumn : {c.leftRight / 2, (c.rightLeft + c.width - 1) / 2}) {
    auto run = RunOnColumn(screen, axisColumn, 0, c.height - 1, grey);
    EXPECT_NEAR(run.first, c.top, 2) << axisColumn;
    EXPECT_NEAR(run.second, c.bottom, 2) << axisColumn;
  }

  // Titles: the rows given are the bottoms of the texts.
  const int ch = screen.CharHeight();
  EXPECT_NEAR(CentreOfColour(screen, ch + 1, 2 * ch, graphics::BlackIndex), c.titleCentre, 3);
  EXPECT_NEAR(CentreOfColour(screen, 6 * ch + 1, 7 * ch, graphics::BrownIndex), c.leftTitleCentre,
              3);
  EXPECT_NEAR(CentreOfColour(screen, 6 * ch + 1, 7 * ch, graphics::RedIndex), c.rightTitleCentre,
              3);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, LayoutTest,
                         ::testing::Values(PanelCase{1024, 768, 501, 521, 133, 633, 511, 255, 767},
                                           PanelCase{1920, 1080, 949, 969, 65, 1013, 959, 479,
                                                     1439}));

// Every text of the layout, written again where the layout writes it, leaves the picture as it
// is: the drawn texts are these, letter for letter. The same with one letter changed does not.
TEST(LayoutTextTest, TheLayoutWritesTheseTexts) {
  Screen screen(1024, 768);
  app::Run run;
  run.CurrentDate = {5, 3, 1990};
  app::DrawLayout(run, screen);
  const int maxX = screen.MaxX(), ch = screen.CharHeight(), cw = screen.CharWidth();
  const int tick = screen.TickLength();
  struct Text {
    const char* text;
    int x, y;
    std::int32_t colour;
    std::uint8_t justifyH, justifyV;
  };
  std::vector<Text> texts = {
      {"Libration des Mondes", maxX / 2, 2 * ch, graphics::BlackIndex, 1, 0},
      {"====================", maxX / 2, 3 * ch, graphics::BlackIndex, 1, 0},
      {"(berechnet mit Meeus-Routinen)", maxX / 2, 4 * ch, graphics::BlackIndex, 1, 0},
      {"selenogr. Position der Scheibenmitte", maxX / 4, 7 * ch, graphics::BrownIndex, 1, 0},
      {"Nordpol rel. zum Ekliptikpol", (3 * maxX) / 4, 7 * ch, graphics::RedIndex, 1, 0},
      {" von:  5. 3.1990", cw, screen.MaxY() - 6 * ch, graphics::BlackIndex, 0, 0},
  };
  // The axis titles at the right end of each x axis and the top of each y axis; the y axis's
  // labels have the format 1, three characters.
  const struct {
    int left, right;
    double extent;
  } panels[] = {{run.Layout.LeftPanelLeft, run.Layout.LeftPanelRight, 10},
                {run.Layout.RightPanelLeft, run.Layout.RightPanelRight, 2}};
  for (const auto& panel : panels) {
    screen.SetViewport(panel.left, panel.right, run.Layout.PanelTop, run.Layout.PanelBottom);
    screen.SetWorld(-panel.extent, panel.extent, -panel.extent, panel.extent);
    texts.push_back({"l in Grad ", screen.WorldX(panel.extent),
                     screen.WorldY(0) + 2 * tick + 2 * ch, graphics::DarkGreyIndex, 2, 2});
    texts.push_back({"b in Grad ", screen.WorldX(0) - tick - 3 * cw, screen.WorldY(panel.extent),
                     graphics::DarkGreyIndex, 2, 2});
  }
  const auto drawn = screen.Rows(0, screen.MaxY());
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    screen.SetTextJustify(t.justifyH, t.justifyV);
    screen.WriteText(t.x, t.y, t.text, t.colour);
    EXPECT_TRUE(screen.Rows(0, screen.MaxY()) == drawn);
    std::string typo = t.text;
    typo[typo.size() / 2] = typo[typo.size() / 2] == 'x' ? 'y' : 'x';
    screen.WriteText(t.x, t.y, typo, t.colour);
    EXPECT_FALSE(screen.Rows(0, screen.MaxY()) == drawn) << "a typo would not show";
    screen.WriteText(t.x, t.y, t.text, t.colour);
  }
}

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
  app::Run run;
  run.CurrentDate = {5, 3, 1990};
  app::DrawLayout(run, screen);
  const int ch = screen.CharHeight();
  const int bottom = screen.MaxY() - 6 * ch;
  const auto drawn = screen.Rows(bottom - ch, bottom);
  EXPECT_GT(CountColour(drawn, screen.ColourTable()[graphics::BlackIndex]), 0);
  screen.WriteText(screen.CharWidth(), bottom, " von:  5. 3.1990", graphics::BlackIndex);
  EXPECT_EQ(screen.Rows(bottom - ch, bottom), drawn);
  screen.WriteText(screen.CharWidth(), bottom, " von: 05.03.1990", graphics::BlackIndex);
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

// A program starts with the state of program start: no run under way, a wait of 128 ms, no
// picture saved, and the program's own files; the first start takes the program's name from
// the configuration.
TEST(ProgramTest, StartsAsTheProgramDoes) {
  const app::Program program(app::ProgramConfiguration());
  const app::Run& run = program.Run;
  EXPECT_FALSE(run.Active);
  EXPECT_FALSE(run.Aborted);
  EXPECT_FALSE(run.Paused);
  EXPECT_FALSE(run.SingleStep);
  EXPECT_FALSE(run.StartInProgress);
  EXPECT_FALSE(run.Batch.Running);
  EXPECT_EQ(run.StepDelay, 128);
  EXPECT_EQ(run.GifCounter, 0);
  EXPECT_EQ(run.Planets.Directory(), astro::PlanetDataDirectory);
  EXPECT_FALSE(program.Start.FirstTimeDone);
  EXPECT_FALSE(program.Start.ParamsFromFile);
  const app::Configuration& configuration = program.Start.Config;
  EXPECT_EQ(configuration.PlanetDirectory, astro::PlanetDataDirectory);
  EXPECT_EQ(configuration.ExecutablePath, platform::ExecutablePath());
  EXPECT_FALSE(configuration.HelpTextDirectory.empty());
  EXPECT_EQ(configuration.HelpTextDirectory.back(), '/');

  Screen screen(1024, 768);
  app::StartState start;
  start.Config = {"/nowhere/planets/", "/opt/tools/mondlauf.bin", "/nowhere/help/"};
  app::Run other;
  app::FirstTimeInit(start, other, screen);
  EXPECT_EQ(other.AppBaseName, "mondlauf");
  EXPECT_EQ(other.Planets.Directory(), "/nowhere/planets/");
  EXPECT_EQ(start.ExeDirectory, "/opt/tools/");
  EXPECT_EQ(start.StepText, "0.05");
  EXPECT_TRUE(start.FirstTimeDone);
}

}  // namespace
