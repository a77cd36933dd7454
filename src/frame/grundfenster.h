// The drawing window form and the keyboard translation it uses. Includes Qt.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/canvas.h"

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

  platform::Canvas& DrawingCanvas() { return *canvas_; }

  void OnCreate();
  // One tick: TickHook, with a failure reported instead of ending the program.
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

  std::unique_ptr<platform::Canvas> canvas_;
  QTimer* refresh_;
  bool waitingForKey_ = false;
};

// The drawing window, or nullptr outside CreateWindows .. DestroyWindows.
TGrundfenster* Grundfenster();

// Creates the drawing window (which becomes the drawing surface) and the input dialog, without
// showing them or running the message loop. Needs the application object.
void CreateWindows();
void DestroyWindows();

}  // namespace frame
