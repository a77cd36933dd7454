/*
 * Draws on an in-memory screen, saves it through SaveScreenGif and holds the file against the
 * screen it came from. The tests first call UseScreen, which makes the screen and canvas that
 * Paint and the index checks share. A saved file is then looked at by its raw bytes, for the
 * header and colour table, or through giflib's decode, for the pixels, or both. The failure tests
 * check instead which error comes out and what is left in the directory. The program has its own
 * main because Qt must be running before a test draws.
 */
#include "graphics/gif_capture.h"

#include <sys/resource.h>

#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "gif_test_support.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "platform/canvas.h"

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement and the text
// is on disk when the function returns. Text already in the file is replaced.
void WriteText(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

using giftest::CheckLayout;
using giftest::DecodeWithGiflib;
using giftest::ReadBytes;

class GifCaptureTest : public ::testing::Test {
 protected:
  // Must come before Paint or any use of canvas_, which points into the screen made here and is
  // null until then.
  void UseScreen(int width, int height) {
    screen_ = std::make_unique<graphics::Screen>(width, height);
    canvas_ = &screen_->Canvas();
    screen_->InitPalette();
  }

  // Right and bottom are exclusive here: (1279, 0, 1280, 1080) stands for the single column 1279.
  // The canvas receives the colour that the table holds at this moment, not the index, so a later
  // palette change does not alter what was painted.
  void Paint(int left, int top, int right, int bottom, std::int32_t index) {
    canvas_->SetBrushStyle(platform::BrushStyle::Solid);
    canvas_->SetBrushColour(screen_->ColourTable()[static_cast<std::size_t>(index)]);
    canvas_->FillRect(left, top, right, bottom);
  }

  // What the file must hold at (x, y): the kernel's own colour index of that pixel.
  void ExpectIndexesOfScreen(const giftest::Decoded& decoded) {
    // The loops run over the size of the picture, not of the screen, so a cut picture is compared
    // with the top left part of its screen. Check Width and Height before the call, since a
    // picture of no pixels would pass.
    for (std::int32_t y = 0; y < decoded.Height; ++y) {
      for (std::int32_t x = 0; x < decoded.Width; ++x) {
        ASSERT_EQ(decoded.Indexes[static_cast<std::size_t>(y * decoded.Width + x)],
                  screen_->PixelColourIndex(x, y))
            << x << ", " << y;
      }
    }
  }

  std::unique_ptr<graphics::Screen> screen_;
  platform::Canvas* canvas_ = nullptr;
  giftest::TempDir dir_;
};

TEST_F(GifCaptureTest, ScreenOf1024By768GivesHeaderAndThePaletteAsColourTable) {
  UseScreen(1024, 768);
  Paint(100, 100, 300, 200, graphics::BlueIndex);
  Paint(500, 400, 520, 700, graphics::LightRedIndex);
  canvas_->SetPixel(10, 10, 0x123456);  // no colour of the table: index 255
  canvas_->SetPixel(11, 10, 0xFCFCFC);  // the repeat of white, first found at 31
  const std::string file = dir_.File("screen.gif");
  // The corners are inclusive: 0 to MaxX() has to give a width of 1024.
  graphics::SaveScreenGif(*screen_, file, 0, 0, screen_->MaxX(), screen_->MaxY());

  const auto bytes = ReadBytes(file);
  // Guards the fixed offsets below: 13 bytes of header and screen descriptor, then 256 entries of
  // 3 bytes, 781 in all.
  ASSERT_GT(bytes.size(), 13u + 768u);
  // Width and height are stored low byte first: 00 04 is 0x0400 = 1024 and 00 03 is 0x0300 = 768.
  // Then come the flags for a global table of 256 colours, the background index and the aspect
  // ratio.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 6, bytes.begin() + 13),
            (std::vector<std::uint8_t>{0x00, 0x04, 0x00, 0x03, 0xF7, 0x00, 0x00}));
  CheckLayout(bytes, 1024, 768);
  // The 16 standard colours repeat through the table, their parts multiplied by 4. White at 15
  // alone is raised to 255; its repeats at 31, 47 and so on stay at 252, or 0xFC. That is why the
  // pixel 0xFCFCFC set above is found at 31 and not at 15.
  for (std::size_t i = 0; i < 256; ++i) {
    const auto& p = graphics::StandardPalette[i % 16];
    const bool white = i == 15;
    SCOPED_TRACE(i);
    EXPECT_EQ(bytes[13 + 3 * i], white ? 255 : p.Red * 4);
    EXPECT_EQ(bytes[14 + 3 * i], white ? 255 : p.Green * 4);
    EXPECT_EQ(bytes[15 + 3 * i], white ? 255 : p.Blue * 4);
  }
  // Entry 1 again, with its numbers written out, so that this check does not lean on
  // StandardPalette.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 13 + 3, bytes.begin() + 13 + 6),
            (std::vector<std::uint8_t>{0, 0, 160}));

  const auto decoded = DecodeWithGiflib(file);
  ASSERT_TRUE(decoded.Ok);
  ASSERT_EQ(decoded.Width, 1024);
  ASSERT_EQ(decoded.Height, 768);
  // Nothing was painted at the corner, so it has the white that the screen starts with. The
  // positions below are row * width + column.
  EXPECT_EQ(decoded.Indexes[0], 15);
  EXPECT_EQ(decoded.Indexes[150 * 1024 + 200], 1);
  EXPECT_EQ(decoded.Indexes[600 * 1024 + 510], 12);
  EXPECT_EQ(decoded.Indexes[10 * 1024 + 10], 255);
  EXPECT_EQ(decoded.Indexes[10 * 1024 + 11], 31);
  ExpectIndexesOfScreen(decoded);
}

