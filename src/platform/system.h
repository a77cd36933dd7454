// What the program asks of the system besides drawing. No Qt in this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

int ScreenWidth();
int ScreenHeight();

// A modal message box with the text; returns when the user has closed it.
void ReportError(const std::string& text);

// Ends the program at once with the exit code; does not return.
[[noreturn]] void EndProgram(int exitCode);

std::string ExecutablePath();
// The command-line arguments after the program name.
std::vector<std::string> Arguments();
void SetArguments(int argc, char** argv);

// A monotonic clock in milliseconds, for waits.
std::int64_t MonotonicMs();
void SleepMs(std::int64_t milliseconds);
// Waits more than `milliseconds` (nothing for a negative value), the drawing first put on the
// screen, like a blocking delay, and lets no timer fire meanwhile; but window events are
// handled every few milliseconds, so that the window repaints and keys reach their handlers.
void DelayHandlingEvents(std::int32_t milliseconds);

// The drawing window, as far as the kernel and the application need to know it.
bool DrawingWindowActive();
void DrawingWindowClientRect(int& screenX, int& screenY, int& width, int& height);
// Puts what has been drawn on the screen now, without handling any other window message: for a
// wait that would otherwise hide the picture until it is over.
void ShowDrawingNow();

// The window system's application object on Qt's offscreen platform, for drawing with no
// display at all (fonts and text need an application object): whatever DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM say. Qt's debug messages and warnings are not shown while
// it lives. At most one application object may exist at a time.
class OffscreenApplication {
 public:
  OffscreenApplication();
  ~OffscreenApplication();
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
