#include "frame/grundfenster.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <exception>
#include <string>

#include "common/io_error.h"
#include "frame/keyboard.h"
#include "graphics/colours.h"
#include "graphics/eingabe.h"
#include "graphics/screen.h"
#include "platform/canvas_qt.h"
#include "platform/system.h"
#include "platform/window_qt.h"

namespace frame {

namespace {

// The one drawing window, between CreateWindows and DestroyWindows.
TGrundfenster* TheWindow = nullptr;

// The picture is shown at most this often; ticks come every millisecond.
constexpr int RefreshIntervalMs = 20;

// There may be no window manager to maximise the window: it covers the screen itself.
QRect ScreenArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The key-down table: the cursor and editing keys with their codes. F1 .. F12 belong to it too,
// with the codes 1 .. 12, and with Shift 28 .. 39.
struct KeyDownEntry {
  int Key;
  std::uint8_t Code;
};
constexpr KeyDownEntry EditingKeys[] = {
    {Qt::Key_PageUp, KeyCode::PageUp},     {Qt::Key_PageDown, KeyCode::PageDown},
    {Qt::Key_End, KeyCode::End},           {Qt::Key_Home, KeyCode::Home},
    {Qt::Key_Left, KeyCode::CursorLeft},   {Qt::Key_Up, KeyCode::CursorUp},
    {Qt::Key_Right, KeyCode::CursorRight}, {Qt::Key_Down, KeyCode::CursorDown},
    {Qt::Key_Insert, KeyCode::Insert},     {Qt::Key_Delete, KeyCode::Delete},
};

const KeyDownEntry* FindEditingKey(int key) {
  for (const KeyDownEntry& entry : EditingKeys) {
    if (entry.Key == key) return &entry;
  }
  return nullptr;
}

bool IsFunctionKey(int key) {
  return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}

bool InKeyDownTable(int key) {
  return FindEditingKey(key) != nullptr || IsFunctionKey(key);
}

}  // namespace

std::optional<std::uint8_t> KeyDownCode(int key, Qt::KeyboardModifiers modifiers) {
  if (const KeyDownEntry* entry = FindEditingKey(key)) return entry->Code;
  if (IsFunctionKey(key)) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int number = key - Qt::Key_F1;
    if (held == Qt::NoModifier) return static_cast<std::uint8_t>(KeyCode::F1 + number);
    if (held == Qt::ShiftModifier) return static_cast<std::uint8_t>(KeyCode::ShiftF1 + number);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> KeyPressCode(const QString& text) {
  if (text.size() != 1) return std::nullopt;
  const char16_t c = text.at(0).unicode();
  if (c > 0xFF) return std::nullopt;
  if (c == 13) return KeyCode::Enter;  // apart from cursor left
  return static_cast<std::uint8_t>(c);
}

KeyTranslation TranslateKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  KeyTranslation result;
  const Qt::KeyboardModifiers held =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (held == Qt::ControlModifier && key == Qt::Key_C) {
    result.EndProgram = true;
    return result;
  }
  // A key of the key-down table gives its code or, with the wrong modifiers, nothing; the
  // character some of them also carry (Delete's DEL) does not count.
  if (InKeyDownTable(key)) {
    result.Code = KeyDownCode(key, modifiers);
    return result;
  }
  result.Code = KeyPressCode(text);
  return result;
}

TGrundfenster::TGrundfenster()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      screen_(ScreenArea().width(), ScreenArea().height()),
      reportTickError_(platform::ReportError) {
  setCursor(Qt::CrossCursor);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(ScreenArea());
  platform::SetDrawingWindow(this, &screen_.Canvas());
  OnCreate();

  Timer = new QTimer(this);
  Timer->setTimerType(Qt::PreciseTimer);
  Timer->setInterval(1);
  connect(Timer, &QTimer::timeout, this, &TGrundfenster::OnTimer);
  Timer->start();

  refresh_ = new QTimer(this);
  refresh_->setInterval(RefreshIntervalMs);
  connect(refresh_, &QTimer::timeout, this, &TGrundfenster::ShowPicture);
  refresh_->start();
}

TGrundfenster::~TGrundfenster() {
  if (platform::DrawingWindow() == this) platform::SetDrawingWindow(nullptr);
}

void TGrundfenster::OnCreate() {
  screen_.SetScreenSize(platform::ScreenWidth(), platform::ScreenHeight());
  screen_.MeasureCharSize();
  setWindowTitle(QString::fromStdString(graphics::ProgramTitle()));
  screen_.MoveTextCursor(screen_.CharWidth(), screen_.CharHeight());
  screen_.InitColourTable();
}

void TGrundfenster::TickFailed(const std::string& text) {
  if (reportOpen_ || failureReported_) return;
  reportOpen_ = true;
  failureReported_ = true;
  reportTickError_(text);
  reportOpen_ = false;
  // Without a window manager nobody gives the drawing window the focus back, and a run starts
  // only while it is the active window.
  raise();
  activateWindow();
}

void TGrundfenster::OnTimer() {
  // Qt does not fire a timer again while its previous timeout is still being handled, but a
  // hook that waits in a modal dialog must go on receiving ticks: a restarted timer is a new
  // one to Qt. A stopped timer stays stopped.
  if (Timer->isActive()) Timer->start();
  try {
    if (tick_) tick_(screen_, keys_);
    if (!reportOpen_) failureReported_ = false;
  } catch (const IoError& error) {
    // In German, like the rest of the program; the system's part in the user's language.
    TickFailed("Ein-/Ausgabefehler: " + error.FileName + ": " + error.SystemText);
  } catch (const std::exception& error) {
    TickFailed(std::string("Fehler: ") + error.what());
  } catch (...) {
    TickFailed("Unbekannter Fehler");
  }
}

bool TGrundfenster::OnKeyDown(int key, Qt::KeyboardModifiers shift) {
  const KeyTranslation t = TranslateKey(key, shift, QString());
  if (t.EndProgram) platform::EndProgram(0);
  if (!InKeyDownTable(key)) return false;
  if (t.Code) {
    keys_.Store(*t.Code);
    KeyArrived();
  }
  return true;
}

void TGrundfenster::OnKeyPressed(QString& key) {
  if (key == QStringLiteral("\r")) key = QString(QChar(KeyCode::Enter));
  if (const auto code = KeyPressCode(key)) {
    keys_.Store(*code);
    KeyArrived();
  }
}

void TGrundfenster::WaitForKey() {
  if (!Timer->isActive()) return;
  Timer->stop();
  ShowPicture();
  refresh_->stop();
  waitingForKey_ = true;
}

void TGrundfenster::KeyArrived() {
  if (!waitingForKey_) return;
  waitingForKey_ = false;
  refresh_->start();
  Timer->start();
}

void TGrundfenster::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown(event->key(), event->modifiers())) return;
  QString text = event->text();
  OnKeyPressed(text);
}

void TGrundfenster::ShowPicture() {
  // Only what changed: a batch touches a few tiles, the whole picture is megabytes.
  const QRegion changed = platform::TakeChangedRegion(screen_.Canvas().GetImpl());
  if (!changed.isEmpty()) update(changed);
}

void TGrundfenster::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QImage& image = screen_.Canvas().GetImpl().image;
  if (image.width() < width() || image.height() < height()) painter.fillRect(rect(), Qt::white);
  for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), image, r);
}

void TGrundfenster::resizeEvent(QResizeEvent*) {
  screen_.Canvas().Resize(width(), height());
}

TGrundfenster* Grundfenster() {
  return TheWindow;
}

void CreateWindows() {
  TheWindow = new TGrundfenster();
  graphics::CreateEingabeDialog();
}

void DestroyWindows() {
  graphics::DestroyEingabeDialog();
  delete TheWindow;
  TheWindow = nullptr;
}

}  // namespace frame
