// The input dialog driven in-process on the offscreen platform: its geometry, typing, Enter,
// a close by the window system, the repeat on a wrong entry, and Esc ending the program.
#include "graphics/eingabe.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "graphics/colours.h"
#include "graphics/eingabe_dialog.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "platform/canvas.h"
#include "platform/system.h"
#include "platform/window_qt.h"

extern char** environ;

namespace {

using graphics::EingabeDialog;
using graphics::TEingabeDialog;
using Action = std::function<void(TEingabeDialog&)>;

// Runs one action each time the dialog is shown modally, in order; each action must close it.
// Returns how many showings were handled.
class DialogDriver {
 public:
  explicit DialogDriver(std::deque<Action> actions) : actions_(std::move(actions)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal != EingabeDialog() || !modal->isVisible()) return;
      if (actions_.empty()) {
        ADD_FAILURE() << "the dialog was shown more often than expected";
        EingabeDialog()->close();
        return;
      }
      Action action = std::move(actions_.front());
      actions_.pop_front();
      ++shown_;
      action(*EingabeDialog());
    });
    timer_.start(5);
  }
  ~DialogDriver() { EXPECT_TRUE(actions_.empty()) << actions_.size() << " showings missing"; }
  int Shown() const { return shown_; }

 private:
  std::deque<Action> actions_;
  QTimer timer_;
  int shown_ = 0;
};

void Type(TEingabeDialog& dialog, const char* text) {
  QTest::keyClicks(dialog.Edit, QString::fromUtf8(text));
}
void Enter(TEingabeDialog& dialog) {
  QTest::keyClick(dialog.Edit, Qt::Key_Return);
}

std::string Text(const QString& s) {
  return s.toUtf8().toStdString();
}

// A fresh dialog for each test (its sizes carry over between calls), a drawing window of
// 1024 x 768 at the screen's origin, and a canvas for the bell characters.
class InputDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics::DestroyEingabeDialog();
    graphics::CreateEingabeDialog();
    window = std::make_unique<QWidget>();
    window->setWindowFlags(Qt::FramelessWindowHint);
    window->setGeometry(0, 0, 1024, 768);
    window->show();
    window->activateWindow();
    platform::SetDrawingWindow(window.get());
    screen = std::make_unique<graphics::Screen>(400, 100);
    canvas = &screen->Canvas();
    screen->InitColourTable();
    screen->SetTextFont("Courier", 10, 0);
    screen->SetTextBackground(graphics::WhiteIndex);
    screen->MoveTextCursor(10, 10);
  }
  void TearDown() override { platform::SetDrawingWindow(nullptr); }
  std::unique_ptr<QWidget> window;
  std::unique_ptr<graphics::Screen> screen;
  platform::Canvas* canvas = nullptr;
};

struct Geometry {
  int dialogWidth = 0, editLeft = 0, editWidth = 0, okLeft = 0, escLeft = 0;
};

Action Measure(Geometry& g) {
  return [&g](TEingabeDialog& dialog) {
    g = {dialog.width(), dialog.Edit->x(), dialog.Edit->width(), dialog.OKBtn->x(),
         dialog.EscBtn->x()};
    Enter(dialog);
  };
}

TEST_F(InputDialog, DesignedComponents) {
  TEingabeDialog& dialog = *EingabeDialog();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.OKBtn->text(), "OK");
  EXPECT_EQ(dialog.EscBtn->text(), "Abbruch");
  EXPECT_EQ(dialog.EscBtn->toolTip(), "Abbruch des Programmes");
  EXPECT_TRUE(dialog.OKBtn->toolTip().isEmpty());
  EXPECT_TRUE(dialog.OKBtn->isDefault());
  EXPECT_FALSE(dialog.OKBtn->icon().isNull());
  EXPECT_FALSE(dialog.EscBtn->icon().isNull());
  EXPECT_EQ(dialog.font().family(), "MS Sans Serif");
  EXPECT_EQ(dialog.font().pixelSize(), 11);
  EXPECT_TRUE(dialog.font().bold());
  EXPECT_EQ(dialog.Label1->font().pixelSize(), 15);
  EXPECT_TRUE(dialog.Label1->font().bold());
  EXPECT_EQ(dialog.Edit->font().pixelSize(), 11);  // from the form
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(dialog.Label1->geometry(), QRect(0, 24, 104, 16));
  EXPECT_EQ(dialog.Edit->geometry(), QRect(108, 65, 121, 21));
  EXPECT_EQ(dialog.OKBtn->geometry(), QRect(56, 108, 81, 29));
  EXPECT_EQ(dialog.EscBtn->geometry(), QRect(208, 108, 89, 29));
  EXPECT_EQ(dialog.height(), 167);
}

