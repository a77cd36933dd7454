#include "graphics/colours.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/world.h"

namespace {

using namespace graphics;

constexpr DeviceColour White = 0xFFFFFF;

DeviceColour Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// A small screen of its own for each test, as the program starts it.
class Colours : public ::testing::Test {
 protected:
  void SetUp() override { screen.InitColourTable(); }

  std::set<std::pair<int, int>> PixelsOf(DeviceColour colour) const {
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        if (canvas.Pixel(x, y) == colour) found.insert({x, y});
    return found;
  }

  Screen screen{40, 32};
  platform::Canvas& canvas = screen.Canvas();
};

TEST_F(Colours, NamedColoursOfTheWindowsTable) {
  EXPECT_EQ(screen.ColourTable()[BlackIndex], Rgb(0, 0, 0));
  EXPECT_EQ(screen.ColourTable()[BlueIndex], Rgb(0, 0, 255));
  EXPECT_EQ(screen.ColourTable()[CyanIndex], Rgb(0, 0, 128));
  EXPECT_EQ(screen.ColourTable()[RedIndex], Rgb(255, 0, 0));
  EXPECT_EQ(screen.ColourTable()[LightBlueIndex], Rgb(0, 255, 255));
  EXPECT_EQ(screen.ColourTable()[LightCyanIndex], Rgb(128, 128, 0));
  EXPECT_EQ(screen.ColourTable()[LightRedIndex], Rgb(0, 128, 128));
  EXPECT_EQ(screen.ColourTable()[WhiteIndex], White);
  EXPECT_EQ(screen.ColourTable()[16], 0u) << "only the sixteen named entries";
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
    screen.SetFillStyle(c.intensity, WhiteIndex, WhiteIndex);
    EXPECT_EQ(screen.FillColour(), Rgb(c.k, c.k, c.k)) << c.intensity;
    EXPECT_EQ(canvas.BrushColour(), screen.FillColour());
  }
  screen.InitPalette();
  screen.SetFillStyle(100, 31, 31);  // 252 grey
  EXPECT_EQ(screen.FillColour(), Rgb(114, 114, 114));
  screen.SetFillStyle(100, 1, 1);  // blue 160
  EXPECT_EQ(screen.FillColour(), Rgb(0, 0, 72));
  screen.SetFillStyle(100, WhiteIndex, BlackIndex);
  EXPECT_EQ(screen.FillColour(), Rgb(115, 115, 115));
  EXPECT_TRUE(screen.FillBorderDrawn());
  EXPECT_EQ(screen.FillBorder(), BlackIndex);
}

TEST_F(Colours, FillBoxWithoutBorder) {
  screen.SetFillStyle(255, RedIndex, RedIndex);
  EXPECT_FALSE(screen.FillBorderDrawn());
  canvas.SetBrushColour(Rgb(1, 2, 3));
  screen.SetFillStyle(255, RedIndex, RedIndex);
  screen.FillBox(10, 20, 5, 3);
  std::set<std::pair<int, int>> fill;
  for (int y = 20; y <= 22; ++y)
    for (int x = 10; x <= 14; ++x) fill.insert({x, y});
  EXPECT_EQ(PixelsOf(screen.ColourTable()[RedIndex]), fill);
  EXPECT_EQ(PixelsOf(White).size(), 40u * 32u - fill.size());
}

TEST_F(Colours, FillBoxBorderLiesOnTheFarColumnAndRow) {
  screen.SetFillStyle(255, RedIndex, BlueIndex);
  canvas.SetBrushColour(Rgb(9, 9, 9));
  screen.FillBox(10, 20, 5, 3);
  EXPECT_EQ(canvas.BrushColour(), Rgb(9, 9, 9)) << "brush restored";
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool border = ((x == 10 || x == 15) && y >= 20 && y <= 23) ||
                          ((y == 20 || y == 23) && x >= 10 && x <= 15);
      const bool fill = x >= 10 && x <= 14 && y >= 20 && y <= 22;
      const DeviceColour expected = border ? screen.ColourTable()[BlueIndex]
                                    : fill ? screen.ColourTable()[RedIndex]
                                           : White;
      ASSERT_EQ(canvas.Pixel(x, y), expected) << x << "," << y;
    }
}

TEST_F(Colours, PaletteRepeatsAndReadsBack) {
  screen.SetTextBackground(-1);
  screen.InitPalette();
  for (int k = 0; k < 15; ++k)
    EXPECT_EQ(screen.ColourTable()[16 + k], screen.ColourTable()[k]) << k;
  for (int k = 16; k < 256; k += 16)
    EXPECT_EQ(screen.ColourTable()[k + 15], Rgb(252, 252, 252)) << k;
  EXPECT_EQ(screen.ColourTable()[1], Rgb(0, 0, 160));
  EXPECT_EQ(screen.ColourTable()[4], Rgb(160, 28, 28));
  EXPECT_EQ(screen.ColourTable()[15], White);
  EXPECT_EQ(screen.PaletteRGB()[1], (std::array<std::uint8_t, 4>{160, 0, 0, 0}));
  EXPECT_EQ(screen.PaletteRGB()[12], (std::array<std::uint8_t, 4>{40, 40, 252, 0}));
  EXPECT_EQ(screen.PaletteRGB()[15], (std::array<std::uint8_t, 4>{255, 255, 255, 0}));
  EXPECT_EQ(screen.PaletteRGB()[31], (std::array<std::uint8_t, 4>{252, 252, 252, 0}));
  EXPECT_EQ(canvas.Pixel(0, 0), White) << "the last entry set was pure white";
  EXPECT_EQ(screen.TextBackground(), WhiteIndex);

  screen.SetPaletteEntry(40, 4, 1, 2, 3);
  EXPECT_EQ(canvas.Pixel(0, 0), Rgb(4, 8, 12));
  EXPECT_EQ(screen.ColourTable()[40], Rgb(4, 8, 12));
  screen.SetPaletteEntry(41, 100, 3, 0, 0);  // 300 keeps its low byte
  EXPECT_EQ(screen.PaletteRGB()[41][2], 300 % 256);
}

