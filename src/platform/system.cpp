/*
 * Gives the program its screen size, arguments, clock, waits and error messages, and tracks one
 * drawing window. SetDrawingWindow records the window and its canvas; the repaint, focus and
 * geometry functions work on that record, and do nothing or answer false or zeros without a
 * window. DelayHandlingEvents first shows the drawing through ShowDrawingNow, then alternates
 * event handling with short sleeps until its time is up.
 */
#include "platform/system.h"

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "platform/canvas_qt.h"
#include "platform/window_qt.h"

namespace platform {

namespace {
std::vector<std::string> TheArguments;
// QPointer becomes null by itself when the widget is destroyed, so a destroyed window reads as
// none.
QPointer<QWidget> TheDrawingWindow;
// Not owned. ShowDrawingNow uses it once the window is known to exist, so the canvas must live as
// long as the window stays registered.
Canvas* ThePicture = nullptr;

// Null without a GUI application, as in a command-line tool; the size functions then answer 0.
QScreen* PrimaryScreen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
             ? QGuiApplication::primaryScreen()
             : nullptr;
}
}  // namespace

void SetDrawingWindow(QWidget* window, Canvas* picture) {
  TheDrawingWindow = window;
  ThePicture = window != nullptr ? picture : nullptr;
}
QWidget* DrawingWindow() {
  return TheDrawingWindow.data();
}

int ScreenWidth() {
  QScreen* screen = PrimaryScreen();
  return screen != nullptr ? screen->geometry().width() : 0;
}

int ScreenHeight() {
  QScreen* screen = PrimaryScreen();
  return screen != nullptr ? screen->geometry().height() : 0;
}

void ReportError(const std::string& text) {
  // Without a widget application (the command-line tool) there is no one to show a box to.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  QWidget* parent = TheDrawingWindow.data();
  const QString title =
      parent != nullptr && !parent->windowTitle().isEmpty() ? parent->windowTitle() : "Fehler";
  QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(text), QMessageBox::Ok,
                  parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

// _Exit runs no destructors or exit handlers and need not flush streams, so C++ and C output are
// flushed by hand first.
void EndProgram(int exitCode) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exitCode);
}

std::string ExecutablePath() {
  std::string buffer(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0) return {};
  // readlink adds no terminator and returns the length, so the buffer is cut to it.
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

std::vector<std::string> Arguments() {
  return TheArguments;
}

void SetArguments(int argc, char** argv) {
  TheArguments.clear();
  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) TheArguments.emplace_back(argv[i]);
}

std::int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SleepMs(std::int64_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {

void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

struct OffscreenApplication::Impl {
  // QGuiApplication keeps references to both for its whole life.
  int argc = 1;
  char name[16] = "libration";
  char* argv[2] = {name, nullptr};
  QtMessageHandler previousHandler = nullptr;
  std::unique_ptr<QGuiApplication> application;
};

OffscreenApplication::OffscreenApplication() : impl_(std::make_unique<Impl>()) {
  // The platform must be set before QGuiApplication is constructed, which reads it. The handler
  // also goes in first, to filter start-up messages.
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  impl_->previousHandler = qInstallMessageHandler(QuietMessages);
  impl_->application = std::make_unique<QGuiApplication>(impl_->argc, impl_->argv);
}

OffscreenApplication::~OffscreenApplication() {
  // The application goes while the quiet handler is still in place, so messages from its shutdown
  // are filtered too.
  impl_->application.reset();
  qInstallMessageHandler(impl_->previousHandler);
}

void DelayHandlingEvents(std::int32_t milliseconds) {
  if (milliseconds < 0) return;
  ShowDrawingNow();
  // Events are looked at this often; the sleeps between keep a long wait nearly free.
  constexpr std::int64_t PollMs = 10;
  // Clock readings drop fractions, hence the extra 1: a wait of 10 begun at 5.9 ms reads 5 and
  // ends at 16, after 10.1 ms rather than 9.1.
  const std::int64_t end = MonotonicMs() + std::int64_t{milliseconds} + 1;
  for (std::int64_t now = MonotonicMs(); now < end; now = MonotonicMs()) {
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
      // Handlers may have taken long; a fresh reading keeps the sleep below positive and within
      // the time left.
      now = MonotonicMs();
      if (now >= end) break;
    }
    SleepMs(std::min(end - now, PollMs));
  }
}

bool DrawingWindowActive() {
  QWidget* window = TheDrawingWindow.data();
  if (window == nullptr || !window->isActiveWindow()) return false;
  // Without a window manager the drawing window may keep the focus state while a modal
  // dialog or message box is open; the open dialog is the active window all the same.
  QWidget* modal = QApplication::activeModalWidget();
  return modal == nullptr || modal == window;
}

void ShowDrawingNow() {
  QWidget* window = TheDrawingWindow.data();
  if (window == nullptr || !window->isVisible()) return;
  if (ThePicture == nullptr) {
    window->repaint();
    return;
  }
  // Taking the region clears the record, so this comes after the visibility check: a hidden
  // window's changes stay recorded for a later call.
  const QRegion changed = TakeChangedRegion(ThePicture->GetImpl());
  if (!changed.isEmpty()) window->repaint(changed);
}

void DrawingWindowClientRect(int& screenX, int& screenY, int& width, int& height) {
  QWidget* window = TheDrawingWindow.data();
  if (window == nullptr) {
    screenX = screenY = width = height = 0;
    return;
  }
  const QPoint origin = window->mapToGlobal(QPoint(0, 0));
  screenX = origin.x();
  screenY = origin.y();
  width = window->width();
  height = window->height();
}

}  // namespace platform
