/*
 * Writes text through a 320 by 200 screen and checks the pixels, cursor and font state that
 * result. The fixture gives each test a fresh screen; Drawn() reduces the picture to the bounding
 * box of what is not white, and ColoursIn() lists the colours inside such a box. Expected
 * positions come from the canvas's own text measures, so they don't depend on the exact size of
 * the platform's font. A test that needs the whole text cell, not just its glyphs, must set a
 * non-white text background before writing.
 */
#include "graphics/text.h"

#include <gtest/gtest.h>

#include <set>

#include "graphics/colours.h"
#include "graphics/screen.h"

namespace {

using namespace graphics;

constexpr DeviceColour White = 0xFFFFFF;

// Starts inside out, so that the first pixel found replaces all four edges through min and max. A
// box that met no pixel stays equal to Box{}, which is how a test recognises an empty picture.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool operator==(const Box&) const = default;
};

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.InitColourTable();
    screen.InitPalette();
    screen.SetTextFont("Courier", 10, 0);
  }

  // The bounding box of everything that is not white.
  Box Drawn() const {
    Box box;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        if (canvas.Pixel(x, y) != White) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x);
          box.bottom = std::max(box.bottom, y);
        }
    return box;
  }

  // Takes the inclusive edges as Drawn() returns them. For an empty box bottom lies below top, so
  // the loops don't run and the set is empty.
  std::set<DeviceColour> ColoursIn(const Box& box) const {
    std::set<DeviceColour> colours;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) colours.insert(canvas.Pixel(x, y));
    return colours;
  }

  Screen screen{320, 200};
  // Refers into screen and so must be declared after it: members are initialised in the order of
  // declaration.
  platform::Canvas& canvas = screen.Canvas();
};

TEST_F(Text, AlignmentPlacesTheCellAroundThePoint) {
  const std::string text = "Libration 7";
  const int w = canvas.TextWidth(text);
  const int h = canvas.TextHeight(text);
  ASSERT_GT(w, 20);
  ASSERT_GT(h, 5);
  screen.SetTextBackground(LightGreyIndex);  // makes the whole cell visible
  for (std::uint8_t jh = 0; jh <= 2; ++jh)
    for (std::uint8_t jv = 0; jv <= 2; ++jv) {
      // Without clearing, Drawn() would return the union of this cell and those of the earlier
      // alignments.
      screen.ClearScreen();
      screen.SetTextJustify(jh, jv);
      screen.WriteText(100, 50, text, BlueIndex);
      // Horizontally 0 starts the cell at the point, 1 centres it and 2 ends it just before the
      // point. Vertically 0 puts the cell above the point, 1 centres it and 2 hangs it below. With
      // w = 88 the three left edges are 100, 56 and 12.
      const int px = jh == 0 ? 100 : jh == 1 ? 100 - w / 2 : 100 - w;
      const int py = jv == 0 ? 50 - h : jv == 1 ? 50 - h / 2 : 50;
      EXPECT_EQ(Drawn(), (Box{px, py, px + w - 1, py + h - 1})) << int(jh) << "," << int(jv);
    }
}

// Centring halves the size with truncation: a cell of odd width and height sits one pixel
// further right and down than rounding would put it.
TEST_F(Text, CentringTruncatesOddSizes) {
  std::string text;
  int w = 0, h = 0;
  // Looks for a cell with both sizes odd; w and h start at 0, so the first size is always tried.
  // Four letters of equal width always give an even width, so letters are added: a fifth makes the
  // width odd if one letter is odd. If none helps, the next font size is tried.
  for (int size = 6; size <= 40 && !(w % 2 == 1 && h % 2 == 1); ++size) {
    screen.SetTextFont("Courier", size, 0);
    text = "Mond";
    for (int n = 1; n <= 6 && canvas.TextWidth(text) % 2 == 0; ++n) text += "x";
    w = canvas.TextWidth(text);
    h = canvas.TextHeight(text);
  }
  ASSERT_TRUE(w % 2 == 1 && h % 2 == 1) << "no font size gives an odd cell";
  screen.SetTextBackground(LightGreyIndex);
  screen.SetTextJustify(1, 1);
  screen.WriteText(100, 50, text, BlueIndex);
  // For w = 35 the half is 17 and the left edge 83; rounding 17.5 up to 18 would give 82.
  const int left = 100 - (w - 1) / 2, top = 50 - (h - 1) / 2;
  EXPECT_EQ(Drawn(), (Box{left, top, left + w - 1, top + h - 1})) << w << "x" << h;
}

