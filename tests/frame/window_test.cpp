#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "frame/fenster_graf.h"
#include "frame/grundfenster.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "platform/system.h"

namespace {

// The window's tick: a procedure of the test's, which looks at neither screen nor keys.
void UseTick(void (*tick)()) {
  frame::Grundfenster()->SetTick([tick](graphics::Screen&, frame::KeyBuffer&) { tick(); });
}

class Window : public testing::Test {
 protected:
  void SetUp() override {
    frame::CreateWindows();
    frame::Grundfenster()->Timer->stop();  // ticks only when the test calls OnTimer
    Reports.clear();
    frame::Grundfenster()->SetTickErrorReporter(Record);
  }
  void TearDown() override { frame::DestroyWindows(); }

  static void Record(const std::string& text) {
    Reports.push_back(text);
    if (WhileOpen != nullptr) WhileOpen();
  }

  static inline std::vector<std::string> Reports;
  static inline void (*WhileOpen)() = nullptr;
};

int Failures = 0;
void Failing() {
  ++Failures;
  throw IoError("PLANETS.NDX", "No such file or directory");
}
void Succeeding() {}
void ThrowsSomethingElse() {
  throw 42;
}

TEST_F(Window, CoversTheScreenWhiteWithoutFrame) {
  frame::TGrundfenster& window = *frame::Grundfenster();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window.geometry(), screen);
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window.cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(window.windowTitle().toStdString(), graphics::ProgramTitle());
  EXPECT_EQ(graphics::ProgramTitle(), "frame_window_test");
  graphics::Screen& drawing = window.Screen();
  EXPECT_EQ(drawing.ScreenWidth(), screen.width());
  EXPECT_EQ(drawing.ScreenHeight(), screen.height());
  EXPECT_EQ(drawing.MaxX(), screen.width() - 1);
  EXPECT_EQ(drawing.CursorX(), drawing.CharWidth());
  EXPECT_EQ(drawing.CursorY(), drawing.CharHeight());
  EXPECT_GT(drawing.CharWidth(), 0);
  EXPECT_EQ(drawing.ColourTable()[graphics::RedIndex], 0x0000FFu);
  EXPECT_EQ(window.Timer->interval(), 1);
  EXPECT_EQ(window.Timer->timerType(), Qt::PreciseTimer);
  EXPECT_FALSE(window.Keys().Available());

  frame::InitGraphics(drawing, "Courier", 10, 0);
  EXPECT_EQ(drawing.Canvas().FontName(), "Courier");
  EXPECT_EQ(drawing.CharHeight(), drawing.Canvas().TextHeight("T"));
  const QImage shown = window.grab().toImage();
  EXPECT_EQ(shown.size(), screen.size());
  for (int y = 0; y < shown.height(); y += 7)
    for (int x = 0; x < shown.width(); x += 7) ASSERT_EQ(shown.pixel(x, y), 0xFFFFFFFFu);
}

TEST_F(Window, PaintingShowsThePicture) {
  frame::Grundfenster()->Screen().DrawLine(10, 20, 60, 20, graphics::RedIndex);
  const QImage shown = frame::Grundfenster()->grab().toImage();
  EXPECT_EQ(shown.pixel(10, 20), 0xFFFF0000u);
  EXPECT_EQ(shown.pixel(59, 20), 0xFFFF0000u);
  EXPECT_EQ(shown.pixel(60, 20), 0xFFFFFFFFu);
  EXPECT_EQ(shown.pixel(10, 21), 0xFFFFFFFFu);
}

TEST_F(Window, TickCallsTheApplicationsTick) {
  int before = Failures;
  UseTick(Failing);
  frame::Grundfenster()->OnTimer();
  EXPECT_EQ(Failures, before + 1);
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0], "Ein-/Ausgabefehler: PLANETS.NDX: No such file or directory");
}