TEST_F(Colours, PixelColourIndexFindsTheFirstEntry) {
  screen.InitPalette();
  canvas.SetPixel(1, 1, White);
  canvas.SetPixel(2, 1, Rgb(252, 252, 252));
  canvas.SetPixel(3, 1, Rgb(1, 2, 3));
  canvas.SetPixel(4, 1, Rgb(0, 0, 160));
  EXPECT_EQ(screen.PixelColourIndex(1, 1), 15);
  EXPECT_EQ(screen.PixelColourIndex(2, 1), 31);
  EXPECT_EQ(screen.PixelColourIndex(3, 1), 255);
  EXPECT_EQ(screen.PixelColourIndex(4, 1), 1);
  EXPECT_EQ(screen.PixelColourIndex(-1, 0), 255);
}

TEST_F(Colours, ClearScreenKeepsTheBrushAndLinesKeepTheirColour) {
  screen.SetFillStyle(100, WhiteIndex, WhiteIndex);
  screen.DrawLine(0, 5, 40, 5, RedIndex);
  EXPECT_EQ(canvas.PenColour(), screen.ColourTable()[RedIndex]);
  EXPECT_EQ(PixelsOf(screen.ColourTable()[RedIndex]).size(), 40u);
  screen.ClearScreen();
  EXPECT_EQ(PixelsOf(White).size(), 40u * 32u);
  EXPECT_EQ(canvas.BrushColour(), Rgb(115, 115, 115));
  EXPECT_EQ(screen.MaxX(), 39);
  EXPECT_EQ(screen.MaxY(), 31);
  screen.SetLineWidth(3);
  EXPECT_EQ(canvas.PenWidth(), 3);
}

// Whatever another screen has been through, a new one starts as the kernel of a program just
// started, and the old one keeps its own state.
TEST_F(Colours, NewScreenStartsAsTheProgramDoes) {
  screen.InitPalette();
  screen.SetFillStyle(100, RedIndex, BlueIndex);
  screen.SetTextBackground(-1);
  screen.SetTextJustify(2, 1);
  screen.MoveTextCursor(7, 9);
  screen.SetTextFont("Courier", 10, 0);
  screen.SetViewport(0, 100, 0, 100);
  screen.SetWorld(0, 10, 0, 10);
  screen.MoveTo(3, 4);
  const Screen fresh(64, 48);
  EXPECT_EQ(fresh.ScreenWidth(), 64);
  EXPECT_EQ(fresh.ScreenHeight(), 48);
  EXPECT_EQ(fresh.MaxX(), 63);
  EXPECT_EQ(ProgramTitle(), "graphics_kernel_test");
  for (std::size_t i = 0; i < 256; ++i) {
    ASSERT_EQ(fresh.ColourTable()[i], 0u) << i;
    ASSERT_EQ(fresh.PaletteRGB()[i], (std::array<std::uint8_t, 4>{0, 0, 0, 0})) << i;
  }
  EXPECT_EQ(fresh.FillColour(), White);
  EXPECT_EQ(fresh.FillBorder(), WhiteIndex);
  EXPECT_TRUE(fresh.FillBorderDrawn());
  EXPECT_EQ(fresh.TextBackground(), WhiteIndex);
  EXPECT_EQ(fresh.TextJustifyH(), 0);
  EXPECT_EQ(fresh.TextJustifyV(), 0);
  EXPECT_EQ(fresh.CursorX(), 0);
  EXPECT_EQ(fresh.CursorY(), 0);
  EXPECT_EQ(fresh.CharWidth(), 0);
  EXPECT_EQ(fresh.CharHeight(), 0);
  EXPECT_EQ(fresh.CurrentPointX(), 0);
  EXPECT_EQ(fresh.CurrentPointY(), 0);
  // Viewport, world window and scales are 0: every world coordinate maps to pixel 0.
  EXPECT_EQ(fresh.WorldX(5), 0);
  EXPECT_EQ(fresh.WorldY(5), 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(fresh.Canvas().Pixel(x, y), White) << x << "," << y;
  // The first screen still has what it was given.
  EXPECT_EQ(screen.ColourTable()[1], Rgb(0, 0, 160));
  EXPECT_EQ(screen.TextBackground(), -1);
  EXPECT_EQ(screen.TextJustifyH(), 2);
  EXPECT_EQ(screen.CursorX(), 7);
  EXPECT_EQ(screen.CurrentPointX(), 3);
  EXPECT_EQ(screen.WorldX(5), 50);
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