TEST_F(GifCaptureTest, LargeScreenIsCutToItsTopLeft1280By1024) {
  UseScreen(1920, 1080);
  // Different colours on both sides of the cut, so that a shifted or wrapped image shows.
  Paint(1279, 0, 1280, 1080, graphics::RedIndex);
  Paint(1280, 0, 1920, 1080, graphics::GreenIndex);
  Paint(0, 1023, 1920, 1024, graphics::BlueIndex);
  Paint(0, 1024, 1920, 1080, graphics::YellowIndex);
  // Painted last, over the red, green, blue and yellow, to mark the origin: a picture cut from
  // another corner would not begin with index 5.
  Paint(0, 0, 1, 1, graphics::MagentaIndex);
  const std::string file = dir_.File("large.gif");
  graphics::SaveScreenGif(*screen_, file, 0, 0, screen_->MaxX(), screen_->MaxY());

  CheckLayout(ReadBytes(file), 1280, 1024);
  const auto decoded = DecodeWithGiflib(file);
  ASSERT_TRUE(decoded.Ok);
  ASSERT_EQ(decoded.Width, 1280);
  ASSERT_EQ(decoded.Height, 1024);
  EXPECT_EQ(decoded.Indexes[0], 5);
  // The last column kept is red and the first one dropped is green, so a cut that is one column
  // off fails here. The next line does the same for row 1023, blue above yellow.
  EXPECT_EQ(decoded.Indexes[500 * 1280 + 1279], 4);
  EXPECT_EQ(decoded.Indexes[1023 * 1280 + 600], 1);
  ExpectIndexesOfScreen(decoded);
}

TEST_F(GifCaptureTest, ColourTableFollowsThePaletteInForce) {
  UseScreen(64, 48);
  const std::string first = dir_.File("first.gif");
  graphics::SaveScreenGif(*screen_, first, 0, 0, screen_->MaxX(), screen_->MaxY());
  // Has to come before Paint, which takes the brush colour from the table: the other way round the
  // canvas would hold the old colour of entry 3.
  screen_->SetPaletteEntry(3, 1, 10, 20, 30);
  Paint(5, 5, 20, 20, 3);
  const std::string second = dir_.File("second.gif");
  graphics::SaveScreenGif(*screen_, second, 0, 0, screen_->MaxX(), screen_->MaxY());

  const auto before = ReadBytes(first);
  const auto after = ReadBytes(second);
  ASSERT_GT(after.size(), 781u);
  // Entry 3 starts 9 bytes into the table. The values set above come out as 10, 20, 30, not
  // multiplied by 4 as the standard colours are.
  EXPECT_EQ(std::vector<std::uint8_t>(before.begin() + 13 + 9, before.begin() + 13 + 12),
            (std::vector<std::uint8_t>{0, 160, 160}));
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 13 + 9, after.begin() + 13 + 12),
            (std::vector<std::uint8_t>{10, 20, 30}));
  const auto decoded = DecodeWithGiflib(second);
  ASSERT_TRUE(decoded.Ok);
  EXPECT_EQ(decoded.Indexes[10 * 64 + 10], 3);
  ExpectIndexesOfScreen(decoded);
}