TEST_F(Window, ARecurringFailureIsReportedOnce) {
  UseTick(Failing);
  // Ticks keep coming while the report is open; they fail too, and are not reported.
  WhileOpen = [] {
    for (int i = 0; i < 5; ++i) frame::Grundfenster()->OnTimer();
  };
  const int before = Failures;
  frame::Grundfenster()->OnTimer();
  WhileOpen = nullptr;
  EXPECT_EQ(Failures, before + 6);
  EXPECT_EQ(Reports.size(), 1u);
  for (int i = 0; i < 10; ++i) frame::Grundfenster()->OnTimer();
  EXPECT_EQ(Reports.size(), 1u) << "the same failure after the report was closed";

  UseTick(Succeeding);
  frame::Grundfenster()->OnTimer();
  UseTick(Failing);
  frame::Grundfenster()->OnTimer();
  frame::Grundfenster()->OnTimer();
  EXPECT_EQ(Reports.size(), 2u) << "after a good tick the failure is news again";
}

TEST_F(Window, GoodTicksDuringAnOpenReportDoNotReopenIt) {
  UseTick(Failing);
  WhileOpen = [] {
    UseTick(Succeeding);
    frame::Grundfenster()->OnTimer();
    UseTick(Failing);
  };
  frame::Grundfenster()->OnTimer();
  WhileOpen = nullptr;
  frame::Grundfenster()->OnTimer();
  EXPECT_EQ(Reports.size(), 1u);
}

TEST_F(Window, AnyExceptionIsReported) {
  UseTick(ThrowsSomethingElse);
  frame::Grundfenster()->OnTimer();
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_FALSE(Reports[0].empty());
}

void ThrowsRuntimeError() {
  throw std::runtime_error("kaputt");
}
void ThrowsMissingFile() {
  throw IoError::FromErrno("/usr/share/libration/planets/PLANETS.NDX", ENOENT);
}

TEST_F(Window, TheReportSaysInGermanWhatFailed) {
  const struct {
    void (*hook)();
    const char* report;
  } cases[] = {
      {Failing, "Ein-/Ausgabefehler: PLANETS.NDX: No such file or directory"},
      {ThrowsRuntimeError, "Fehler: kaputt"},
      {ThrowsSomethingElse, "Unbekannter Fehler"},
  };
  for (const auto& c : cases) {
    Reports.clear();
    UseTick(c.hook);
    frame::Grundfenster()->OnTimer();
    UseTick(Succeeding);
    frame::Grundfenster()->OnTimer();  // the next failure is news again
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], c.report);
  }
}

// Sets every category of the C library's locale to German, building the locale from its
// sources in a private directory where the system has not generated it.
bool UseGermanLocale() {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return true;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("locale_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  const bool built = std::system(command.c_str()) == 0;
  ::setenv("LOCPATH", dir.c_str(), 1);
  const bool set = built && std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  ::unsetenv("LOCPATH");
  std::filesystem::remove_all(dir);
  return set;
}

TEST_F(Window, TheSystemsTextFollowsTheUsersLanguage) {
  // The system's text is taken when the failure happens, in the language the program set.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* language = std::getenv("LANGUAGE");
  const std::string previousLanguage = language != nullptr ? language : "";
  ::unsetenv("LANGUAGE");  // would name the language of messages before the locale does
  ASSERT_TRUE(UseGermanLocale()) << "localedef could not build de_DE.UTF-8";
  UseTick(ThrowsMissingFile);
  frame::Grundfenster()->OnTimer();
  std::setlocale(LC_ALL, previous.c_str());
  if (language != nullptr) ::setenv("LANGUAGE", previousLanguage.c_str(), 1);
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0],
            "Ein-/Ausgabefehler: /usr/share/libration/planets/PLANETS.NDX: Datei oder "
            "Verzeichnis nicht gefunden");
}

