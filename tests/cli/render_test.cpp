// libration-cli render run as a user runs it, with no display: the files it writes read back by
// giflib and Qt's PNG reader, its animations frame by frame, its errors and exit codes.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "planet_fixture.h"
#include "run_tool.h"

namespace {

using cli_test::Cli;
using cli_test::Outcome;
using fixture::ReadAll;

std::string Quoted(const std::filesystem::path& path) {
  // Appended piece by piece: "'" + a temporary trips a false -Wrestrict of GCC 12.
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

const char* const Run1990 = "--date 1.1.1990 --time 1.00";

// A GIF as a viewer shows it: each frame drawn over the screen left by the ones before, as
// disposal 1 asks (and 0, which leaves the choice to the viewer, would allow).
struct GifMovie {
  bool Ok = false;
  std::string Version;
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Colours;               // red, green, blue of each entry
  std::vector<std::vector<std::uint8_t>> Screens;  // colour indexes after each frame
  std::vector<int> Delays, Disposals;
  std::vector<int> FrameAreas;  // pixels each frame holds
  bool Loops = false;           // NETSCAPE2.0 with a count of 0, before the first frame
};

GifMovie DecodeGif(const std::filesystem::path& file) {
  GifMovie movie;
  const std::string bytes = ReadAll(file);
  movie.Version = bytes.substr(0, 6);
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (gif == nullptr) return movie;
  if (DGifSlurp(gif) == GIF_OK && gif->SColorMap != nullptr) {
    movie.Ok = true;
    movie.Width = gif->SWidth;
    movie.Height = gif->SHeight;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      movie.Colours.insert(movie.Colours.end(), {c.Red, c.Green, c.Blue});
    }
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(movie.Width) * movie.Height, 0);
    for (int k = 0; k < gif->ImageCount; ++k) {
      const SavedImage& image = gif->SavedImages[k];
      const GifImageDesc& d = image.ImageDesc;
      if (d.Left < 0 || d.Top < 0 || d.Left + d.Width > movie.Width ||
          d.Top + d.Height > movie.Height || d.ColorMap != nullptr) {
        movie.Ok = false;
        break;
      }
      GraphicsControlBlock gcb;
      gcb.TransparentColor = NO_TRANSPARENT_COLOR;
      if (DGifSavedExtensionToGCB(gif, k, &gcb) == GIF_OK) {
        movie.Delays.push_back(gcb.DelayTime);
        movie.Disposals.push_back(gcb.DisposalMode);
      }
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const std::uint8_t index = image.RasterBits[y * d.Width + x];
          if (index != gcb.TransparentColor)
            screen[static_cast<std::size_t>(d.Top + y) * movie.Width + d.Left + x] = index;
        }
      movie.Screens.push_back(screen);
      movie.FrameAreas.push_back(d.Width * d.Height);
    }
    if (gif->ImageCount > 0) {
      const SavedImage& first = gif->SavedImages[0];
      for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& b = first.ExtensionBlocks[i];
        const ExtensionBlock& next = first.ExtensionBlocks[i + 1];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
            next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
          movie.Loops = true;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return movie;
}

std::uint32_t GifRgb(const GifMovie& movie, std::size_t pixel) {
  const std::size_t i = 3u * movie.Screens.back()[pixel];
  return (std::uint32_t{movie.Colours[i]} << 16) | (std::uint32_t{movie.Colours[i + 1]} << 8) |
         movie.Colours[i + 2];
}

std::vector<std::string> DirectoryEntries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliRender, GifAndPngOfOneRenderAreTheSamePicture) {
  fixture::ScratchDir dir;
  const auto gif = dir.Path() / "picture.gif", png = dir.Path() / "picture.png";
  for (const auto& file : {gif, png}) {
    const Outcome r = Cli(std::string("render ") + Run1990 + " --batches 3 --out " + Quoted(file));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
  const GifMovie movie = DecodeGif(gif);
  ASSERT_TRUE(movie.Ok);
  EXPECT_EQ(movie.Version, "GIF87a");
  ASSERT_EQ(movie.Screens.size(), 1u);
  ASSERT_EQ(movie.Width, 1024);
  ASSERT_EQ(movie.Height, 768);
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(png.string()), "PNG"));
  ASSERT_EQ(image.width(), 1024);
  ASSERT_EQ(image.height(), 768);
  int blue = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const std::uint32_t rgb = image.pixel(x, y) & 0xFFFFFFu;
      ASSERT_EQ(rgb, GifRgb(movie, static_cast<std::size_t>(y) * 1024 + x)) << x << ", " << y;
      blue += rgb == 0x0000A0u ? 1 : 0;
    }
  }
  // Three batches of the left-hand curve in the palette's blue.
  EXPECT_GT(blue, 500);
}