TEST_F(Text, OpaqueCellHoldsOnlyTextAndBackgroundColours) {
  screen.SetTextBackground(YellowIndex);
  screen.WriteText(10, 40, "Nordpol rel. zum Ekliptikpol", RedIndex);
  // Yellow is not white, so the box takes in the background as well as the glyphs. Smoothed glyph
  // edges would add a third colour to the set.
  const Box cell = Drawn();
  EXPECT_EQ(ColoursIn(cell), (std::set<DeviceColour>{screen.ColourTable()[YellowIndex],
                                                     screen.ColourTable()[RedIndex]}));
}

TEST_F(Text, TransparentTextKeepsTheGroundAroundTheGlyphs) {
  canvas.SetBrushColour(screen.ColourTable()[LightGreenIndex]);
  canvas.FillRect(0, 0, 320, 200);
  // A background of -1 means that no cell is filled.
  screen.SetTextBackground(-1);
  // If WriteText filled the cell with the current brush, this colour would turn up among the
  // collected ones. It also shows below that the brush comes back unchanged.
  canvas.SetBrushColour(0x123456);
  screen.WriteText(10, 40, "Mond", BlackIndex);
  std::set<DeviceColour> all;
  int black = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      all.insert(canvas.Pixel(x, y));
      black += canvas.Pixel(x, y) == screen.ColourTable()[BlackIndex];
    }
  EXPECT_EQ(all, (std::set<DeviceColour>{screen.ColourTable()[LightGreenIndex],
                                         screen.ColourTable()[BlackIndex]}));
  EXPECT_GT(black, 10);
  EXPECT_EQ(canvas.BrushColour(), 0x123456u) << "brush restored";
  EXPECT_EQ(canvas.GetBrushStyle(), platform::BrushStyle::Solid);
}

// The opaque background needs a brush of its own colour, yet the caller's brush must be back
// afterwards, while the font colour is left at that of the last text.
TEST_F(Text, FontColourStaysAfterWriteTextBrushDoesNot) {
  canvas.SetBrushColour(0x010203);
  screen.SetTextBackground(WhiteIndex);
  screen.WriteText(5, 30, "x", MagentaIndex);
  EXPECT_EQ(canvas.FontColour(), screen.ColourTable()[MagentaIndex]);
  EXPECT_EQ(canvas.BrushColour(), 0x010203u);
}

TEST_F(Text, OnlyOneMeansBold) {
  screen.SetTextFont("Courier", 10, 2);
  EXPECT_FALSE(canvas.FontBold());
  screen.SetTextFont("Courier", 10, 1);
  EXPECT_TRUE(canvas.FontBold());
  EXPECT_EQ(screen.CharWidth(), canvas.TextWidth("T"));
  EXPECT_EQ(screen.CharHeight(), canvas.TextHeight("T"));
  const int small = screen.CharHeight();
  // A cursor away from the origin, so that a font change which reset it would be noticed.
  screen.MoveTextCursor(7, 9);
  screen.SetTextFont("Courier", 20, 0);
  EXPECT_GT(screen.CharHeight(), small);
  EXPECT_EQ(screen.CursorX(), 7) << "the cursor stays";
  EXPECT_EQ(screen.CursorY(), 9);
}

