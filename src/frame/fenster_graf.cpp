#include "frame/fenster_graf.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "frame/grundfenster.h"
#include "graphics/colours.h"
#include "graphics/text.h"
#include "platform/system.h"

namespace frame {

void NoOpHook() {}

Hook StartHook = NoOpHook;
Hook TickHook = NoOpHook;
bool RunActive = false;
std::string KeyBuffer;

namespace {
constexpr std::size_t KeyBufferCapacity = 255;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}
}  // namespace

void StoreKeyCode(std::uint8_t code) {
  if (KeyBuffer.size() < KeyBufferCapacity) KeyBuffer.push_back(static_cast<char>(code));
}

std::int32_t ReadKeyCode() {
  if (KeyBuffer.empty()) return 0;
  const auto code = static_cast<unsigned char>(KeyBuffer.front());
  KeyBuffer.erase(0, 1);
  return code;
}

bool KeyAvailable() {
  return !KeyBuffer.empty();
}

void InitGraphics(const std::string& fontName, std::int32_t fontSize, std::int32_t bold) {
  graphics::SetTextFont(fontName, fontSize, bold);
  graphics::ClearScreen();
}

int RunProgram(int argc, char** argv, Hook start, Hook tick) {
  // Qt would abort without a display; say what is missing instead.
  if (!Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s: kein Bildschirm verfügbar (keine X11- oder Wayland-Sitzung)\n",
                 graphics::ProgramTitle.c_str());
    return 1;
  }
  static int qtArgc;  // QApplication keeps a reference to it
  qtArgc = argc;
  QApplication application(qtArgc, argv);
  // After Qt has taken its own options out of the command line.
  platform::SetArguments(qtArgc, argv);
  CreateWindows();
  InitGraphics("Courier", 10, 0);
  StartHook = start;
  TickHook = tick;
  Grundfenster->show();
  Grundfenster->raise();
  Grundfenster->activateWindow();
  const int exitCode = QApplication::exec();
  DestroyWindows();
  return exitCode;
}

}  // namespace frame