TEST(CliRender, JulianDayAndDateOfTheSameInstantGiveTheSameFile) {
  fixture::ScratchDir dir;
  const auto byDate = dir.Path() / "date.gif", byJd = dir.Path() / "jd.gif";
  // 1 January 1990, 0 h UT, that is 1.00 MEZ.
  ASSERT_EQ(Cli(std::string("render ") + Run1990 + " --batches 1 --out " + Quoted(byDate)).exitCode,
            0);
  ASSERT_EQ(Cli("render --jd 2447892.5 --batches 1 --out " + Quoted(byJd)).exitCode, 0);
  EXPECT_EQ(ReadAll(byDate), ReadAll(byJd));
  EXPECT_GT(ReadAll(byDate).size(), 795u);
}

TEST(CliRender, SizesFollowTheLayoutRulesAndLargeGifsAreNotCut) {
  fixture::ScratchDir dir;
  const struct {
    const char* size;
    int width, height;
    bool axisShows;  // at 320 x 240 the right panel's title covers its x axis, as on a screen
  } cases[] = {{"320x240", 320, 240, false},
               {"1920x1080", 1920, 1080, true},
               {"4096x4096", 4096, 4096, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const auto file = dir.Path() / (std::string(c.size) + ".gif");
    const Outcome r = Cli(std::string("render ") + Run1990 + " --batches 1 --size " + c.size +
                          " --out " + Quoted(file));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GifMovie movie = DecodeGif(file);
    ASSERT_TRUE(movie.Ok);
    EXPECT_EQ(movie.Width, c.width);
    EXPECT_EQ(movie.Height, c.height);
    // The right panel reaches the last column: its x axis (dark grey, 8) ends there.
    const auto& screen = movie.Screens.back();
    const int maxX = c.width - 1, maxY = c.height - 1;
    const int axisRow = (maxY / 2 - maxX / 4 + 5 + maxY / 2 + maxX / 4 - 5) / 2;
    bool greyInLastColumn = false;
    for (int y = axisRow - 2; y <= axisRow + 2; ++y)
      greyInLastColumn |= screen[static_cast<std::size_t>(y) * c.width + maxX] == 8;
    EXPECT_EQ(greyInLastColumn, c.axisShows) << "row " << axisRow;
  }
}

TEST(CliRender, AnimationFramesAreTheRendersAfterEachBatch) {
  fixture::ScratchDir dir;
  const auto animation = dir.Path() / "year.gif";
  const Outcome r =
      Cli(std::string("render ") + Run1990 +
          " --size 640x480 --batches 4 --animate --delay 250 --out " + Quoted(animation));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const GifMovie movie = DecodeGif(animation);
  ASSERT_TRUE(movie.Ok);
  EXPECT_EQ(movie.Version, "GIF89a");
  EXPECT_TRUE(movie.Loops);
  ASSERT_EQ(movie.Screens.size(), 4u);
  EXPECT_EQ(movie.Delays, (std::vector<int>(4, 25)));
  EXPECT_EQ(movie.Disposals, (std::vector<int>(4, DISPOSE_DO_NOT)));
  EXPECT_EQ(movie.FrameAreas[0], 640 * 480);
  for (std::size_t k = 1; k < 4; ++k) EXPECT_LT(movie.FrameAreas[k], 640 * 480 / 2) << k;
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const auto single = dir.Path() / ("after" + std::to_string(k) + ".gif");
    ASSERT_EQ(Cli(std::string("render ") + Run1990 + " --size 640x480 --batches " +
                  std::to_string(k) + " --out " + Quoted(single))
                  .exitCode,
              0);
    const GifMovie picture = DecodeGif(single);
    ASSERT_TRUE(picture.Ok);
    EXPECT_EQ(movie.Colours, picture.Colours);
    EXPECT_TRUE(movie.Screens[static_cast<std::size_t>(k - 1)] == picture.Screens.back());
  }
}

