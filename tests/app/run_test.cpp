// Whole starts of runs in the real drawing window on the offscreen platform: the parameter file
// beside a stand-in executable, the help text, the five dialogs answered by typing, keys sent to
// the window, and the tick of the window's timer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/configuration.h"
#include "app/display.h"
#include "app/program.h"
#include "app/start_run.h"
#include "frame/fenster_graf.h"
#include "frame/grundfenster.h"
#include "graphics/colours.h"
#include "graphics/eingabe_dialog.h"
#include "graphics/screen.h"
#include "platform/system.h"
#include "test_support.h"

namespace {

std::vector<std::string> TickErrors;
void RecordTickError(const std::string& text) {
  TickErrors.push_back(text);
}

// Answers the input dialog as a user would: reads the prompt and the proposed text, types the
// next answer over the selected text and presses Enter.
class DialogUser {
 public:
  DialogUser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(2);
  }

  std::vector<std::pair<std::string, std::string>> Seen;  // prompt, proposed text
  std::deque<std::string> Answers;                        // when empty, Enter accepts
  bool HelpTextShown = false;                             // black text above the first dialog
  bool TextBelowTheFirstLine = false;                     // black text lower down, at that time

 private:
  void Answer() {
    graphics::TEingabeDialog* dialog = graphics::EingabeDialog();
    if (busy_ || dialog == nullptr || !dialog->isVisible() || Seen.size() > 20) return;
    busy_ = true;
    if (Seen.empty()) {
      HelpTextShown = CountBlackInTopRows() > 0;
      TextBelowTheFirstLine = CountBlack(2 * Drawn().CharWidth() + 3,
                                         2 * Drawn().CharWidth() + 4 * Drawn().CharHeight()) > 0;
    }
    Seen.emplace_back(dialog->Label1->text().toStdString(), dialog->Edit->text().toStdString());
    // A tick arriving from inside the dialog must start nothing.
    frame::Grundfenster()->OnTimer();
    // The offscreen platform sends no fresh activation when the dialog comes back, so the
    // user clicks into the edit field before typing, and on OK afterwards (Enter is left to
    // the test under X11: here the default button can stay with the one that last had focus).
    dialog->activateWindow();
    (void)QTest::qWaitForWindowActive(dialog, 1000);
    QTest::mouseClick(dialog->Edit, Qt::LeftButton);
    if (!Answers.empty()) {
      dialog->Edit->selectAll();
      if (Answers.front().empty())
        QTest::keyClick(dialog->Edit, Qt::Key_Delete);
      else
        QTest::keyClicks(dialog->Edit, QString::fromStdString(Answers.front()));
      Answers.pop_front();
    }
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    busy_ = false;
  }

  static const graphics::Screen& Drawn() { return frame::Grundfenster()->Screen(); }
  static int CountBlackInTopRows() { return CountBlack(0, 2 * Drawn().CharWidth() + 2); }
  static int CountBlack(int fromRow, int toRow) {
    int count = 0;
    for (int y = fromRow; y <= toRow; ++y)
      for (int x = 0; x < 200; ++x) count += Drawn().PixelColourIndex(x, y) == 0 ? 1 : 0;
    return count;
  }

  QTimer timer_;
  bool busy_ = false;
};

class StartOfARun : public ::testing::Test {
 protected:
  StartOfARun() : directory_("app-run"), program_(app::ProgramConfiguration()) {
    UseHelpTextDirectory(app::ProgramConfiguration().HelpTextDirectory);
    SetArguments({});
    frame::TGrundfenster& window = *frame::Grundfenster();
    window.SetTick([this](graphics::Screen& screen, frame::KeyBuffer& keys) {
      app::ProgramTick(program_, screen, keys);
    });
    window.SetTickErrorReporter(RecordTickError);
    TickErrors.clear();
    window.Timer->stop();  // the test makes the ticks
    window.Keys() = frame::KeyBuffer();
    Activate(&window);
  }
  ~StartOfARun() override {
    SetArguments({});
    frame::Grundfenster()->SetTick({});
    frame::Grundfenster()->SetTickErrorReporter(platform::ReportError);
    EXPECT_TRUE(TickErrors.empty()) << TickErrors.front();
  }

