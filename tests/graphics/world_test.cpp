// World windows, axes and the number format, checked on pixels read back from an offscreen
// canvas.
#include "graphics/world.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graphics/colours.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "platform/canvas.h"

namespace {

using namespace graphics;

constexpr std::int32_t Far = 2147483647;

// The current point of a fresh program is (0, 0).
TEST(CurrentPoint, LineToWithoutMoveToStartsAtTheOrigin) {
  Screen screen(40, 40);
  const platform::Canvas& canvas = screen.Canvas();
  screen.InitColourTable();
  screen.LineTo(20, 20, BlackIndex);
  EXPECT_EQ(canvas.Pixel(0, 0), screen.ColourTable()[BlackIndex]);
  EXPECT_EQ(canvas.Pixel(10, 10), screen.ColourTable()[BlackIndex]);
  EXPECT_EQ(canvas.Pixel(10, 11), screen.ColourTable()[WhiteIndex]);
  EXPECT_EQ(screen.CurrentPointX(), 20);
  EXPECT_EQ(screen.CurrentPointY(), 20);
  // A polyline continues from where the last LineTo ended.
  screen.LineTo(20, 30, BlackIndex);
  EXPECT_EQ(canvas.Pixel(20, 25), screen.ColourTable()[BlackIndex]);
}

TEST(WorldMapping, ViewportAndWorldWindowCorners) {
  Screen screen(0, 0);
  screen.SetViewport(0, 390, 10, 400);
  screen.SetWorld(-10, 10, -10, 10);
  EXPECT_EQ(screen.WorldX(-10), 0);
  EXPECT_EQ(screen.WorldX(10), 390);
  EXPECT_EQ(screen.WorldX(0), 195);
  EXPECT_EQ(screen.WorldY(10), 10);
  EXPECT_EQ(screen.WorldY(-10), 400);
  EXPECT_EQ(screen.WorldY(0), 205);
}

TEST(WorldMapping, HalvesRoundToEven) {
  Screen screen(0, 0);
  screen.SetViewport(0, 10, 0, 10);
  screen.SetWorld(0, 10, 0, 10);
  EXPECT_EQ(screen.WorldX(2.5), 2);
  EXPECT_EQ(screen.WorldX(3.5), 4);
  EXPECT_EQ(screen.WorldX(-2.5), -2);
  EXPECT_EQ(screen.WorldY(7.5), 2);  // row 2.5
  EXPECT_EQ(screen.WorldY(6.5), 4);  // row 3.5
}

TEST(WorldMapping, SetViewportAloneKeepsTheOldScale) {
  Screen screen(0, 0);
  screen.SetViewport(0, 100, 0, 100);
  screen.SetWorld(0, 10, 0, 10);  // 10 pixels per unit
  screen.SetViewport(50, 60, 0, 10);
  EXPECT_EQ(screen.WorldX(1), 60);
  screen.SetWorld(0, 10, 0, 10);  // now 1 pixel per unit
  EXPECT_EQ(screen.WorldX(1), 51);
}

TEST(WorldMapping, OutOfRangeGivesTheLargestIntegerInBothDirections) {
  Screen screen(0, 0);
  screen.SetViewport(0, 10, 0, 10);
  screen.SetWorld(0, 10, 0, 10);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    std::int32_t pixel;
  };
  const std::vector<Case> cases = {
      {3.0e9, Far},
      {-3.0e9, Far},
      {2147483647.0, Far},
      {-2147483647.0, Far},
      {1.0e300, Far},
      {-1.0e300, Far},
      {inf, Far},
      {-inf, Far},
      {nan, Far},
      {2147483646.4, 2147483646},
      {-2147483646.4, -2147483646},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen.WorldX(c.x), c.pixel) << c.x;
    EXPECT_EQ(screen.WorldY(10 - c.x), c.pixel) << c.x;  // row = 10 - y
  }
}

std::string FormatCase(double value, double format) {
  return FormatReal(value, format);
}

