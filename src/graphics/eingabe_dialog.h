// The input dialog form: a prompt, a one-line edit field, OK and cancel. Includes Qt.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace graphics {

class TEingabeDialog : public QDialog {
 public:
  explicit TEingabeDialog(QWidget* parent = nullptr);

  QPushButton* OKBtn;
  QLabel* Label1;
  QLineEdit* Edit;
  QPushButton* EscBtn;

  // The dialog has become active: typing replaces the proposed text, Enter accepts it.
  void Naechster();
  // Ends the program; there is no way to cancel a single input.
  [[noreturn]] void EscBtnClick();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
};

// The one input dialog, made by CreateEingabeDialog; nullptr before it and after
// DestroyEingabeDialog.
TEingabeDialog* EingabeDialog();

}  // namespace graphics
