// The drawing window form and the keyboard translation it uses. Includes Qt.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "frame/fenster_graf.h"
#include "frame/keyboard.h"
#include "graphics/screen.h"

namespace frame {

// What one key event gives the keyboard buffer.
struct KeyTranslation {
  bool EndProgram = false;           // Ctrl+C
  std::optional<std::uint8_t> Code;  // nothing for keys that give no code
};

// The code of a key of the key-down table (function, cursor and editing keys), judged by the
// key and by Shift, Ctrl and Alt alone; nothing for any other key.
std::optional<std::uint8_t> KeyDownCode(int key, Qt::KeyboardModifiers modifiers);
// The code of a typed character: its Latin-1 byte, the carriage return moved to 23; nothing for
// no character or one outside Latin-1.
std::optional<std::uint8_t> KeyPressCode(const QString& text);
// The whole rule for one Qt key event: Ctrl+C ends the program, a key of the key-down table
// gives its code and nothing else, any other key its typed character's code.
KeyTranslation TranslateKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

class TGrundfenster : public QWidget {
 public:
  TGrundfenster();
  ~TGrundfenster() override;

  QTimer* Timer;

  // The screen all drawing of the program goes to, and the keys typed here.
  graphics::Screen& Screen() { return screen_; }
  KeyBuffer& Keys() { return keys_; }
  // The application's work on every tick; none at first.
  void SetTick(Tick tick) { tick_ = std::move(tick); }
  // How a failed tick is reported: the platform's message box unless told otherwise. Returns
  // when the report is closed.
  using TickErrorReporter = std::function<void(const std::string& text)>;
  void SetTickErrorReporter(TickErrorReporter reporter) { reportTickError_ = std::move(reporter); }

  void OnCreate();
  // One tick: the application's, with a failure reported instead of ending the program.
  void OnTimer();
  // Returns whether the key was one of the key-down table (or ended the program).
  bool OnKeyDown(int key, Qt::KeyboardModifiers shift);
  void OnKeyPressed(QString& key);

  // Ticks and picture refreshes stop until KeyArrived; only while the timer runs.
  void WaitForKey();
  void KeyArrived();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPicture();
  void TickFailed(const std::string& text);

  graphics::Screen screen_;
  KeyBuffer keys_;
  Tick tick_;
  TickErrorReporter reportTickError_;
  // While a report is open, further failures are not reported; after it, a failure is
  // reported again only once a tick has gone through.
  bool reportOpen_ = false;
  bool failureReported_ = false;
  QTimer* refresh_;
  bool waitingForKey_ = false;
};

// The drawing window, or nullptr outside CreateWindows .. DestroyWindows.
TGrundfenster* Grundfenster();

// Creates the drawing window (whose screen all drawing goes to) and the input dialog, without
// showing them or running the message loop. Needs the application object.
void CreateWindows();
void DestroyWindows();

}  // namespace frame
