#include "graphics/eingabe_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLine>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/eingabe.h"
#include "platform/system.h"
#include "platform/window_qt.h"

namespace graphics {

namespace {

// The one input dialog, made by CreateEingabeDialog; it keeps its sizes from call to call.
struct DialogState {
  TEingabeDialog* EingabeDialog = nullptr;
};

DialogState State;

// The dialog's own hint; empty, so the dialog itself shows none (its cancel button has its own).
constexpr const char* DialogHint = "";

constexpr int DesignHeight = 167;

QFont SansSerifBold(int pixels) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

// The buttons' small pictures, two strokes each; Qt derives the disabled state from them.
QIcon Picture(const QColor& colour, const QLine& first, const QLine& second) {
  QPixmap picture(12, 12);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(colour, 2));
  painter.drawLine(first);
  painter.drawLine(second);
  return QIcon(picture);
}

QIcon TickPicture() {
  return Picture(QColor(0, 128, 0), QLine(1, 6, 4, 10), QLine(4, 10, 11, 1));
}

QIcon CrossPicture() {
  return Picture(QColor(192, 0, 0), QLine(1, 1, 10, 10), QLine(10, 1, 1, 10));
}

int ToWidgetSize(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

std::int64_t CodePoints(const std::string& text) {
  return std::count_if(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

}  // namespace

TEingabeDialog::TEingabeDialog(QWidget* parent) : QDialog(parent) {
  // A dialog border without title-bar buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Eingabe"));
  setFont(SansSerifBold(11));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);
  resize(336, DesignHeight);

  OKBtn = new QPushButton(TickPicture(), QStringLiteral("OK"), this);
  OKBtn->setGeometry(56, 108, 81, 29);
  OKBtn->setDefault(true);

  Label1 = new QLabel(QStringLiteral("String-Eingabe"), this);
  Label1->setGeometry(0, 24, 104, 16);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(SansSerifBold(15));

  Edit = new QLineEdit(QStringLiteral("Eingabestring"), this);
  Edit->setGeometry(108, 65, 121, 21);
  Edit->setMaxLength(std::numeric_limits<int>::max());  // a text is never cut

  EscBtn = new QPushButton(CrossPicture(), QStringLiteral("Abbruch"), this);
  EscBtn->setGeometry(208, 108, 89, 29);
  EscBtn->setToolTip(QStringLiteral("Abbruch des Programmes"));
  // Enter always means OK, even when the cancel button holds the focus: ending the program
  // takes the button itself or Esc.
  EscBtn->setAutoDefault(false);

  QObject::connect(OKBtn, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(EscBtn, &QPushButton::clicked, this, [this] { EscBtnClick(); });
  OKBtn->setFocus();
}

void TEingabeDialog::Naechster() {
  Edit->setFocus(Qt::ActiveWindowFocusReason);
  Edit->selectAll();
}

void TEingabeDialog::EscBtnClick() {
  platform::EndProgram(0);
}

bool TEingabeDialog::event(QEvent* e) {
  const bool handled = QDialog::event(e);
  if (e->type() == QEvent::WindowActivate) Naechster();
  return handled;
}

void TEingabeDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  activateWindow();  // there may be no window manager to do it
  // Not every platform sends a new activation when the dialog is shown again.
  Naechster();
}

void TEingabeDialog::keyPressEvent(QKeyEvent* e) {
  // Esc acts as the cancel button; only a close by the window system returns the text.
  if (e->key() == Qt::Key_Escape) EscBtnClick();
  QDialog::keyPressEvent(e);
}

void CreateEingabeDialog() {
  if (State.EingabeDialog == nullptr) State.EingabeDialog = new TEingabeDialog();
}

void DestroyEingabeDialog() {
  delete State.EingabeDialog;
  State.EingabeDialog = nullptr;
}

TEingabeDialog* EingabeDialog() {
  return State.EingabeDialog;
}

namespace {

// Room for the prompt and for the edit field's provisional width, which starts from the width
// the previous question left and follows the text's.
std::int64_t DialogWidth(const TEingabeDialog& dialog, std::int64_t promptWidth,
                         std::int64_t textWidth) {
  std::int64_t dialogWidth = 344;
  if (dialogWidth - 70 < promptWidth) dialogWidth = promptWidth + 70;
  std::int64_t editWidth = dialog.Edit->width();
  if (textWidth + 70 > editWidth)
    editWidth = textWidth + 70;
  else if (3 * textWidth < editWidth)
    editWidth = 3 * textWidth;
  if (editWidth + 70 > dialogWidth) dialogWidth = editWidth + 70;
  return dialogWidth;
}

// OK and cancel with three equal gaps around them.
void PlaceButtons(TEingabeDialog& dialog, std::int64_t dialogWidth) {
  const std::int64_t okWidth = dialog.OKBtn->width();
  const std::int64_t okLeft = (dialogWidth - okWidth - dialog.EscBtn->width()) / 3;
  dialog.OKBtn->move(ToWidgetSize(okLeft), dialog.OKBtn->y());
  dialog.EscBtn->move(ToWidgetSize(2 * okLeft + okWidth), dialog.EscBtn->y());
}

// The edit field centred, as wide as the text but at least 150 pixels, holding the text.
void PlaceEdit(TEingabeDialog& dialog, std::int64_t dialogWidth, std::int64_t textWidth,
               const QString& text) {
  const std::int64_t editWidth = textWidth < 150 ? 150 : textWidth;
  dialog.Edit->setGeometry(ToWidgetSize((dialogWidth - editWidth) / 2), dialog.Edit->y(),
                           ToWidgetSize(editWidth), dialog.Edit->height());
  dialog.Edit->clear();
  dialog.Edit->setText(text);
}

// The prompt centred, as wide as its text.
void PlaceLabel(TEingabeDialog& dialog, std::int64_t dialogWidth, const QString& prompt,
                const QFontMetrics& labelMetrics) {
  dialog.Label1->setText(prompt);
  const std::int64_t labelWidth = labelMetrics.horizontalAdvance(prompt);
  dialog.Label1->setGeometry(ToWidgetSize((dialogWidth - labelWidth) / 2), dialog.Label1->y(),
                             ToWidgetSize(labelWidth), dialog.Label1->height());
}

// Centred over the drawing window's client area, or the screen when there is none. Qt's size is
// the client size; with no frame drawn by this program the outer and the client width coincide.
void CentreOverDrawingWindow(TEingabeDialog& dialog, std::int64_t dialogWidth) {
  dialog.setFixedSize(ToWidgetSize(dialogWidth), dialog.height());
  int clientX = 0, clientY = 0, clientWidth = 0, clientHeight = 0;
  platform::DrawingWindowClientRect(clientX, clientY, clientWidth, clientHeight);
  if (clientWidth <= 0 || clientHeight <= 0) {
    clientWidth = platform::ScreenWidth();
    clientHeight = platform::ScreenHeight();
  }
  dialog.move(ToWidgetSize(clientX + (std::int64_t{clientWidth} - dialogWidth) / 2),
              ToWidgetSize(clientY + (std::int64_t{clientHeight} - dialog.height()) / 2));
}

// Without a window manager nobody hands the activation back; the start of a run waits for it.
// Deferred to the event loop, and skipped if the next dialog is open by then: the drawing
// window must not turn active between two questions.
void HandBackActivation() {
  QTimer::singleShot(0, [] {
    QWidget* window = platform::DrawingWindow();
    if (window != nullptr && QApplication::activeModalWidget() == nullptr) window->activateWindow();
  });
}

}  // namespace

void InputString(const std::string& prompt, std::string& text) {
  CreateEingabeDialog();
  TEingabeDialog& dialog = *State.EingabeDialog;
  const QString promptText = QString::fromUtf8(prompt);
  const QString editText = QString::fromUtf8(text);

  dialog.setToolTip(QString::fromUtf8(DialogHint));  // an empty hint shows nothing

  const QFontMetrics labelMetrics(dialog.Label1->font());
  const std::int64_t textWidth = 15 * CodePoints(text);
  const std::int64_t dialogWidth =
      DialogWidth(dialog, labelMetrics.horizontalAdvance(promptText), textWidth);
  PlaceButtons(dialog, dialogWidth);
  PlaceEdit(dialog, dialogWidth, textWidth, editText);
  PlaceLabel(dialog, dialogWidth, promptText, labelMetrics);
  dialog.Edit->setText(editText);
  CentreOverDrawingWindow(dialog, dialogWidth);
  dialog.setWindowTitle(QStringLiteral("Eingabe"));

  dialog.exec();  // the result does not matter: OK, Enter and a close all return the text
  text = dialog.Edit->text().toUtf8().toStdString();
  HandBackActivation();
}

}  // namespace graphics
