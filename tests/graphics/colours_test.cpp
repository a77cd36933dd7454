#include "graphics/colours.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "graphics/testing.h"
#include "graphics/text.h"
#include "graphics/world.h"

namespace {

using namespace graphics;

constexpr DeviceColour White = 0xFFFFFF;

DeviceColour Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// A small screen of its own for each test, with the kernel state of a fresh start.
class Colours : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics::testing::Reset();
    SetDrawCanvas(&canvas);
    SetScreenSize(canvas.Width(), canvas.Height());
    InitColourTable();
  }
  void TearDown() override { graphics::testing::Reset(); }

  std::set<std::pair<int, int>> PixelsOf(DeviceColour colour) const {
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        if (canvas.Pixel(x, y) == colour) found.insert({x, y});
    return found;
  }

  platform::Canvas canvas{40, 32};
};

TEST_F(Colours, NamedColoursOfTheWindowsTable) {
  EXPECT_EQ(ColourTable()[BlackIndex], Rgb(0, 0, 0));
  EXPECT_EQ(ColourTable()[BlueIndex], Rgb(0, 0, 255));
  EXPECT_EQ(ColourTable()[CyanIndex], Rgb(0, 0, 128));
  EXPECT_EQ(ColourTable()[RedIndex], Rgb(255, 0, 0));
  EXPECT_EQ(ColourTable()[LightBlueIndex], Rgb(0, 255, 255));
  EXPECT_EQ(ColourTable()[LightCyanIndex], Rgb(128, 128, 0));
  EXPECT_EQ(ColourTable()[LightRedIndex], Rgb(0, 128, 128));
  EXPECT_EQ(ColourTable()[WhiteIndex], White);
  EXPECT_EQ(ColourTable()[16], 0u) << "only the sixteen named entries";
  EXPECT_EQ(RedIndex, 4);
  EXPECT_EQ(WhiteIndex, 15);
}

TEST_F(Colours, FillIntensityScalesEachComponent) {
  struct Case {
    int intensity;
    std::uint32_t k;
  };
  // White shows k itself; the k values of 1.15 times the intensity, halves to even, at most 255.
  for (const Case c : {Case{222, 255}, Case{221, 254}, Case{255, 255}, Case{100, 115}, Case{10, 12},
                       Case{30, 34}, Case{150, 172}, Case{0, 0}}) {
    SetFillStyle(c.intensity, WhiteIndex, WhiteIndex);
    EXPECT_EQ(graphics::testing::FillColour(), Rgb(c.k, c.k, c.k)) << c.intensity;
    EXPECT_EQ(canvas.BrushColour(), graphics::testing::FillColour());
  }
  InitPalette();
  SetFillStyle(100, 31, 31);  // 252 grey
  EXPECT_EQ(graphics::testing::FillColour(), Rgb(114, 114, 114));
  SetFillStyle(100, 1, 1);  // blue 160
  EXPECT_EQ(graphics::testing::FillColour(), Rgb(0, 0, 72));
  SetFillStyle(100, WhiteIndex, BlackIndex);
  EXPECT_EQ(graphics::testing::FillColour(), Rgb(115, 115, 115));
  EXPECT_TRUE(graphics::testing::FillBorderDrawn());
  EXPECT_EQ(graphics::testing::FillBorder(), BlackIndex);
}

TEST_F(Colours, FillBoxWithoutBorder) {
  SetFillStyle(255, RedIndex, RedIndex);
  EXPECT_FALSE(graphics::testing::FillBorderDrawn());
  canvas.SetBrushColour(Rgb(1, 2, 3));
  SetFillStyle(255, RedIndex, RedIndex);
  FillBox(10, 20, 5, 3);
  std::set<std::pair<int, int>> fill;
  for (int y = 20; y <= 22; ++y)
    for (int x = 10; x <= 14; ++x) fill.insert({x, y});
  EXPECT_EQ(PixelsOf(ColourTable()[RedIndex]), fill);
  EXPECT_EQ(PixelsOf(White).size(), 40u * 32u - fill.size());
}

TEST_F(Colours, FillBoxBorderLiesOnTheFarColumnAndRow) {
  SetFillStyle(255, RedIndex, BlueIndex);
  canvas.SetBrushColour(Rgb(9, 9, 9));
  FillBox(10, 20, 5, 3);
  EXPECT_EQ(canvas.BrushColour(), Rgb(9, 9, 9)) << "brush restored";
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool border = ((x == 10 || x == 15) && y >= 20 && y <= 23) ||
                          ((y == 20 || y == 23) && x >= 10 && x <= 15);
      const bool fill = x >= 10 && x <= 14 && y >= 20 && y <= 22;
      const DeviceColour expected = border ? ColourTable()[BlueIndex]
                                    : fill ? ColourTable()[RedIndex]
                                           : White;
      ASSERT_EQ(canvas.Pixel(x, y), expected) << x << "," << y;
    }
}

