#include "app/start_run.h"

#include <string>
#include <utility>
#include <vector>

#include "app/display.h"
#include "common/regular_file.h"
#include "frame/fenster_graf.h"
#include "graphics/colours.h"
#include "graphics/eingabe.h"
#include "graphics/text.h"
#include "platform/system.h"

namespace app {

std::string DayText, MonthText, YearText, TimeText, StepText;
bool ParamsFromFile = false;
bool FirstTimeDone = false;
std::string ExeDirectory;
std::string ExecutablePathOverride;
std::string HelpTextDirectory = LIBRATION_HELP_DIR;

namespace {

// Clears StartInProgress however the start ends, an input/output error included.
struct StartGuard {
  StartGuard() { StartInProgress = true; }
  ~StartGuard() { StartInProgress = false; }
  StartGuard(const StartGuard&) = delete;
  StartGuard& operator=(const StartGuard&) = delete;
};

// The parameter file is looked for beside the program first. Where no file of that name is
// there, the name is taken as given (absolute, or relative to the current directory), so that
// a program installed in a system directory can be given one.
std::string ParameterFileName() {
  const std::vector<std::string> arguments = platform::Arguments();
  const std::string given = arguments.empty() ? std::string() : arguments.front();
  const std::string besideProgram = ExeDirectory + given;
  if (graphics::FileExists(besideProgram) || !graphics::FileExists(given)) return besideProgram;
  return given;
}

}  // namespace

void FirstTimeInit() {
  graphics::InitPalette();
  const std::string path =
      ExecutablePathOverride.empty() ? platform::ExecutablePath() : ExecutablePathOverride;
  const std::size_t slash = path.rfind('/');
  ExeDirectory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  AppBaseName = graphics::TitleFromPath(path);
  // Built as strings first: assigning the literals directly trips a false -Wrestrict of GCC 12.
  DayText = std::string("1");
  MonthText = std::string("1");
  YearText = std::string("1990");
  TimeText = std::string("1.00");
  StepText = std::string("0.05");
  graphics::ClearScreen();
  FirstTimeDone = true;
  GifCounter = 0;
  ParamsFromFile = false;
  if (!platform::Arguments().empty() && graphics::FileExists(ParameterFileName()))
    ReadParameterFile();
}

void ReadParameterFile() {
  common::RegularFile file(ParameterFileName());
  common::LineReader lines(file);
  // Read into temporaries: a line that cannot be read leaves the texts of the dialogs as they were.
  std::string read[5];
  for (std::string& text : read)
    if (!lines.Next(text)) text.clear();
  DayText = std::move(read[0]);
  MonthText = std::move(read[1]);
  YearText = std::move(read[2]);
  TimeText = std::move(read[3]);
  StepText = std::move(read[4]);
  std::int32_t errorPosition = 0;
  graphics::ParseInteger(DayText, CurrentDate.Day, errorPosition);
  graphics::ParseInteger(MonthText, CurrentDate.Month, errorPosition);
  graphics::ParseInteger(YearText, CurrentDate.Year, errorPosition);
  graphics::ParseReal(TimeText, CurrentTime, errorPosition);
  graphics::ParseReal(StepText, TimeStep, errorPosition);
  ParamsFromFile = true;
}

void ShowHelpText() {
  // The current directory's help text; without one, the installed one.
  std::string name = AppBaseName + ".txt";
  if (!graphics::FileExists(name)) {
    name = HelpTextDirectory + name;
    if (!graphics::FileExists(name)) return;
  }
  common::RegularFile file(name);
  common::LineReader lines(file);
  for (std::string line; lines.Next(line);) graphics::WriteLineAtCursor(line);
}

void AskDateTime(std::string& dayText, std::string& monthText, std::string& yearText,
                 std::string& timeText, astro::CalDate& date, double& time) {
  graphics::InputInteger("Tag:", dayText, date.Day);
  graphics::InputInteger("Monat:", monthText, date.Month);
  graphics::InputInteger("Jahr:", yearText, date.Year);
  graphics::InputReal("Uhrzeit (hh.mm MEZ)", timeText, time);
}

void StartRun() {
  // While a dialog of a start is open the dialog is the active window; both tests keep the
  // ticks that arrive from inside it from starting anything.
  if (StartInProgress || !platform::DrawingWindowActive()) return;
  StartGuard guard;
  if (!FirstTimeDone) FirstTimeInit();
  graphics::ClearScreen();
  if (!ParamsFromFile) {
    graphics::MoveTextCursor(graphics::CharWidth(), 2 * graphics::CharWidth());
    graphics::SetTextBackground(graphics::WhiteIndex);
    ShowHelpText();
    AskDateTime(DayText, MonthText, YearText, TimeText, CurrentDate, CurrentTime);
    graphics::InputReal(" Zeitschritt in Tagen: ", StepText, TimeStep);
  }
  ParamsFromFile = false;
  DrawLayout();
  frame::RunActive = true;
  RunAborted = false;
  Paused = false;
}

}  // namespace app