TEST(FormatRealTest, WidthAndDecimals) {
  struct Case {
    double value, format;
    std::string text;
  };
  const std::vector<Case> cases = {
      {5, 2, " 5"},
      {1990, 4, "1990"},
      {12345, 2, "12345"},
      {3.14159, 2.2, "  3.14"},
      {2.5, 1, "2"},
      {3.5, 1, "4"},
      {-2.5, 1, "-2"},
      {-0.4, 1, "0"},  // no negative zero
      {7, 0, "7"},
      {-7, 3, " -7"},
      {1.5, 1.1, " 1.5"},
      {0.125, 0.2, "0.12"},   // an exact tie goes to the even digit
      {2.675, 1.2, " 2.67"},  // the double below 2.675
      {-1, 1.2, "-1.00"},
      {1.0e20, 1, "100000000000000000000"},
      {5, -3, "5"},
      {3.14159, 1.25, " 3.14"},    // decimals 2.5 round to the even 2: width 1 + 2 + 2
      {3.14159, 1.35, " 3.1416"},  // decimals just above 3.5: 4, width 1 + 4 + 2
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCase(c.value, c.format), c.text) << c.value;
}

TEST(FormatRealTest, ExtremeCodesStayBounded) {
  EXPECT_FALSE(FormatReal(std::nan(""), 1).empty());
  EXPECT_FALSE(FormatReal(std::numeric_limits<double>::infinity(), 2.2).empty());
  EXPECT_EQ(FormatReal(1.0e308, 1).size(), 309u);
  EXPECT_LE(FormatReal(5, 1.0e12).size(), 4096u);
  EXPECT_EQ(FormatReal(5, std::nan("")), "5");
}

// The screen the axis tests draw on at the moment: first the one under test, then the one on
// which the expected picture is drawn by hand.
graphics::Screen* Target = nullptr;
// Whether the panel below was set on the screen under test, to be set on the reference too.
bool PanelSet = false;

// A screen with the standard colours and the start font.
std::unique_ptr<graphics::Screen> NewScreen(int width, int height) {
  auto screen = std::make_unique<graphics::Screen>(width, height);
  screen->InitColourTable();
  screen->SetTextFont("Courier", 10, 0);
  return screen;
}

// The panel of the axis tests: 20 pixels per unit over -10 .. 10, origin at (300, 250).
void LeftPanel() {
  Target->SetViewport(100, 500, 50, 450);
  Target->SetWorld(-10, 10, -10, 10);
  PanelSet = true;
}

class AxisCanvas : public ::testing::Test {
 protected:
  void Use(int width, int height) {
    tested = NewScreen(width, height);
    canvas = &tested->Canvas();
    Target = tested.get();
    PanelSet = false;
  }
  // A second screen of the same size and world window, on which the expected picture is drawn
  // by hand.
  void UseReference() {
    referenceScreen = NewScreen(canvas->Width(), canvas->Height());
    reference = &referenceScreen->Canvas();
    Target = referenceScreen.get();
    if (PanelSet) LeftPanel();
  }
  void TearDown() override { Target = nullptr; }