// As the drawing window's creation does it: the cell of the canvas's font of the moment, with
// font and cursor left alone.
TEST_F(Text, MeasureCharSizeTakesTheCanvasFont) {
  screen.MoveTextCursor(7, 9);
  // Sets the font on the canvas directly, past the screen, whose stored character size therefore
  // still belongs to the old font until MeasureCharSize() is called.
  canvas.SetFont("Courier", 24, true);
  const int bigWidth = canvas.TextWidth("T"), bigHeight = canvas.TextHeight("T");
  ASSERT_NE(screen.CharHeight(), bigHeight) << "SetTextFont measured the 10 point font";
  screen.MeasureCharSize();
  EXPECT_EQ(screen.CharWidth(), bigWidth);
  EXPECT_EQ(screen.CharHeight(), bigHeight);
  EXPECT_EQ(canvas.FontSize(), 24);
  EXPECT_TRUE(canvas.FontBold());
  EXPECT_EQ(screen.CursorX(), 7);
  EXPECT_EQ(screen.CursorY(), 9);
}

TEST_F(Text, WriteAtCursorWrapsOnlyPastMaxX) {
  const std::string text = "abc";
  const int w = canvas.TextWidth(text);
  screen.MoveTextCursor(screen.MaxX() - w, 40);
  screen.WriteAtCursor(text);
  EXPECT_EQ(screen.CursorX(), screen.MaxX());
  EXPECT_EQ(screen.CursorY(), 40) << "exactly at MaxX: no wrap";

  // One pixel further right the text would end at MaxX + 1. The wrap comes before the writing: the
  // whole text starts at column CharWidth one line down, and the cursor ends w further on.
  screen.MoveTextCursor(screen.MaxX() - w + 1, 40);
  screen.WriteAtCursor(text);
  EXPECT_EQ(screen.CursorX(), screen.CharWidth() + w);
  EXPECT_EQ(screen.CursorY(), 40 + screen.CharHeight());
}

// WriteAtCursor hangs the cell below the cursor, from row 60 on, while WriteLineAtCursor stands it
// above, ending on row 59. The same cursor row therefore gives two neighbouring lines.
TEST_F(Text, CursorLinesStandOnDifferentRows) {
  screen.SetTextBackground(LightGreyIndex);
  screen.MoveTextCursor(20, 60);
  screen.WriteAtCursor("T");
  EXPECT_EQ(Drawn(), (Box{20, 60, 20 + screen.CharWidth() - 1, 60 + screen.CharHeight() - 1}));
  screen.ClearScreen();
  screen.MoveTextCursor(20, 60);
  screen.WriteLineAtCursor("T");
  EXPECT_EQ(Drawn(), (Box{20, 60 - screen.CharHeight(), 20 + screen.CharWidth() - 1, 59}));
  EXPECT_EQ(screen.CursorX(), screen.CharWidth());
  EXPECT_EQ(screen.CursorY(), 60 + screen.CharHeight());
}

TEST_F(Text, WriteLineAtCursorStopsAtTheScreenHeight) {
  // From the last row the cursor may still advance once, which takes it past the screen. After
  // that, further lines leave its row alone.
  screen.MoveTextCursor(30, screen.ScreenHeight() - 1);
  screen.WriteLineAtCursor("");
  EXPECT_EQ(screen.CursorY(), screen.ScreenHeight() - 1 + screen.CharHeight());
  EXPECT_EQ(screen.CursorX(), screen.CharWidth());
  screen.WriteLineAtCursor("unten");
  EXPECT_EQ(screen.CursorY(), screen.ScreenHeight() - 1 + screen.CharHeight())
      << "at or below the screen: stays";
  screen.MoveTextCursor(30, screen.ScreenHeight());
  screen.WriteLineAtCursor("x");
  EXPECT_EQ(screen.CursorY(), screen.ScreenHeight());
}

TEST_F(Text, EmptyLineOnlyMovesTheCursor) {
  screen.MoveTextCursor(50, 50);
  // With a visible background even a stray cell without glyphs would show up in Drawn().
  screen.SetTextBackground(LightGreyIndex);
  screen.WriteLineAtCursor("");
  EXPECT_EQ(Drawn(), Box{}) << "nothing drawn";
  EXPECT_EQ(screen.CursorY(), 50 + screen.CharHeight());
}

}  // namespace
