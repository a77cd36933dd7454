#include "app/start_run.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/display.h"
#include "common/io_error.h"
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

// A line of a text file as the user wrote it: without the carriage return of a file written
// on Windows.
bool ReadLine(std::ifstream& file, std::string& line) {
  if (!std::getline(file, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Opens a text file for reading; a directory or an unreadable file is an input/output error.
void OpenText(std::ifstream& file, const std::string& name) {
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) throw IoError::FromErrno(name, EISDIR);
  errno = 0;
  file.open(name);
  if (!file.is_open()) throw IoError::FromErrno(name, errno != 0 ? errno : ENOENT);
}

void CheckRead(const std::ifstream& file, const std::string& name) {
  if (file.bad()) throw IoError::FromErrno(name, errno != 0 ? errno : EIO);
}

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
  const std::string name = ParameterFileName();
  std::ifstream file;
  OpenText(file, name);
  std::string* texts[] = {&DayText, &MonthText, &YearText, &TimeText, &StepText};
  for (std::string* text : texts)
    if (!ReadLine(file, *text)) text->clear();
  CheckRead(file, name);
  std::int32_t errorPosition = 0;
  graphics::ParseInteger(DayText, CurrentDate.Day, errorPosition);
  graphics::ParseInteger(MonthText, CurrentDate.Month, errorPosition);
  graphics::ParseInteger(YearText, CurrentDate.Year, errorPosition);
  graphics::ParseReal(TimeText, CurrentTime, errorPosition);
  graphics::ParseReal(StepText, TimeStep, errorPosition);
  file.close();
  ParamsFromFile = true;
}

void ShowHelpText() {
  // The current directory's help text; without one, the installed one.
  std::string name = AppBaseName + ".txt";
  if (!graphics::FileExists(name)) {
    name = HelpTextDirectory + name;
    if (!graphics::FileExists(name)) return;
  }
  std::ifstream file;
  OpenText(file, name);
  std::string line;
  while (ReadLine(file, line)) graphics::WriteLineAtCursor(line);
  CheckRead(file, name);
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