TEST_F(Colours, PaletteRepeatsAndReadsBack) {
  SetTextBackground(-1);
  InitPalette();
  for (int k = 0; k < 15; ++k) EXPECT_EQ(ColourTable()[16 + k], ColourTable()[k]) << k;
  for (int k = 16; k < 256; k += 16) EXPECT_EQ(ColourTable()[k + 15], Rgb(252, 252, 252)) << k;
  EXPECT_EQ(ColourTable()[1], Rgb(0, 0, 160));
  EXPECT_EQ(ColourTable()[4], Rgb(160, 28, 28));
  EXPECT_EQ(ColourTable()[15], White);
  EXPECT_EQ(PaletteRGB()[1], (std::array<std::uint8_t, 4>{160, 0, 0, 0}));
  EXPECT_EQ(PaletteRGB()[12], (std::array<std::uint8_t, 4>{40, 40, 252, 0}));
  EXPECT_EQ(PaletteRGB()[15], (std::array<std::uint8_t, 4>{255, 255, 255, 0}));
  EXPECT_EQ(PaletteRGB()[31], (std::array<std::uint8_t, 4>{252, 252, 252, 0}));
  EXPECT_EQ(canvas.Pixel(0, 0), White) << "the last entry set was pure white";
  EXPECT_EQ(TextBackground(), WhiteIndex);

  SetPaletteEntry(40, 4, 1, 2, 3);
  EXPECT_EQ(canvas.Pixel(0, 0), Rgb(4, 8, 12));
  EXPECT_EQ(ColourTable()[40], Rgb(4, 8, 12));
  SetPaletteEntry(41, 100, 3, 0, 0);  // 300 keeps its low byte
  EXPECT_EQ(PaletteRGB()[41][2], 300 % 256);
}

TEST_F(Colours, PixelColourIndexFindsTheFirstEntry) {
  InitPalette();
  canvas.SetPixel(1, 1, White);
  canvas.SetPixel(2, 1, Rgb(252, 252, 252));
  canvas.SetPixel(3, 1, Rgb(1, 2, 3));
  canvas.SetPixel(4, 1, Rgb(0, 0, 160));
  EXPECT_EQ(PixelColourIndex(1, 1), 15);
  EXPECT_EQ(PixelColourIndex(2, 1), 31);
  EXPECT_EQ(PixelColourIndex(3, 1), 255);
  EXPECT_EQ(PixelColourIndex(4, 1), 1);
  EXPECT_EQ(PixelColourIndex(-1, 0), 255);
}

TEST_F(Colours, ClearScreenKeepsTheBrushAndLinesKeepTheirColour) {
  SetFillStyle(100, WhiteIndex, WhiteIndex);
  DrawLine(0, 5, 40, 5, RedIndex);
  EXPECT_EQ(canvas.PenColour(), ColourTable()[RedIndex]);
  EXPECT_EQ(PixelsOf(ColourTable()[RedIndex]).size(), 40u);
  ClearScreen();
  EXPECT_EQ(PixelsOf(White).size(), 40u * 32u);
  EXPECT_EQ(canvas.BrushColour(), Rgb(115, 115, 115));
  EXPECT_EQ(MaxX(), 39);
  EXPECT_EQ(MaxY(), 31);
  SetLineWidth(3);
  EXPECT_EQ(canvas.PenWidth(), 3);
}

// Whatever earlier drawing left, the reset gives the kernel of a program just started.
TEST_F(Colours, ResetGivesTheKernelStart) {
  InitPalette();
  SetFillStyle(100, RedIndex, BlueIndex);
  SetTextBackground(-1);
  SetTextJustify(2, 1);
  MoveTextCursor(7, 9);
  SetTextFont("Courier", 10, 0);
  SetViewport(0, 100, 0, 100);
  SetWorld(0, 10, 0, 10);
  MoveTo(3, 4);
  graphics::testing::Reset();
  EXPECT_EQ(DrawCanvas(), nullptr);
  EXPECT_EQ(ScreenWidth(), 0);
  EXPECT_EQ(ScreenHeight(), 0);
  EXPECT_EQ(ProgramTitle(), "graphics_kernel_test");
  for (std::size_t i = 0; i < 256; ++i) {
    ASSERT_EQ(ColourTable()[i], 0u) << i;
    ASSERT_EQ(PaletteRGB()[i], (std::array<std::uint8_t, 4>{0, 0, 0, 0})) << i;
  }
  EXPECT_EQ(graphics::testing::FillColour(), White);
  EXPECT_EQ(graphics::testing::FillBorder(), WhiteIndex);
  EXPECT_TRUE(graphics::testing::FillBorderDrawn());
  EXPECT_EQ(TextBackground(), WhiteIndex);
  EXPECT_EQ(TextJustifyH(), 0);
  EXPECT_EQ(TextJustifyV(), 0);
  EXPECT_EQ(graphics::testing::CursorX(), 0);
  EXPECT_EQ(graphics::testing::CursorY(), 0);
  EXPECT_EQ(CharWidth(), 0);
  EXPECT_EQ(CharHeight(), 0);
  EXPECT_EQ(graphics::testing::CurrentPointX(), 0);
  EXPECT_EQ(graphics::testing::CurrentPointY(), 0);
  // Viewport, world window and scales are 0 again: every world coordinate maps to pixel 0.
  EXPECT_EQ(WorldX(5), 0);
  EXPECT_EQ(WorldY(5), 0);
}

TEST(Title, FileNameWithoutDirectoryAndExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/x/A.B/PROG.EXE", "PROG"},
      {"/usr/local/bin/libration", "libration"},
      {"/home/u/build.dir/libration", "libration"},
      {"/opt/Prog.v2.exe", "Prog.v2"},
      {"libration", "libration"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(TitleFromPath(path), title) << path;
}

}  // namespace