TEST_F(InputDialog, OrdinaryPromptCentredWithItsTextSelected) {
  std::string prompt = " Tag: ", text = "5";
  bool checked = false;
  DialogDriver driver({[&](TEingabeDialog& dialog) {
    EXPECT_EQ(dialog.width(), 344);
    EXPECT_EQ(dialog.height(), 167);
    EXPECT_EQ(dialog.Edit->width(), 150);
    EXPECT_EQ(dialog.Edit->x(), 97);
    EXPECT_EQ(dialog.OKBtn->x(), 58);
    EXPECT_EQ(dialog.EscBtn->x(), 197);
    EXPECT_EQ(dialog.OKBtn->y(), 108);
    EXPECT_EQ(dialog.Edit->y(), 65);
    EXPECT_EQ(dialog.Label1->text(), " Tag: ");
    const int labelWidth = QFontMetrics(dialog.Label1->font()).horizontalAdvance(" Tag: ");
    EXPECT_EQ(dialog.Label1->width(), labelWidth);
    EXPECT_EQ(dialog.Label1->x(), (344 - labelWidth) / 2);
    EXPECT_EQ(dialog.windowTitle(), "Eingabe");
    EXPECT_TRUE(dialog.toolTip().isEmpty());
    EXPECT_EQ(dialog.pos(), QPoint((1024 - 344) / 2, (768 - 167) / 2));
    EXPECT_EQ(dialog.Edit->text(), "5");
    EXPECT_EQ(dialog.Edit->selectedText(), "5");  // typing replaces the proposal
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit);
    checked = true;
    Type(dialog, "17");
    Enter(dialog);
  }});
  graphics::InputString(prompt, text);
  EXPECT_TRUE(checked);
  EXPECT_EQ(text, "17");
  EXPECT_FALSE(EingabeDialog()->isVisible());
  // The start of a run waits for the drawing window to be active again.
  EXPECT_TRUE(QTest::qWaitFor([] { return platform::DrawingWindowActive(); }, 2000));
}

TEST_F(InputDialog, WidthsDependOnThePreviousCall) {
  const std::string twenty = "12345678901234567890";
  const std::string forty = twenty + twenty;
  Geometry first, wide, afterWide, shortText;
  {
    DialogDriver driver({Measure(first), Measure(wide), Measure(afterWide), Measure(shortText)});
    std::string text = twenty;
    graphics::InputString("Wert", text);  // first call: 300 + 70 > 121
    EXPECT_EQ(text, twenty);              // Enter accepts the proposal unchanged
    text = forty;
    graphics::InputString("Wert", text);
    text = twenty;
    graphics::InputString("Wert", text);  // the 600 of the call before stands
    text = "5";
    graphics::InputString("Wert", text);  // 3 * 15 < 600: provisional 45
  }
  EXPECT_EQ(first.dialogWidth, 440);
  EXPECT_EQ(first.editWidth, 300);
  EXPECT_EQ(first.editLeft, 70);
  EXPECT_EQ(first.okLeft, 90);  // (440 - 81 - 89) div 3
  EXPECT_EQ(first.escLeft, 261);

  EXPECT_EQ(wide.dialogWidth, 740);  // 600 + 70 + 70
  EXPECT_EQ(wide.editWidth, 600);
  EXPECT_EQ(wide.editLeft, 70);

  EXPECT_EQ(afterWide.dialogWidth, 670);  // not 440 as at the first call
  EXPECT_EQ(afterWide.editWidth, 300);
  EXPECT_EQ(afterWide.editLeft, 185);
  EXPECT_EQ(afterWide.okLeft, 166);  // (670 - 170) div 3, the last gap takes the rest

  EXPECT_EQ(shortText.dialogWidth, 344);
  EXPECT_EQ(shortText.editWidth, 150);
}

