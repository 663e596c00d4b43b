// The keyboard on every window, driven on the real widgets: Enter and Return press the button in
// focus as Space does, Enter in a text box presses nothing but in the barcode and quantity boxes
// of the counter sale and the two returns, where it presses "确定", a key held down presses once,
// no button is a default button, and Escape closes no window.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "screens/screen_fixture.h"
#include "support/data_folder.h"
#include "widgets/report_area.h"

namespace korvane::testing {
namespace {

struct EnterKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
constexpr EnterKey kEnterKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

template <typename Control>
QList<Control*> controlsOf(const QWidget* window) {
  return window->findChildren<Control*>(QString(), Qt::FindDirectChildrenOnly);
}

// Counts the clicks of every button of a window.
class ClickCounter {
 public:
  explicit ClickCounter(const QWidget* window) {
    for (QPushButton* button : controlsOf<QPushButton>(window))
      spies_.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
  }
  int clicks() const {
    int total = 0;
    for (const auto& spy : spies_) total += int(spy->count());
    return total;
  }

 private:
  std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

class ButtonKeysTest : public ScreenTest {
 protected:
  ButtonKeysTest() { folder.writeStock({record(1, U"牙刷", 20, 4, 30, 15, 3)}); }

  ScreenWindow* shown(const char* formName) {
    if (ScreenWindow* screen = shell.loadedScreen(QLatin1String(formName))) return screen;
    return show<ScreenWindow>(formName);
  }
};

TEST_F(ButtonKeysTest, EnterAndReturnPressTheButtonInFocusOnEveryScreen) {
  for (const char* formName : everyFormName()) {
    ASSERT_NE(shown(formName), nullptr) << formName;
    QStringList buttonNames;
    for (const QPushButton* button : controlsOf<QPushButton>(shown(formName)))
      buttonNames << button->objectName();
    for (const QString& buttonName : buttonNames) {
      for (const EnterKey& key : kEnterKeys) {
        SCOPED_TRACE(QStringLiteral("%1 %2, %3").arg(formName, buttonName, key.name).toStdString());
        // The exit button leaves the screen: each key finds it shown again.
        QPushButton* button = shown(formName)->button(buttonName.toLatin1().constData());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
        button->setFocus();
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(button, key.key, key.modifiers);
        EXPECT_EQ(clicked.count(), 1);
        processDeferredDeletes();
      }
    }
  }
}

TEST_F(ButtonKeysTest, EnterOnAMenuButtonShowsItsScreen) {
  for (const char* formName : everyFormName()) {
    SCOPED_TRACE(formName);
    auto* button = menu.findChild<QPushButton*>(QLatin1String(menuButtonOf(formName)));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_NE(shell.loadedScreen(QLatin1String(formName)), nullptr);
  }
  auto* exit = menu.findChild<QPushButton*>(QStringLiteral("Command6"));
  exit->setFocus();
  QTest::keyClick(exit, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(menu.isVisible()) << "退     出 ends the program";
  for (const char* formName : everyFormName())
    EXPECT_EQ(shell.loadedScreen(QLatin1String(formName)), nullptr);
}

// The boxes whose Enter presses a button, as a scanner's Enter does: the barcode and quantity
// boxes of the three screens that take goods, each pressing its screen's "确定".
struct EnterPress {
  const char* formName;
  const char* box;
};
constexpr EnterPress kEnterPresses[] = {
    {"Form6", "Text1"}, {"Form6", "Text7"}, {"Form7", "Text1"},
    {"Form7", "Text2"}, {"Form8", "Text1"}, {"Form8", "Text2"},
};

bool pressesOnEnter(const char* formName, const QString& box) {
  for (const EnterPress& press : kEnterPresses)
    if (qstrcmp(press.formName, formName) == 0 && box == QLatin1String(press.box)) return true;
  return false;
}

// Enter in one of those boxes presses "确定" once and no other button, as does a press of it:
// the goods are sold, taken back or returned, and the boxes emptied.
TEST_F(ButtonKeysTest, EnterInTheBoxesOfTheGoodsScreensPressesConfirm) {
  for (const EnterPress& press : kEnterPresses) {
    ScreenWindow* screen = shown(press.formName);
    ASSERT_NE(screen, nullptr) << press.formName;
    for (const EnterKey& key : kEnterKeys) {
      SCOPED_TRACE(QStringLiteral("%1 %2, %3")
                       .arg(QLatin1String(press.formName), QLatin1String(press.box), key.name)
                       .toStdString());
      const ClickCounter clicks(screen);
      const QSignalSpy confirmed(screen->button("Command1"), &QPushButton::clicked);
      const int linesBefore = screen->report()->lineCount();
      QLineEdit* box = screen->textBox(press.box);
      screen->textBox("Text1")->setText(QStringLiteral("3"));
      box->setFocus();
      QTest::keyClick(box, key.key, key.modifiers);
      EXPECT_EQ(confirmed.count(), 1);
      EXPECT_EQ(clicks.clicks(), 1);
      EXPECT_GT(screen->report()->lineCount(), linesBefore);
      EXPECT_EQ(screen->textBox("Text1")->text(), QString());
    }
  }
  EXPECT_EQ(folder.stockRecord(1).quantity, 30 - 4 + 4 - 4)
      << "four pieces sold, four taken back, four returned to the supplier";
  EXPECT_TRUE(messages.texts().isEmpty());
}

// In a box of those a key held down presses once, and Enter with a modifier presses nothing.
TEST_F(ButtonKeysTest, EnterHeldDownInABoxPressesOnceAndWithAModifierNotAtAll) {
  ScreenWindow* sale = shown("Form6");
  ASSERT_NE(sale, nullptr);
  QLineEdit* barcode = sale->textBox("Text1");
  const QSignalSpy clicked(sale->button("Command1"), &QPushButton::clicked);
  barcode->setText(QStringLiteral("3"));
  barcode->setFocus();
  QTest::keyClick(barcode, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(barcode, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(barcode->text(), QStringLiteral("3"));

  QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(barcode, &first);
  // The first sale empties the box: a repeat that pressed again would sell an empty barcode.
  barcode->setText(QStringLiteral("3"));
  for (int i = 0; i < 5; ++i) {
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(barcode, &repeat);
  }
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(sale->report()->lineCount(), 1);
  EXPECT_EQ(folder.stockRecord(1), record(1, U"牙刷", 20, 4, 29, 15, 3));
  EXPECT_TRUE(messages.texts().isEmpty());
}

// The boxes of every other screen filled so that a press would write: Enter in them still
// presses nothing, writes nothing and says nothing.
TEST_F(ButtonKeysTest, EnterInAnyOtherTextBoxPressesNothing) {
  const Bytes stockBefore = readBytes(folder.stockPath());
  for (const char* formName : everyFormName()) {
    ScreenWindow* screen = shown(formName);
    ASSERT_NE(screen, nullptr) << formName;
    for (QLineEdit* box : controlsOf<QLineEdit>(screen)) {
      if (pressesOnEnter(formName, box->objectName())) continue;
      box->setText(QStringLiteral("3"));
      for (const EnterKey& key : kEnterKeys) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2, %3").arg(formName, box->objectName(), key.name).toStdString());
        const ClickCounter clicks(screen);
        box->setFocus();
        QTest::keyClick(box, key.key, key.modifiers);
        EXPECT_EQ(clicks.clicks(), 0);
        EXPECT_EQ(box->text(), QStringLiteral("3"));
        EXPECT_EQ(screen->report()->lineCount(), 0);
      }
    }
  }
  EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(folder.salesPath()), Bytes());
  EXPECT_TRUE(messages.texts().isEmpty());
}

// A clerk who holds Enter down on "确    定" sells once, as with Space.
TEST_F(ButtonKeysTest, AKeyHeldDownPressesOnce) {
  ScreenWindow* sale = shown("Form6");
  ASSERT_NE(sale, nullptr);
  type(sale, "Text1", QStringLiteral("3"));
  type(sale, "Text7", QStringLiteral("1"));
  // The first sale empties the boxes: the repeats that follow must not press again.
  QPushButton* sell = sale->button("Command1");
  sell->setFocus();
  const QSignalSpy clicked(sell, &QPushButton::clicked);
  QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(sell, &first);
  for (int i = 0; i < 5; ++i) {
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(sell, &repeat);
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(sell, &release);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(sale->report()->lineCount(), 1);
  EXPECT_EQ(folder.stockRecord(1), record(1, U"牙刷", 20, 4, 29, 15, 3));
}

TEST_F(ButtonKeysTest, EnterWithAModifierAndEnterOnADisabledButtonPressNothing) {
  ScreenWindow* stocktaking = shown("Form5");
  ASSERT_NE(stocktaking, nullptr);
  QPushButton* list = stocktaking->button("Command1");
  list->setFocus();
  const QSignalSpy clicked(list, &QPushButton::clicked);
  QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
  list->setEnabled(false);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(list, &enter);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(stocktaking->report()->lineCount(), 0);
}

TEST_F(ButtonKeysTest, EscapeClosesNoWindow) {
  for (const char* formName : everyFormName()) ASSERT_NE(shown(formName), nullptr) << formName;
  for (const char* formName : everyFormName()) {
    SCOPED_TRACE(formName);
    ScreenWindow* screen = shown(formName);
    for (QWidget* control : screen->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!(control->focusPolicy() & Qt::TabFocus)) continue;
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Escape);
    }
    processDeferredDeletes();
    EXPECT_EQ(shell.loadedScreen(QLatin1String(formName)), screen);
    EXPECT_TRUE(screen->isVisible());
  }
  QTest::keyClick(menu.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::Key_Escape);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace korvane::testing
