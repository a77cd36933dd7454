// The render command's entry in libration-cli: its usage text, and the start of the program that
// draws. The drawing needs the display's code and Qt, which take a program of their own, so that
// the other commands load neither (Qt alone adds about 9 ms and 14 MB to every start).

#include <unistd.h>

#include <cerrno>
#include <string>

#include "cli/commands.h"
#include "common/io_error.h"

namespace cli {

const char* const RenderUsage =
    "usage: libration-cli render (--jd JD | --date D.M.YYYY [--time HH.MM]) [--step DAYS]\n"
    "                            [--batches N] [--size WxH] --out FILE\n"
    "                            [--animate [--every K] [--delay MS]] [--tz ZONE]\n"
    "\n"
    "Draws what the libration display shows on a screen of W x H pixels after its layout and N\n"
    "batches of a run with that start and time step, with no window system needed.\n"
    "\n"
    "  --jd JD            start of the run as a Julian Day (UT)\n"
    "  --date D.M.YYYY    start of the run as a civil date (astronomical year), with\n"
    "  --time HH.MM       the time of day in MEZ (UT + 1 h), hh.mm form; default 0.00\n"
    "  --step DAYS        time step in days (default 0.05: 550 steps a batch); 1 to 10000000\n"
    "                     steps a batch, so from 0.00000275 to 27.5 days\n"
    "  --batches N        batches of 27.5 days after the layout, 0 to 100000 (default 14, about\n"
    "                     a year)\n"
    "  --size WxH         screen size, from 320x240 to 4096x4096 (default 1024x768)\n"
    "  --out FILE         FILE.gif: GIF87a, the picture the s key saves for that screen (whole,\n"
    "                     also beyond the s key's 1280 x 1024); FILE.png: PNG\n"
    "  --animate          FILE.gif as a looping GIF89a animation, a frame every K batches\n"
    "  --every K          batches from one frame to the next (default 1); the last frame is\n"
    "                     always the final picture\n"
    "  --delay MS         time each frame is shown, 0 to 655350 ms, kept in hundredths of a\n"
    "                     second (default 100)\n"
    "  --tz ZONE          --date and --time in this IANA zone (Europe/Berlin) instead of MEZ;\n"
    "                     the picture's dates stay MEZ, as the display shows them\n"
    "  --help, -h         this text\n"
    "\n"
    "The file is written under its name only when complete: a failure or SIGINT, SIGTERM or\n"
    "SIGHUP leave an older file of that name as it was. --jd, --time and --step may use a\n"
    "decimal comma (0,05). The run must lie from Julian Day 990545 to 3912545, as for table.\n"
    "While standard error is a terminal, a long render shows its progress there.\n";

namespace {

// The directory of the running program, with its trailing "/"; empty when unknown.
std::string ProgramDirectory() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return {};
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

void StartRenderProgram(int, char** argv) {
  const std::string program = ProgramDirectory() + RenderProgramPath;
  execv(program.c_str(), argv);
  throw IoError::FromErrno(program, errno != 0 ? errno : ENOENT);
}

}  // namespace cli