TEST_F(GifCaptureTest, ScanLineOfIndexesIsWhatEachPixelGives) {
  UseScreen(40, 3);
  // Runs and single pixels, the repeat of white (found first at 31), a colour of no entry (255),
  // and the same colour again after another: the remembered colour must not outlive its run.
  Paint(0, 0, 40, 3, graphics::WhiteIndex);
  Paint(3, 1, 9, 2, graphics::BlueIndex);
  canvas_->SetPixel(9, 1, 0xFCFCFC);
  canvas_->SetPixel(10, 1, 0x123456);
  canvas_->SetPixel(11, 1, screen_->ColourTable()[graphics::BlueIndex]);
  canvas_->SetPixel(12, 1, 0x123456);
  canvas_->SetPixel(39, 1, screen_->ColourTable()[graphics::LightRedIndex]);
  struct Case {
    int X, Y, Count;
  };
  // Whole rows, rows reaching past either edge, and rows outside the picture.
  for (const Case c : {Case{0, 1, 40}, Case{5, 1, 7}, Case{-4, 1, 20}, Case{30, 1, 15},
                       Case{-3, 1, 50}, Case{0, -1, 10}, Case{0, 3, 10}, Case{38, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.X) + ", " + std::to_string(c.Y) + ", " + std::to_string(c.Count));
    // Filled with 77 so that an entry the scan fails to write shows up as a difference.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(c.Count), 77);
    // With x = -4 and a count of 20, entries 0 to 3 lie left of the picture and entry 4 is column
    // 0. The single pixel lookup is the reference for both parts.
    screen_->PixelColourIndexes(c.X, c.Y, c.Count, row.data());
    for (int i = 0; i < c.Count; ++i)
      ASSERT_EQ(row[static_cast<std::size_t>(i)], screen_->PixelColourIndex(c.X + i, c.Y)) << i;
  }
  // The expected row is spelt out because the loop above would also pass if both lookups were
  // wrong in the same way. Blue at 11 must give 1 again although 255 came just before it.
  std::vector<std::uint8_t> row(14);
  screen_->PixelColourIndexes(0, 1, 14, row.data());
  EXPECT_EQ(row, (std::vector<std::uint8_t>{15, 15, 15, 1, 1, 1, 1, 1, 1, 31, 255, 1, 255, 15}));
}

TEST_F(GifCaptureTest, FileThatCannotBeCreatedRaisesIoError) {
  UseScreen(32, 32);
  // The directory "missing" is not there, and the capture is expected to fail rather than create
  // it.
  const std::string name = dir_.File("missing/screen.gif");
  try {
    graphics::SaveScreenGif(*screen_, name, 0, 0, screen_->MaxX(), screen_->MaxY());
    FAIL() << "no error raised";
  } catch (const IoError& e) {
    EXPECT_EQ(e.FileName, name);
    EXPECT_EQ(e.SystemText, std::strerror(ENOENT));
  }
}

// Sorted because a directory is listed in no fixed order. Subdirectories are included too, so
// anything a capture leaves behind changes the result.
std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(GifCaptureTest, AFailedCaptureLeavesTheOlderPictureAsItWasAndNoOtherFile) {
  UseScreen(320, 240);
  Paint(10, 10, 200, 200, graphics::BlueIndex);
  const std::string file = dir_.File("libration01.gif");
  WriteText(file, "the older picture");
  // A file size limit below the picture: the write fails part way, as on a full disk.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write beyond the limit returns EFBIG; by default the signal would end
  // the test program.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards.
  rlimit small = old;
  small.rlim_cur = 900;  // the header and the colour table fit, the picture does not
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Noted in a flag and checked later, because a FAIL inside the try would return before the limit
  // and the signal handler are put back, and both hold for the whole process.
  bool raised = false;
  try {
    graphics::SaveScreenGif(*screen_, file, 0, 0, screen_->MaxX(), screen_->MaxY());
  } catch (const IoError& e) {
    raised = true;
    EXPECT_EQ(e.FileName, file);
    EXPECT_EQ(e.SystemText, std::strerror(EFBIG));
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(raised);
  // The old text can survive only if the new picture is not written straight into the file of that
  // name.
  EXPECT_EQ(ReadBytes(file),
            (std::vector<std::uint8_t>({'t', 'h', 'e', ' ', 'o', 'l', 'd', 'e', 'r', ' ', 'p', 'i',
                                        'c', 't', 'u', 'r', 'e'})));
  const auto dir = std::filesystem::path(file).parent_path().string();
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"libration01.gif"});

  // Once there is room, the new picture replaces the old one whole.
  graphics::SaveScreenGif(*screen_, file, 0, 0, screen_->MaxX(), screen_->MaxY());
  const auto decoded = DecodeWithGiflib(file);
  ASSERT_TRUE(decoded.Ok);
  ExpectIndexesOfScreen(decoded);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"libration01.gif"});
}

TEST_F(GifCaptureTest, ALinkUnderThePicturesNameIsReplacedNotWrittenThrough) {
  UseScreen(64, 48);
  const std::string precious = dir_.File("precious");
  WriteText(precious, "keep");
  const std::string file = dir_.File("libration01.gif");
  // The target is relative, so it is looked up in the link's own directory and leads to the file
  // written above.
  std::filesystem::create_symlink("precious", file);
  graphics::SaveScreenGif(*screen_, file, 0, 0, screen_->MaxX(), screen_->MaxY());
  EXPECT_EQ(ReadBytes(precious), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  // Looks at the name itself without following it: it must now be a file of its own.
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  const auto decoded = DecodeWithGiflib(file);
  ASSERT_TRUE(decoded.Ok);
  ExpectIndexesOfScreen(decoded);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this variable when the application object is built, so it is set first. A value
  // already given is kept; otherwise no display is needed.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Has to outlive the tests, which draw while it exists.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
