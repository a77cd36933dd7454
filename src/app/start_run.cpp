#include "app/start_run.h"

#include <string>
#include <utility>
#include <vector>

#include "app/configuration.h"
#include "app/display.h"
#include "app/testing.h"
#include "common/regular_file.h"
#include "frame/fenster_graf.h"
#include "graphics/colours.h"
#include "graphics/eingabe.h"
#include "graphics/text.h"
#include "platform/system.h"
#include "platform/translation.h"

namespace app {

namespace {

// The parameters of the runs as texts, and what the first start found.
struct StartState {
  // As last typed or read: the dialogs propose them.
  std::string DayText, MonthText, YearText, TimeText, StepText;
  bool ParamsFromFile = false;
  bool FirstTimeDone = false;
  std::string ExeDirectory;  // with its trailing "/"
};

StartState State;

// Clears StartInProgress however the start ends, an input/output error included.
struct StartGuard {
  StartGuard() { SetStartInProgress(true); }
  ~StartGuard() { SetStartInProgress(false); }
  StartGuard(const StartGuard&) = delete;
  StartGuard& operator=(const StartGuard&) = delete;
};

// The parameter file is looked for beside the program first. Where no file of that name is
// there, the name is taken as given (absolute, or relative to the current directory), so that
// a program installed in a system directory can be given one.
std::string ParameterFileName() {
  const std::vector<std::string> arguments = platform::Arguments();
  const std::string given = arguments.empty() ? std::string() : arguments.front();
  const std::string besideProgram = State.ExeDirectory + given;
  if (graphics::FileExists(besideProgram) || !graphics::FileExists(given)) return besideProgram;
  return given;
}

}  // namespace

void FirstTimeInit() {
  graphics::InitPalette();
  const std::string& path = CurrentConfiguration().ExecutablePath;
  const std::size_t slash = path.rfind('/');
  State.ExeDirectory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  SetAppBaseName(graphics::TitleFromPath(path));
  // Built as strings first: assigning the literals directly trips a false -Wrestrict of GCC 12.
  State.DayText = std::string("1");
  State.MonthText = std::string("1");
  State.YearText = std::string("1990");
  State.TimeText = std::string("1.00");
  State.StepText = std::string("0.05");
  graphics::ClearScreen();
  State.FirstTimeDone = true;
  SetGifCounter(0);
  State.ParamsFromFile = false;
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
  State.DayText = std::move(read[0]);
  State.MonthText = std::move(read[1]);
  State.YearText = std::move(read[2]);
  State.TimeText = std::move(read[3]);
  State.StepText = std::move(read[4]);
  // A line that does not convert gives the value the conversion leaves, 0.
  astro::CalDate date;
  double time = 0, timeStep = 0;
  std::int32_t errorPosition = 0;
  graphics::ParseInteger(State.DayText, date.Day, errorPosition);
  graphics::ParseInteger(State.MonthText, date.Month, errorPosition);
  graphics::ParseInteger(State.YearText, date.Year, errorPosition);
  graphics::ParseReal(State.TimeText, time, errorPosition);
  graphics::ParseReal(State.StepText, timeStep, errorPosition);
  SetCurrentInstant(date, time);
  SetTimeStep(timeStep);
  State.ParamsFromFile = true;
}

void ShowHelpText() {
  // The current directory's help text; without one, the installed one. The English text is a
  // file of its own.
  std::string name = AppBaseName() + (platform::EnglishLoaded() ? "_en.txt" : ".txt");
  if (!graphics::FileExists(name)) {
    name = CurrentConfiguration().HelpTextDirectory + name;
    if (!graphics::FileExists(name)) return;
  }
  common::RegularFile file(name);
  common::LineReader lines(file);
  for (std::string line; lines.Next(line);) graphics::WriteLineAtCursor(line);
}

void AskDateTime(std::string& dayText, std::string& monthText, std::string& yearText,
                 std::string& timeText, astro::CalDate& date, double& time) {
  graphics::InputInteger(platform::Tr("start", "Tag:"), dayText, date.Day);
  graphics::InputInteger(platform::Tr("start", "Monat:"), monthText, date.Month);
  graphics::InputInteger(platform::Tr("start", "Jahr:"), yearText, date.Year);
  graphics::InputReal(platform::Tr("start", "Uhrzeit (hh.mm MEZ)"), timeText, time);
}

void StartRun() {
  // While a dialog of a start is open the dialog is the active window; both tests keep the
  // ticks that arrive from inside it from starting anything.
  if (StartInProgress() || !platform::DrawingWindowActive()) return;
  StartGuard guard;
  if (!State.FirstTimeDone) FirstTimeInit();
  graphics::ClearScreen();
  if (!State.ParamsFromFile) {
    graphics::MoveTextCursor(graphics::CharWidth(), 2 * graphics::CharWidth());
    graphics::SetTextBackground(graphics::WhiteIndex);
    ShowHelpText();
    // The dialogs are repeated until their texts convert, so every value is written.
    astro::CalDate date;
    double time = 0, timeStep = 0;
    AskDateTime(State.DayText, State.MonthText, State.YearText, State.TimeText, date, time);
    graphics::InputReal(platform::Tr("start", " Zeitschritt in Tagen: "), State.StepText, timeStep);
    SetCurrentInstant(date, time);
    SetTimeStep(timeStep);
  }
  State.ParamsFromFile = false;
  DrawLayout();
  frame::SetRunActive(true);
  SetRunAborted(false);
  PauseOff();
}

namespace testing {

void ResetStart() {
  State = StartState{};
}
std::string DayText() {
  return State.DayText;
}
std::string MonthText() {
  return State.MonthText;
}
std::string YearText() {
  return State.YearText;
}
std::string TimeText() {
  return State.TimeText;
}
std::string StepText() {
  return State.StepText;
}
bool ParamsFromFile() {
  return State.ParamsFromFile;
}
bool FirstTimeDone() {
  return State.FirstTimeDone;
}

}  // namespace testing

}  // namespace app