TEST(CliRender, AnimationEveryKBatchesEndsWithTheFinalPicture) {
  fixture::ScratchDir dir;
  const struct {
    int batches, every;
    std::vector<int> frames;  // batches drawn before each frame
    const char* delay;
    int centiseconds;
  } cases[] = {
      {7, 3, {3, 6, 7}, "", 10},       // the default delay of 100 ms
      {6, 3, {3, 6}, "--delay 0", 0},  // the last frame falls on a multiple
      {0, 1, {0}, "--delay 655350", 65535},
      {2, 5, {2}, "--delay 15", 2},  // 1.5 hundredths, halves to even
  };
  for (const auto& c : cases) {
    const std::string trace = std::to_string(c.batches) + " every " + std::to_string(c.every);
    SCOPED_TRACE(trace);
    const auto animation = dir.Path() / "every.gif";
    const Outcome r = Cli(std::string("render ") + Run1990 + " --size 320x240 --batches " +
                          std::to_string(c.batches) + " --animate --every " +
                          std::to_string(c.every) + " " + c.delay + " --out " + Quoted(animation));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GifMovie movie = DecodeGif(animation);
    ASSERT_TRUE(movie.Ok);
    ASSERT_EQ(movie.Screens.size(), c.frames.size());
    EXPECT_EQ(movie.Delays, std::vector<int>(c.frames.size(), c.centiseconds));
    for (std::size_t k = 0; k < c.frames.size(); ++k) {
      const auto single = dir.Path() / "single.gif";
      ASSERT_EQ(Cli(std::string("render ") + Run1990 + " --size 320x240 --batches " +
                    std::to_string(c.frames[k]) + " --out " + Quoted(single))
                    .exitCode,
                0);
      EXPECT_TRUE(movie.Screens[k] == DecodeGif(single).Screens.back()) << "frame " << k;
    }
  }
}

TEST(CliRender, FileThatCannotBeWrittenExitsWithOneAndLeavesNoFile) {
  fixture::ScratchDir dir;
  const auto missing = dir.Path() / "no such directory" / "picture.gif";
  for (const char* extra : {"", " --animate"}) {
    const Outcome r = Cli(std::string("render ") + Run1990 + " --batches 1" + extra + " --out " +
                          Quoted(missing));
    EXPECT_EQ(r.exitCode, 1) << extra;
    EXPECT_EQ(r.err, "libration-cli: " + missing.string() + ": No such file or directory\n");
  }
  // A directory under the name: the system's message, and nothing written beside it.
  const auto taken = dir.Path() / "taken.png";
  std::filesystem::create_directory(taken);
  const Outcome r = Cli(std::string("render ") + Run1990 + " --batches 1 --out " + Quoted(taken));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "libration-cli: " + taken.string() + ": Is a directory\n");
  EXPECT_EQ(DirectoryEntries(dir.Path()), (std::vector<std::string>{"taken.png"}));
  // An older file of the name is replaced whole.
  const auto old = dir.Path() / "old.gif";
  std::ofstream(old) << std::string(200000, 'x');
  ASSERT_EQ(Cli(std::string("render ") + Run1990 + " --batches 0 --out " + Quoted(old)).exitCode,
            0);
  EXPECT_TRUE(DecodeGif(old).Ok);
  EXPECT_LT(std::filesystem::file_size(old), 200000u);
  EXPECT_EQ(DirectoryEntries(dir.Path()), (std::vector<std::string>{"old.gif", "taken.png"}));
}

TEST(CliRender, TheLongestNameADirectoryTakesAndALinkUnderIt) {
  fixture::ScratchDir dir;
  // 255 characters, the most a directory entry may have: the temporary beside it is short.
  const auto longest = dir.Path() / (std::string(251, 'n') + ".gif");
  Outcome r = Cli(std::string("render ") + Run1990 + " --batches 0 --out " + Quoted(longest));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(DecodeGif(longest).Ok);
  // A link under the name is replaced by the picture; what it pointed to stays.
  const auto precious = dir.Path() / "precious";
  std::ofstream(precious) << "keep";
  const auto link = dir.Path() / "link.png";
  std::filesystem::create_symlink(precious, link);
  r = Cli(std::string("render ") + Run1990 + " --batches 0 --out " + Quoted(link));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadAll(precious), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(DirectoryEntries(dir.Path()),
            (std::vector<std::string>{"link.png", longest.filename().string(), "precious"}));
}

TEST(CliRender, ADirectoryThatCannotTakeTheFileFailsBeforeAnyDrawing) {
  // 50000 batches would take many minutes; the missing directory ends the run at its start.
  for (const char* extra : {"", " --animate"}) {
    const Outcome r = Cli(std::string("render ") + Run1990 + " --batches 50000" + extra +
                          " --out /nonexistent/x." + (*extra ? "gif" : "png"));
    EXPECT_EQ(r.exitCode, 1) << extra;
    EXPECT_EQ(r.err, std::string("libration-cli: /nonexistent/x.") + (*extra ? "gif" : "png") +
                         ": No such file or directory\n");
  }
}