  // Number of pixels in which the two pictures differ (the first few are reported).
  int Differences() {
    int count = 0;
    for (int y = 0; y < canvas->Height(); ++y)
      for (int x = 0; x < canvas->Width(); ++x)
        if (canvas->Pixel(x, y) != reference->Pixel(x, y)) {
          if (++count <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
        }
    return count;
  }

  std::unique_ptr<graphics::Screen> tested, referenceScreen;
  platform::Canvas* canvas = nullptr;
  platform::Canvas* reference = nullptr;
};

TEST_F(AxisCanvas, TickLengthFollowsTheScreenWidth) {
  Use(800, 10);
  EXPECT_EQ(Target->MaxX(), 799);
  EXPECT_EQ(Target->TickLength(), 5);
  Use(801, 10);
  EXPECT_EQ(Target->TickLength(), 10);
}

TEST_F(AxisCanvas, LinesToFarCoordinatesAreClipped) {
  Use(200, 100);
  Target->MoveTo(10, 10);
  Target->LineTo(Far, 10, BlackIndex);
  EXPECT_EQ(canvas->Pixel(10, 10), Target->ColourTable()[BlackIndex]);
  EXPECT_EQ(canvas->Pixel(199, 10), Target->ColourTable()[BlackIndex]);
  EXPECT_EQ(canvas->Pixel(9, 10), Target->ColourTable()[WhiteIndex]);
  EXPECT_EQ(canvas->Pixel(100, 11), Target->ColourTable()[WhiteIndex]);

  Target->MoveTo(0, 0);
  Target->LineTo(Far, Far, BlackIndex);  // the diagonal
  EXPECT_EQ(canvas->Pixel(50, 50), Target->ColourTable()[BlackIndex]);
  EXPECT_EQ(canvas->Pixel(99, 99), Target->ColourTable()[BlackIndex]);
  EXPECT_EQ(canvas->Pixel(50, 51), Target->ColourTable()[WhiteIndex]);

  // A world point far outside the window maps to the largest integer and is drawn all the same.
  Target->SetViewport(0, 100, 0, 100);
  Target->SetWorld(0, 1, 0, 1);
  Target->MoveTo(20, 80);
  Target->LineTo(20, Target->WorldY(-1.0e12), BlueIndex);
  EXPECT_EQ(canvas->Pixel(20, 80), Target->ColourTable()[BlueIndex]);
  EXPECT_EQ(canvas->Pixel(20, 99), Target->ColourTable()[BlueIndex]);
  Target->MoveTo(-Far, -Far);
  Target->LineTo(Far, Far, BlueIndex);
  EXPECT_EQ(canvas->Pixel(70, 70), Target->ColourTable()[BlueIndex]);
  EXPECT_EQ(Target->CurrentPointX(), Far);
}

// What an x axis on row 250 draws, by hand: line, ticks of length tick at the given columns,
// labels centred under them and the title right-aligned at column titleX.
void ExpectedXAxis(int lineFrom, int lineTo, int tick, const std::vector<int>& ticks,
                   const std::vector<std::pair<int, std::string>>& labels, int titleX,
                   const std::string& title) {
  const int yA = 250;
  Target->DrawLine(lineFrom, yA, lineTo, yA, BlackIndex);
  for (int x : ticks) Target->DrawLine(x, yA, x, yA + tick, BlackIndex);
  Target->SetTextJustify(1, 2);
  for (const auto& [x, text] : labels)
    Target->WriteText(x, yA + tick + Target->CharHeight(), text, BlueIndex);
  Target->SetTextJustify(2, 2);
  Target->WriteText(titleX, yA + 2 * tick + 2 * Target->CharHeight(), title, BlueIndex);
  Target->SetTextJustify(0, 0);
}

std::vector<int> Columns(const std::vector<double>& worldX) {
  std::vector<int> pixels;
  for (double x : worldX) pixels.push_back(Target->WorldX(x));
  return pixels;
}

const std::vector<double> EvenTicks = {-8, -6, -4, -2, 0, 2, 4, 6, 8};

TEST_F(AxisCanvas, XAxisTicksAndEverySecondLabel) {
  for (int width : {800, 801}) {
    const int tick = width <= 800 ? 5 : 10;
    Use(width, 400);
    LeftPanel();
    Target->SetTextJustify(1, 0);
    Target->DrawXAxis("l in Grad ", BlackIndex, BlueIndex, 0, 0, -10, 10, 2, 1);
    EXPECT_EQ(Target->TextJustifyH(), 1);  // the caller's alignment is back
    EXPECT_EQ(Target->TextJustifyV(), 0);
    UseReference();
    ExpectedXAxis(100, 500, tick, Columns(EvenTicks),
                  {{140, "-8"}, {220, "-4"}, {380, "4"}, {460, "8"}}, 500, "l in Grad ");
    EXPECT_EQ(Differences(), 0) << "width " << width;
    // The ticks themselves: none on the ends of the axis, the length as the screen says.
    EXPECT_EQ(canvas->Pixel(140, 250 + tick - 1), Target->ColourTable()[BlackIndex]);
    EXPECT_EQ(canvas->Pixel(140, 250 + tick), Target->ColourTable()[WhiteIndex]);
    EXPECT_EQ(canvas->Pixel(100, 251), Target->ColourTable()[WhiteIndex]);
    EXPECT_EQ(canvas->Pixel(499, 251), Target->ColourTable()[WhiteIndex]);
  }
}

TEST_F(AxisCanvas, XAxisWithHalfSteps) {
  Use(800, 400);
  Target->SetViewport(100, 500, 50, 450);
  Target->SetWorld(-2, 2, -2, 2);  // 100 pixels per unit
  Target->DrawXAxis("l", BlackIndex, BlueIndex, 0, 0, -2, 2, 0.5, 1);
  UseReference();
  ExpectedXAxis(100, 500, 5, {150, 200, 250, 300, 350, 400, 450}, {{200, "-1"}, {400, "1"}}, 500,
                "l");
  EXPECT_EQ(Differences(), 0);
}

TEST_F(AxisCanvas, FormatZeroDrawsNoLabelsButTheTitle) {
  Use(800, 400);
  LeftPanel();
  Target->DrawXAxis("Titel", BlackIndex, BlueIndex, 0, 0, -10, 10, 2, 0);
  UseReference();
  ExpectedXAxis(100, 500, 5, Columns(EvenTicks), {}, 500, "Titel");
  EXPECT_EQ(Differences(), 0);
}

TEST_F(AxisCanvas, AxisFromAboveToBelowWalksDownwards) {
  Use(800, 400);
  LeftPanel();
  Target->DrawXAxis("l", BlackIndex, BlueIndex, 0, 0, 10, -10, 2, 1);
  UseReference();
  // The same ticks and labels; the line starts at 10 and the title stands at the end -10.
  ExpectedXAxis(500, 100, 5, Columns(EvenTicks), {{140, "-8"}, {220, "-4"}, {380, "4"}, {460, "8"}},
                100, "l");
  EXPECT_EQ(Differences(), 0);
}

TEST_F(AxisCanvas, OriginOutsideTheAxisStartsTheWalkThere) {
  Use(800, 400);
  LeftPanel();
  // Downwards from 3 to -10 with the origin at 13, which lies before from + step: the walk
  // starts at the origin itself, outside the axis, and labels every second tick from there.
  Target->DrawXAxis("", BlackIndex, BlueIndex, 13, 0, 3, -10, 2, 1);
  UseReference();
  ExpectedXAxis(Target->WorldX(3), 100, 5, Columns({13, 11, 9, 7, 5, 3, 1, -1, -3, -5, -7, -9}),
                {{Target->WorldX(9), "9"},
                 {Target->WorldX(5), "5"},
                 {Target->WorldX(1), "1"},
                 {Target->WorldX(-3), "-3"},
                 {Target->WorldX(-7), "-7"}},
                100, "");
  EXPECT_EQ(Differences(), 0);
}

TEST_F(AxisCanvas, StepsThatCannotWalkDrawOnlyLineAndTitle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double step : {0.0, -2.0, nan, std::numeric_limits<double>::infinity(), 1.0e-300}) {
    Use(800, 400);
    LeftPanel();
    Target->DrawXAxis("l", BlackIndex, BlueIndex, 0, 0, -10, 10, step, 1);
    UseReference();
    if (step == 1.0e-300) {
      // The walk ends; only check that the line and the title are there.
      EXPECT_EQ(canvas->Pixel(499, 250), Target->ColourTable()[BlackIndex]);
      continue;
    }
    ExpectedXAxis(100, 500, 5, {}, {}, 500, "l");
    EXPECT_EQ(Differences(), 0) << step;
  }
}