TEST_F(InputDialog, LongPromptWidensTheDialog) {
  const std::string prompt = "Eine sehr lange Eingabeaufforderung fuer den Dialog: ";
  Geometry g;
  int labelWidth = 0;
  {
    DialogDriver driver({[&](TEingabeDialog& dialog) {
      labelWidth = QFontMetrics(dialog.Label1->font()).horizontalAdvance(QString::fromUtf8(prompt));
      g.dialogWidth = dialog.width();
      g.editLeft = dialog.Edit->x();
      EXPECT_EQ(dialog.Label1->x(), (dialog.width() - labelWidth) / 2);
      Enter(dialog);
    }});
    std::string text = "1";
    graphics::InputString(prompt, text);
  }
  ASSERT_GT(labelWidth, 274);
  EXPECT_EQ(g.dialogWidth, labelWidth + 70);
  EXPECT_EQ(g.editLeft, (labelWidth + 70 - 150) / 2);
}

TEST_F(InputDialog, WidthCountsCharactersNotBytes) {
  Geometry g;
  {
    DialogDriver driver({Measure(g)});
    std::string text =
        "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC"
        "\xC3\xA4\xC3\xB6\xC3\xBC";  // twelve umlauts, 24 bytes
    graphics::InputString("Wert", text);
    EXPECT_EQ(text,
              "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC"
              "\xC3\xA4\xC3\xB6\xC3\xBC");
  }
  EXPECT_EQ(g.editWidth, 180);  // 15 * 12
  EXPECT_EQ(g.dialogWidth, 344);
}

TEST_F(InputDialog, LongTextIsNotCut) {
  std::string text(40000, '7');
  const std::string original = text;
  DialogDriver driver({[](TEingabeDialog& dialog) { Enter(dialog); }});
  graphics::InputString("Wert", text);
  EXPECT_EQ(text, original);
}

TEST_F(InputDialog, CloseByTheWindowSystemReturnsTheText) {
  std::string text = "3";
  DialogDriver driver({[](TEingabeDialog& dialog) {
    Type(dialog, "1990");
    dialog.close();  // as the window manager's close does
  }});
  graphics::InputString("Jahr", text);
  EXPECT_EQ(text, "1990");
}

TEST_F(InputDialog, OkButtonReturnsTheText) {
  std::string text = "3";
  DialogDriver driver({[](TEingabeDialog& dialog) {
    Type(dialog, "x");
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  }});
  graphics::InputString("Wert", text);
  EXPECT_EQ(text, "x");
}

// Keys go wherever the focus is. At every showing, the second as well, it must be on the edit
// field with its text selected, so that typing replaces the proposal; and Enter means OK even
// when the cancel button holds the focus (only the button itself or Esc ends the program).
TEST_F(InputDialog, EveryShowingFocusesTheEditAndEnterMeansOk) {
  const auto typeAtFocus = [](TEingabeDialog& dialog, const char* typed) {
    // The dialog's own focus child: the application's focus follows once the platform has
    // activated the window, which may come a moment later.
    QWidget* focus = dialog.focusWidget();
    EXPECT_EQ(focus, dialog.Edit);
    EXPECT_TRUE(dialog.Edit->hasSelectedText());
    QTest::keyClicks(focus != nullptr ? focus : dialog.Edit, QString::fromUtf8(typed));
    QTest::keyClick(focus != nullptr ? focus : dialog.Edit, Qt::Key_Return);
  };
  DialogDriver driver({[&](TEingabeDialog& dialog) { typeAtFocus(dialog, "5"); },
                       [&](TEingabeDialog& dialog) { typeAtFocus(dialog, "7"); },
                       [](TEingabeDialog& dialog) {
                         dialog.EscBtn->setFocus();
                         QTest::keyClick(dialog.EscBtn, Qt::Key_Return);
                       }});
  std::string text = "1";
  graphics::InputString("Tag:", text);
  EXPECT_EQ(text, "5");
  graphics::InputString("Monat:", text);
  EXPECT_EQ(text, "7");
  graphics::InputString("Jahr:", text);
  EXPECT_EQ(text, "7");
}

