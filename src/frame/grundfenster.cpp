#include "frame/grundfenster.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <exception>
#include <string>

#include "common/io_error.h"
#include "frame/hooks.h"
#include "frame/keyboard.h"
#include "frame/testing.h"
#include "graphics/colours.h"
#include "graphics/eingabe.h"
#include "graphics/text.h"
#include "platform/canvas_qt.h"
#include "platform/system.h"
#include "platform/translation.h"
#include "platform/window_qt.h"

namespace frame {

namespace {

// The drawing window and the reports of failed ticks.
struct WindowState {
  TGrundfenster* Grundfenster = nullptr;
  testing::TickErrorReporter ReportTickError = platform::ReportError;
  // While a report is open, further failures are not reported; after it, a failure is
  // reported again only once a tick has gone through.
  bool ReportOpen = false;
  bool FailureReported = false;
};

WindowState State;

// The picture is shown at most this often; ticks come every millisecond.
constexpr int RefreshIntervalMs = 20;

void TickFailed(const std::string& text) {
  if (State.ReportOpen || State.FailureReported) return;
  State.ReportOpen = true;
  State.FailureReported = true;
  State.ReportTickError(text);
  State.ReportOpen = false;
  // Without a window manager nobody gives the drawing window the focus back, and a run starts
  // only while it is the active window.
  if (State.Grundfenster != nullptr) {
    State.Grundfenster->raise();
    State.Grundfenster->activateWindow();
  }
}

// The key-down table: the cursor and editing keys with their codes. F1 .. F12 belong to it too,
// with the codes 1 .. 12, and with Shift 28 .. 39.
struct KeyDownEntry {
  int Key;
  std::uint8_t Code;
};
constexpr KeyDownEntry EditingKeys[] = {
    {Qt::Key_PageUp, 19}, {Qt::Key_PageDown, 20}, {Qt::Key_End, 18},   {Qt::Key_Home, 17},
    {Qt::Key_Left, 13},   {Qt::Key_Up, 15},       {Qt::Key_Right, 14}, {Qt::Key_Down, 16},
    {Qt::Key_Insert, 21}, {Qt::Key_Delete, 22},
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
    const int number = key - Qt::Key_F1 + 1;
    if (held == Qt::NoModifier) return static_cast<std::uint8_t>(number);
    if (held == Qt::ShiftModifier) return static_cast<std::uint8_t>(number + 27);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> KeyPressCode(const QString& text) {
  if (text.size() != 1) return std::nullopt;
  const char16_t c = text.at(0).unicode();
  if (c > 0xFF) return std::nullopt;
  if (c == 13) return 23;  // apart from cursor left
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

TGrundfenster::TGrundfenster() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setCursor(Qt::CrossCursor);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // There may be no window manager to maximise the window: cover the screen ourselves.
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  setGeometry(area);
  canvas_ = std::make_unique<platform::Canvas>(area.width(), area.height());
  platform::SetDrawingWindow(this, canvas_.get());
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
  if (graphics::DrawCanvas() == canvas_.get()) graphics::SetDrawCanvas(nullptr);
}

void TGrundfenster::OnCreate() {
  graphics::SetScreenSize(platform::ScreenWidth(), platform::ScreenHeight());
  graphics::SetDrawCanvas(canvas_.get());
  graphics::MeasureCharSize();
  setWindowTitle(QString::fromStdString(graphics::ProgramTitle()));
  graphics::MoveTextCursor(graphics::CharWidth(), graphics::CharHeight());
  graphics::InitColourTable();
}

void TGrundfenster::OnTimer() {
  // Qt does not fire a timer again while its previous timeout is still being handled, but a
  // hook that waits in a modal dialog must go on receiving ticks: a restarted timer is a new
  // one to Qt. A stopped timer stays stopped.
  if (Timer->isActive()) Timer->start();
  try {
    TickHook();
    if (!State.ReportOpen) State.FailureReported = false;
  } catch (const IoError& error) {
    // In German, like the rest of the program; the system's part in the user's language.
    TickFailed(platform::Tr("window", "Ein-/Ausgabefehler: ") + error.FileName + ": " +
               error.SystemText);
  } catch (const std::exception& error) {
    TickFailed(platform::Tr("window", "Fehler: ") + error.what());
  } catch (...) {
    TickFailed(platform::Tr("window", "Unbekannter Fehler"));
  }
}

bool TGrundfenster::OnKeyDown(int key, Qt::KeyboardModifiers shift) {
  const KeyTranslation t = TranslateKey(key, shift, QString());
  if (t.EndProgram) platform::EndProgram(0);
  if (!InKeyDownTable(key)) return false;
  if (t.Code) {
    StoreKeyCode(*t.Code);
    KeyArrived();
  }
  return true;
}

void TGrundfenster::OnKeyPressed(QString& key) {
  if (key == QStringLiteral("\r")) key = QString(QChar(23));
  if (const auto code = KeyPressCode(key)) {
    StoreKeyCode(*code);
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
  const QRegion changed = platform::TakeChangedRegion(canvas_->GetImpl());
  if (!changed.isEmpty()) update(changed);
}

void TGrundfenster::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QImage& image = canvas_->GetImpl().image;
  if (image.width() < width() || image.height() < height()) painter.fillRect(rect(), Qt::white);
  for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), image, r);
}

void TGrundfenster::resizeEvent(QResizeEvent*) {
  canvas_->Resize(width(), height());
}

TGrundfenster* Grundfenster() {
  return State.Grundfenster;
}

void CreateWindows() {
  State.Grundfenster = new TGrundfenster();
  graphics::CreateEingabeDialog();
}

void DestroyWindows() {
  graphics::DestroyEingabeDialog();
  delete State.Grundfenster;
  State.Grundfenster = nullptr;
}

namespace testing {

void ResetWindow() {
  TGrundfenster* const window = State.Grundfenster;
  State = WindowState{};
  State.Grundfenster = window;
}
void SetTickErrorReporter(TickErrorReporter reporter) {
  State.ReportTickError = reporter;
}

}  // namespace testing

}  // namespace frame