TEST_F(AxisCanvas, FarAwayAxesEnd) {
  Use(800, 400);
  LeftPanel();
  // An origin very far from the axis and an axis far longer than the window: both walks end,
  // and the visible part of the axis still has its ticks.
  Target->DrawXAxis("l", BlackIndex, BlueIndex, 1.0e9, 0, -1.0e9, 1.0e9, 2, 0);
  EXPECT_EQ(canvas->Pixel(Target->WorldX(2), 252), Target->ColourTable()[BlackIndex]);
  EXPECT_EQ(canvas->Pixel(Target->WorldX(1), 252), Target->ColourTable()[WhiteIndex]);
  Target->DrawYAxis("b", BlackIndex, BlueIndex, 0, -1.0e300, -1.0e300, 1.0e300, 1, 1);
  Target->DrawXAxis("l", BlackIndex, BlueIndex, 0, 1.0e12, -10, 10, 2, 2.2);  // axis far below
}

TEST_F(AxisCanvas, YAxisTicksLabelsAndTitle) {
  Use(800, 500);
  LeftPanel();
  Target->DrawYAxis("b in Grad ", BlackIndex, BlueIndex, 0, 0, -10, 10, 2, 1);
  EXPECT_EQ(Target->TextJustifyH(), 0);
  EXPECT_EQ(Target->TextJustifyV(), 0);
  UseReference();
  const int xA = 300;
  Target->DrawLine(xA, 450, xA, 50, BlackIndex);
  for (double t : EvenTicks)
    Target->DrawLine(xA - 5, Target->WorldY(t), xA, Target->WorldY(t), BlackIndex);
  Target->SetTextJustify(2, 1);
  for (auto [y, text] :
       std::vector<std::pair<int, std::string>>{{90, "8"}, {170, "4"}, {330, "-4"}, {410, "-8"}})
    Target->WriteText(xA - 10, y, text, BlueIndex);
  Target->SetTextJustify(2, 2);
  Target->WriteText(xA - 5 - 3 * Target->CharWidth(), 50, "b in Grad ",
                    BlueIndex);  // format 1: w + d + 2 = 3
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(canvas->Pixel(xA - 5, 90), Target->ColourTable()[BlackIndex]);
  EXPECT_EQ(canvas->Pixel(xA - 6, 90), Target->ColourTable()[WhiteIndex]);
}