TEST_F(InputDialog, IntegerRepeatsWithTheBellUntilItConverts) {
  std::string text = "5";
  std::int32_t value = 0;
  std::vector<std::string> shownTexts;
  const auto keep = [&](TEingabeDialog& dialog) {
    shownTexts.push_back(Text(dialog.Edit->text()));
  };
  const std::int32_t cursorBefore = screen->CursorX();
  DialogDriver driver({[&](TEingabeDialog& d) {
                         keep(d);
                         Type(d, "12 ");
                         Enter(d);
                       },
                       [&](TEingabeDialog& d) {
                         keep(d);
                         QTest::keyClick(d.Edit, Qt::Key_Delete);
                         Enter(d);
                       },
                       [&](TEingabeDialog& d) {
                         keep(d);
                         Type(d, "-42");
                         Enter(d);
                       }});
  graphics::InputInteger(*screen, "Tag", text, value);
  EXPECT_EQ(value, -42);
  EXPECT_EQ(text, "-42");
  EXPECT_EQ(driver.Shown(), 3);
  // The wrong entry comes back as typed.
  EXPECT_EQ(shownTexts, (std::vector<std::string>{"5", "12 ", ""}));
  // Two wrong entries, two bell characters at the cursor.
  const int bellWidth = canvas->TextWidth("\x07");
  ASSERT_GT(bellWidth, 0);
  EXPECT_EQ(screen->CursorX(), cursorBefore + 2 * bellWidth);
}

TEST_F(InputDialog, RealAcceptsACommaAndKeepsIt) {
  std::string text = "0.5";
  double value = 0;
  DialogDriver driver({[](TEingabeDialog& d) {
                         Type(d, "1.5 ");
                         Enter(d);
                       },
                       [](TEingabeDialog& d) {
                         Type(d, "");
                         Enter(d);
                       },  // "1.5 " again
                       [](TEingabeDialog& d) {
                         Type(d, "17,30");
                         Enter(d);
                       }});
  graphics::InputReal(*screen, "Uhrzeit", text, value);
  EXPECT_EQ(value, 17.30);
  EXPECT_EQ(text, "17,30");
  EXPECT_EQ(driver.Shown(), 3);
}

// Esc and the cancel button end the whole program with exit code 0; checked in a child
// process, this binary run again with a flag.
int RunChild(const char* flag) {
  const std::string self = platform::ExecutablePath();
  char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(flag), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(DialogEnd, EscKeyEndsTheProgram) {
  EXPECT_EQ(RunChild("--child-esc-key"), 0);
}
TEST(DialogEnd, CancelButtonEndsTheProgram) {
  EXPECT_EQ(RunChild("--child-esc-button"), 0);
}

// The child: shows the dialog, ends it as asked; returning from the dialog is a failure (3).
int ChildMain(int argc, char** argv, const std::string& flag) {
  QApplication application(argc, argv);
  graphics::CreateEingabeDialog();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != EingabeDialog()) return;
    if (flag == "--child-esc-key")
      QTest::keyClick(EingabeDialog()->Edit, Qt::Key_Escape);
    else
      QTest::mouseClick(EingabeDialog()->EscBtn, Qt::LeftButton);
    EingabeDialog()->close();  // only reached if the program did not end
  });
  timer.start(5);
  QTimer::singleShot(20000, [] { std::_Exit(4); });  // never hang the suite
  std::string text = "1";
  graphics::InputString("Wert", text);
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--child-", 8) == 0) return ChildMain(argc, argv, argv[i]);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The wait after a batch blocks the message loop; the picture drawn before it must be on the
// screen during the wait, not only after it. The window's painting is seen by its paint events,
// with no message handled in between.
TEST_F(InputDialog, WaitShowsTheDrawingFirst) {
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  window->installEventFilter(&counter);
  QApplication::processEvents();  // whatever was pending before the wait
  counter.paints = 0;
  graphics::DelayMs(1);
  EXPECT_EQ(counter.paints, 1);
  graphics::DelayMs(-1);  // no wait, nothing shown
  EXPECT_EQ(counter.paints, 1);
  window->removeEventFilter(&counter);
}