  // The program as if it were in the test's own directory, with the installed help text in
  // the directory given.
  void UseHelpTextDirectory(const std::string& directory) {
    program_.Start.Config.ExecutablePath = (directory_.Path() / "libration").string();
    program_.Start.Config.HelpTextDirectory = directory;
  }
  // The starts of runs as at program start; the configuration stays.
  void ResetStart() {
    const app::Configuration configuration = program_.Start.Config;
    program_.Start = app::StartState();
    program_.Start.Config = configuration;
  }
  static void SetArguments(std::vector<std::string> arguments) {
    std::vector<std::string> all = {"libration"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    platform::SetArguments(static_cast<int>(argv.size()), argv.data());
  }
  static void Activate(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
  }
  void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  std::filesystem::path Beside(const std::string& name) { return directory_.Path() / name; }

  // One tick of the window with a short wait after the batch.
  void Tick() {
    QCoreApplication::processEvents();  // as the message loop would between two ticks
    frame::Grundfenster()->OnTimer();
    program_.Run.StepDelay = 1;
  }
  double Now() const {
    return astro::JulianDay(program_.Run.CurrentDate, program_.Run.CurrentTime);
  }
  static frame::KeyBuffer& Keys() { return frame::Grundfenster()->Keys(); }

  test_support::TemporaryDirectory directory_;
  app::Program program_;
  DialogUser user_;
};

using Dialogs = std::vector<std::pair<std::string, std::string>>;

TEST_F(StartOfARun, ParameterFileSkipsTheDialogsOnceAndEscapeAsksWithItsTexts) {
  WriteFile(Beside("params.txt"), "12\n4\n1992\n1.00\n0.5\nignored\n");
  SetArguments({"params.txt"});
  Tick();
  EXPECT_TRUE(program_.Run.Active);
  EXPECT_TRUE(user_.Seen.empty());
  EXPECT_EQ(program_.Start.DayText, "12");
  EXPECT_EQ(program_.Start.StepText, "0.5");
  EXPECT_EQ(program_.Run.TimeStep, 0.5);
  EXPECT_FALSE(program_.Start.ParamsFromFile);

  // Esc: the dialogs show the texts from the file; a decimal comma is taken and kept.
  WriteFile("libration.txt", "Hilfe zur Libration\nzweite Zeile\n");
  user_.Answers = {"5", "3", "1990", "2,30", "0,25"};
  QTest::keyClick(frame::Grundfenster(), Qt::Key_Escape);
  EXPECT_EQ(Keys().Codes(), "\x1b");
  Tick();
  EXPECT_EQ(user_.Seen, (Dialogs{{"Tag:", "12"},
                                 {"Monat:", "4"},
                                 {"Jahr:", "1992"},
                                 {"Uhrzeit (hh.mm MEZ)", "1.00"},
                                 {" Zeitschritt in Tagen: ", "0.5"}}));
  EXPECT_TRUE(user_.HelpTextShown);
  EXPECT_FALSE(program_.Run.Aborted);
  EXPECT_EQ(program_.Start.StepText, "0,25");
  EXPECT_EQ(program_.Run.TimeStep, 0.25);
  // The new run started from the typed instant, and its first batch was drawn in the same tick.
  EXPECT_NEAR(Now() - astro::JulianDay({5, 3, 1990}, 2.30), 27.5, 1.0 / 1440);

  // A second Esc proposes what was typed, comma and all.
  user_.Seen.clear();
  QTest::keyClick(frame::Grundfenster(), Qt::Key_Escape);
  Tick();
  ASSERT_EQ(user_.Seen.size(), 5u);
  EXPECT_EQ(user_.Seen[3].second, "2,30");
  EXPECT_EQ(user_.Seen[4].second, "0,25");
  EXPECT_NEAR(Now() - astro::JulianDay({5, 3, 1990}, 2.30), 27.5, 1.0 / 1440);
}

TEST_F(StartOfARun, WithoutAParameterFileTheDialogsProposeTheDefaults) {
  user_.Answers = {"", "1", "1", "1990", "1.00", "0.05"};  // an empty day is asked again
  Tick();
  EXPECT_EQ(user_.Seen, (Dialogs{{"Tag:", "1"},
                                 {"Tag:", ""},
                                 {"Monat:", "1"},
                                 {"Jahr:", "1990"},
                                 {"Uhrzeit (hh.mm MEZ)", "1.00"},
                                 {" Zeitschritt in Tagen: ", "0.05"}}));
  EXPECT_TRUE(program_.Run.Active);
  EXPECT_EQ(program_.Start.DayText, "1");
  EXPECT_NEAR(Now() - astro::JulianDay({1, 1, 1990}, 1.00), 27.5, 1.0 / 1440);
}

TEST_F(StartOfARun, ParameterFileOfThreeLinesLeavesTimeAndStepEmpty) {
  WriteFile(Beside("short.txt"), "7\n8\n2000");
  SetArguments({"short.txt"});
  Tick();
  EXPECT_TRUE(program_.Run.Active);
  EXPECT_TRUE(user_.Seen.empty());
  EXPECT_EQ(program_.Start.YearText, "2000");
  EXPECT_EQ(program_.Start.TimeText, "");
  EXPECT_EQ(program_.Start.StepText, "");
  EXPECT_EQ(program_.Run.TimeStep, 0);
  // A step of 0 draws nothing: the date stays where the file put it.
  EXPECT_EQ(program_.Run.CurrentDate.Day, 7);
  EXPECT_EQ(program_.Run.CurrentDate.Month, 8);
  EXPECT_EQ(program_.Run.CurrentTime, 0);
}

// Runs a start from a private current directory; puts the previous one back at the end.
class InPrivateDirectory {
 public:
  explicit InPrivateDirectory(const std::filesystem::path& path)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }
  ~InPrivateDirectory() { std::filesystem::current_path(previous_); }
  InPrivateDirectory(const InPrivateDirectory&) = delete;
  InPrivateDirectory& operator=(const InPrivateDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST_F(StartOfARun, ParameterFileIsLookedForBesideTheProgramThenAsGiven) {
  const std::filesystem::path elsewhere = Beside("elsewhere") / "params.txt";
  std::filesystem::create_directories(elsewhere.parent_path());
  const struct {
    const char* what;
    const char* besideProgram;       // content of Beside(name), or none
    const char* inCurrentDirectory;  // content of name in the current directory, or none
    std::string argument;
    const char* dayText;  // from the file, or "1" when the dialogs were shown
  } cases[] = {
      {"beside the program", "12\n4\n1992\n1.00\n0.5\n", nullptr, "p.txt", "12"},
      {"relative to the current directory", nullptr, "9\n4\n1992\n1.00\n0.5\n", "p.txt", "9"},
      {"beside the program before the current directory", "12\n4\n1992\n1.00\n0.5\n",
       "9\n4\n1992\n1.00\n0.5\n", "p.txt", "12"},
      {"an absolute path", nullptr, nullptr, elsewhere.string(), "7"},
      {"nowhere", nullptr, nullptr, "missing.txt", "1"},
  };
  WriteFile(elsewhere, "7\n8\n2000\n1.00\n0.5\n");
  InPrivateDirectory cwd(Beside("cwd"));
  for (const auto& c : cases) {
    std::filesystem::remove(Beside("p.txt"));
    std::filesystem::remove("p.txt");
    if (c.besideProgram != nullptr) WriteFile(Beside("p.txt"), c.besideProgram);
    if (c.inCurrentDirectory != nullptr) WriteFile("p.txt", c.inCurrentDirectory);
    SetArguments({c.argument});
    ResetStart();
    program_.Run.Active = false;
    user_.Seen.clear();
    Tick();
    EXPECT_TRUE(program_.Run.Active) << c.what;
    EXPECT_EQ(program_.Start.DayText, c.dayText) << c.what;
    EXPECT_EQ(user_.Seen.size(), std::string(c.dayText) == "1" ? 5u : 0u) << c.what;
  }
}

TEST_F(StartOfARun, HelpTextFromTheCurrentDirectoryElseTheInstalledOne) {
  // The two texts differ in where they write: the current directory's on the first line only,
  // the installed one below it only.
  const struct {
    const char* what;
    bool inCurrentDirectory;
    bool installed;
    bool firstLine;
    bool belowIt;
  } cases[] = {
      {"both", true, true, true, false},
      {"only the installed one", false, true, false, true},
      {"none", false, false, false, false},
  };
  const std::filesystem::path installed = Beside("share") / "libration.txt";
  std::filesystem::create_directories(installed.parent_path());
  UseHelpTextDirectory(installed.parent_path().string() + "/");
  InPrivateDirectory cwd(Beside("cwd"));
  for (const auto& c : cases) {
    std::filesystem::remove("libration.txt");
    std::filesystem::remove(installed);
    if (c.inCurrentDirectory) WriteFile("libration.txt", "Hilfe hier\n");
    if (c.installed) WriteFile(installed, "\n\nInstallierte Hilfe\n");
    ResetStart();
    program_.Run.Active = false;
    user_.Seen.clear();
    Tick();
    ASSERT_EQ(user_.Seen.size(), 5u) << c.what;
    EXPECT_EQ(user_.HelpTextShown, c.firstLine) << c.what;
    EXPECT_EQ(user_.TextBelowTheFirstLine, c.belowIt) << c.what;
  }
}

// A parameter file that is there but cannot be read: a named pipe without a writer (whose open
// would wait for ever), and a file whose first read fails.
TEST_F(StartOfARun, UnreadableParameterFileIsReportedOnceAndTheDialogsKeepTheirTexts) {
  const struct {
    const char* name;
    void (*make)(const std::filesystem::path& path);
    const char* text;
  } cases[] = {
      {"pipe.txt", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "is not a regular file"},
      {"device.txt",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is not a regular file"},
      {"memory.txt",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink("/proc/self/mem", p); },
       std::strerror(EIO)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(Beside(c.name));
    SetArguments({c.name});
    ResetStart();
    user_.Seen.clear();
    // A start that hangs (in the open, or in dialogs that refuse empty texts) ends the test
    // program instead of stopping the suite.
    ::alarm(30);
    Tick();
    ASSERT_EQ(TickErrors.size(), 1u);
    EXPECT_EQ(TickErrors.front(), "Ein-/Ausgabefehler: " + Beside(c.name).string() + ": " + c.text);
    EXPECT_FALSE(program_.Run.Active);
    EXPECT_TRUE(user_.Seen.empty());
    // The next start asks with the texts as they were before the file was tried.
    Tick();
    EXPECT_EQ(TickErrors.size(), 1u);
    EXPECT_EQ(user_.Seen, (Dialogs{{"Tag:", "1"},
                                   {"Monat:", "1"},
                                   {"Jahr:", "1990"},
                                   {"Uhrzeit (hh.mm MEZ)", "1.00"},
                                   {" Zeitschritt in Tagen: ", "0.05"}}));
    EXPECT_TRUE(program_.Run.Active);
    ::alarm(0);
    TickErrors.clear();
    program_.Run.Active = false;
  }
}

TEST_F(StartOfARun, StartWaitsUntilTheDrawingWindowIsActive) {
  WriteFile(Beside("params.txt"), "12\n4\n1992\n1.00\n0.5\n");
  SetArguments({"params.txt"});
  QWidget other;
  other.resize(100, 100);
  Activate(&other);
  Tick();
  Tick();
  EXPECT_FALSE(program_.Start.FirstTimeDone);
  EXPECT_FALSE(program_.Run.Active);
  Activate(frame::Grundfenster());
  Tick();
  EXPECT_TRUE(program_.Run.Active);
  EXPECT_EQ(program_.Run.CurrentDate.Year, 1992);

  // An Esc while another window is active starts nothing until the drawing window is back.
  QTest::keyClick(frame::Grundfenster(), Qt::Key_Escape);
  Activate(&other);
  Tick();
  EXPECT_TRUE(program_.Run.Aborted);
  EXPECT_TRUE(user_.Seen.empty());
  Tick();
  EXPECT_TRUE(user_.Seen.empty());
  Activate(frame::Grundfenster());
  Tick();
  EXPECT_EQ(user_.Seen.size(), 5u);
  EXPECT_FALSE(program_.Run.Aborted);
}

TEST_F(StartOfARun, KeysTypedOnTheWindowReachTheirActions) {
  WriteFile(Beside("params.txt"), "1\n1\n1990\n1.00\n11\n");
  SetArguments({"params.txt"});
  Tick();
  ASSERT_TRUE(program_.Run.Active);
  program_.Run.StepDelay = 8;
  QTest::keyClick(frame::Grundfenster(), Qt::Key_Right);
  frame::Grundfenster()->OnTimer();
  EXPECT_EQ(program_.Run.StepDelay, 4);
  QTest::keyClick(frame::Grundfenster(), Qt::Key_Left);
  frame::Grundfenster()->OnTimer();
  EXPECT_EQ(program_.Run.StepDelay, 8);
  program_.Run.StepDelay = 1;

  QTest::keyClick(frame::Grundfenster(), Qt::Key_S);
  Tick();
  EXPECT_TRUE(std::filesystem::exists("libration01.gif"));

  QTest::keyClick(frame::Grundfenster(), Qt::Key_P);
  Tick();
  EXPECT_TRUE(program_.Run.Paused);
  const double paused = Now();
  Tick();
  EXPECT_EQ(Now(), paused);
  QTest::keyClick(frame::Grundfenster(), Qt::Key_P);
  Tick();
  EXPECT_FALSE(program_.Run.Paused);
  EXPECT_NEAR(Now() - paused, 22, 1.0 / 1440);

  QTest::keyClick(frame::Grundfenster(), Qt::Key_E);
  Tick();
  EXPECT_TRUE(program_.Run.SingleStep);
  const double single = Now();
  Tick();
  EXPECT_EQ(Now(), single);
  QTest::keyClick(frame::Grundfenster(), Qt::Key_Space);
  Tick();
  EXPECT_NEAR(Now() - single, 22, 1.0 / 1440);
  QTest::keyClick(frame::Grundfenster(), Qt::Key_E);
  Tick();
  EXPECT_FALSE(program_.Run.SingleStep);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  frame::CreateWindows();
  frame::InitGraphics(frame::Grundfenster()->Screen(), "Courier", 10, 0);
  const int result = RUN_ALL_TESTS();
  frame::DestroyWindows();
  return result;
}