TEST(CliRender, AFileSizeLimitIsAFailedWriteAndLeavesNoFile) {
  fixture::ScratchDir dir;
  for (const char* extra : {"", " --animate"}) {
    const auto out = dir.Path() / "x.gif";
    // One block of 512 bytes: not even the colour table fits.
    const std::string cmd = "ulimit -f 1; env -u DISPLAY -u WAYLAND_DISPLAY '" +
                            std::string(LIBRATION_CLI) + "' render " + Run1990 + " --batches 2" +
                            extra + " --out " + Quoted(out) + " 2>" + Quoted(dir.Path() / "err");
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << extra << ": " << status;
    EXPECT_EQ(ReadAll(dir.Path() / "err"), "libration-cli: " + out.string() + ": File too large\n");
    std::filesystem::remove(dir.Path() / "err");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << extra;
  }
}

TEST(CliRender, SignalsEndTheRunByTheSignalAndLeaveNoFile) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    fixture::ScratchDir dir;
    const auto out = dir.Path() / "year.gif";
    // An older file of the name must stay as it was.
    std::ofstream(out) << "older";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      // An animation is written as it grows: its file is open for the whole run.
      ::execl(LIBRATION_CLI, LIBRATION_CLI, "render", "--date", "1.1.1990", "--batches", "50000",
              "--animate", "--out", out.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Until the run's file is there beside the older one (at most 30 s).
    for (int k = 0; k < 3000 && DirectoryEntries(dir.Path()).size() < 2; ++k) ::usleep(10000);
    EXPECT_EQ(DirectoryEntries(dir.Path()).size(), 2u);
    ::usleep(200000);  // well into the drawing
    ::kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"year.gif"});
    EXPECT_EQ(ReadAll(out), "older");
  }
}

TEST(CliRender, WithoutItsRenderProgramExitsWithOne) {
  fixture::ScratchDir dir;
  std::filesystem::create_directory(dir.Path() / "bin");
  const auto cli = dir.Path() / "bin" / "libration-cli";
  std::filesystem::copy_file(LIBRATION_CLI, cli);
  const std::string cmd = Quoted(cli) + " render --jd 2447892.5 --out x.gif 2>" +
                          Quoted(dir.Path() / "err") + " >/dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadAll(dir.Path() / "err"), "libration-cli: " + dir.Path().string() +
                                             "/bin/../libexec/libration-render: No such file or "
                                             "directory\n");
}

TEST(CliRender, WrongOrMissingValuesExitWithTwoNamingTheOption) {
  fixture::ScratchDir dir;
  const std::string out = " --out " + Quoted(dir.Path() / "x.gif");
  const std::string start = std::string("render ") + Run1990;
  cli_test::ExpectUsageErrors({
      {"render" + out, "--jd"},
      {start, "--out"},
      {start + " --out picture.bmp", "--out"},
      {start + " --out picture", "--out"},
      {start + " --out .gif", "--out"},
      {start + " --size 319x240" + out, "--size"},
      {start + " --size 320x239" + out, "--size"},
      {start + " --size 4097x768" + out, "--size"},
      {start + " --size 1024x4097" + out, "--size"},
      {start + " --size 1024" + out, "--size"},
      {start + " --size 1024x768x2" + out, "--size"},
      {start + " --size -1024x768" + out, "--size"},
      {start + " --batches -1" + out, "--batches"},
      {start + " --batches 1.5" + out, "--batches"},
      {start + " --step x" + out, "--step"},
      {start + " --animate --every 0" + out, "--every"},
      {start + " --animate --delay -1" + out, "--delay"},
      {start + " --animate --delay 655351" + out, "--delay"},
      {start + " --every 2" + out, "--every"},
      {start + " --delay 100" + out, "--delay"},
      {start + " --animate --out " + Quoted(dir.Path() / "x.png"), "--animate"},
      {start + " --colours 16" + out, "--colours"},
      // A batch of 1 to 10000000 steps, at most 100000 batches.
      {start + " --step 0" + out, "--step"},
      {start + " --step -0.05" + out, "--step"},
      {start + " --step 56" + out, "--step"},
      {start + " --step 0.000001" + out, "--step"},
      {start + " --batches 100001" + out, "--batches"},
  });
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(CliRender, HelpShowsBothCommandsAndACommandsHelpItsOwnPart) {
  const struct {
    const char* args;
    bool table, render;
  } cases[] = {{"--help", true, true},
               {"-h", true, true},
               {"render --help", false, true},
               {"render --jd 1 -h", false, true},
               {"table --help", true, false}};
  for (const auto& c : cases) {
    const Outcome r = Cli(c.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find("usage: libration-cli table") != std::string::npos, c.table) << c.args;
    EXPECT_EQ(r.out.find("usage: libration-cli render") != std::string::npos, c.render) << c.args;
    EXPECT_EQ(r.out.find("--animate") != std::string::npos, c.render) << c.args;
  }
}

}  // namespace