TEST_F(AxisCanvas, YAxisTitleMakesRoomForTheWidestLabel) {
  Use(800, 500);
  LeftPanel();
  Target->DrawYAxis("b", BlackIndex, BlueIndex, 0, 0, -10, 10, 20,
                    4.2);  // only the origin's tick: step 20
  UseReference();
  Target->DrawLine(300, 450, 300, 50, BlackIndex);
  Target->DrawLine(295, 250, 300, 250, BlackIndex);  // the origin's tick, which has no label
  Target->SetTextJustify(2, 2);
  Target->WriteText(300 - 5 - 8 * Target->CharWidth(), 50, "b", BlueIndex);
  EXPECT_EQ(Differences(), 0);
}

TEST_F(AxisCanvas, YAxisTitleDecimalsRoundHalvesToEven) {
  Use(800, 500);
  LeftPanel();
  // Format 1.25: the decimals 2.5 give 2, so the title stands 1 + 2 + 2 characters left.
  Target->DrawYAxis("b", BlackIndex, BlueIndex, 0, 0, -10, 10, 20, 1.25);
  UseReference();
  Target->DrawLine(300, 450, 300, 50, BlackIndex);
  Target->DrawLine(295, 250, 300, 250, BlackIndex);
  Target->SetTextJustify(2, 2);
  Target->WriteText(300 - 5 - 5 * Target->CharWidth(), 50, "b", BlueIndex);
  EXPECT_EQ(Differences(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