int Depth = 0;
int NestedTicks = 0;
bool OuterDone = false;
// Waits in a nested message loop, as a hook does in a modal dialog, until a tick comes in.
void WaitsInANestedLoop() {
  if (OuterDone) return;
  if (Depth > 0) {
    ++NestedTicks;
    return;
  }
  ++Depth;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (NestedTicks > 0) loop.quit();
  });
  poll.start(1);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // gives up rather than hangs
  loop.exec();
  --Depth;
  OuterDone = true;
}

TEST_F(Window, TicksGoOnWhileAHookWaitsInANestedLoop) {
  UseTick(WaitsInANestedLoop);
  frame::Grundfenster()->Timer->start();
  while (!OuterDone) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  frame::Grundfenster()->Timer->stop();
  EXPECT_GT(NestedTicks, 0);
}

TEST_F(Window, NotActiveWhileAModalDialogIsOpen) {
  frame::Grundfenster()->show();
  frame::Grundfenster()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame::Grundfenster()));
  EXPECT_TRUE(platform::DrawingWindowActive());
  QDialog dialog(frame::Grundfenster());
  dialog.setModal(true);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(platform::DrawingWindowActive());
  dialog.hide();
  frame::Grundfenster()->activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([] { return platform::DrawingWindowActive(); }));
}

int Ticks = 0;
void CountsAndWaitsForAKey() {
  ++Ticks;
  frame::TicksWaitForKey();
}
void Counts() {
  ++Ticks;
}

TEST_F(Window, WaitingForAKeyStopsTheTicksUntilOneArrives) {
  Ticks = 0;
  UseTick(CountsAndWaitsForAKey);
  // Ticks that are stopped already stay stopped, a key or not.
  frame::TicksWaitForKey();
  QTest::keyClick(frame::Grundfenster(), Qt::Key_Y);
  QTest::qWait(50);
  EXPECT_EQ(Ticks, 0);
  EXPECT_FALSE(frame::Grundfenster()->Timer->isActive());

  frame::Grundfenster()->Timer->start();
  QTest::qWait(100);
  EXPECT_EQ(Ticks, 1);
  EXPECT_FALSE(frame::Grundfenster()->Timer->isActive());
  // A key brings the next tick, which waits again.
  QTest::keyClick(frame::Grundfenster(), Qt::Key_X);
  EXPECT_TRUE(QTest::qWaitFor([] { return Ticks == 2; }, 1000));
  QTest::qWait(100);
  EXPECT_EQ(Ticks, 2);
  EXPECT_EQ(frame::Grundfenster()->Keys().Codes(), "yx");
}

TEST_F(Window, ADelayHandlingEventsTakesKeysButRunsNoTick) {
  Ticks = 0;
  UseTick(Counts);
  frame::Grundfenster()->Timer->start();
  QCoreApplication::postEvent(frame::Grundfenster(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z"));
  const std::int64_t start = platform::MonotonicMs();
  platform::DelayHandlingEvents(60);
  EXPECT_GT(platform::MonotonicMs() - start, 60);
  EXPECT_EQ(Ticks, 0);
  EXPECT_EQ(frame::Grundfenster()->Keys().Codes(), "z");
  frame::Grundfenster()->Timer->stop();
}

// The tick is handed the window's own screen and keys, and a window without one ticks harmlessly.
TEST_F(Window, TickIsHandedTheWindowsScreenAndKeys) {
  frame::TGrundfenster& window = *frame::Grundfenster();
  frame::Grundfenster()->OnTimer();
  EXPECT_TRUE(Reports.empty());
  graphics::Screen* seenScreen = nullptr;
  frame::KeyBuffer* seenKeys = nullptr;
  window.SetTick([&](graphics::Screen& screen, frame::KeyBuffer& keys) {
    seenScreen = &screen;
    seenKeys = &keys;
  });
  window.OnTimer();
  EXPECT_EQ(seenScreen, &window.Screen());
  EXPECT_EQ(seenKeys, &window.Keys());
  window.SetTick({});
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
