// The Menu key opens the screen's report menu wherever the focus is on a screen: on every text
// box and every button of every screen. An X11 desktop delivers the key first as a request for
// the focused control's context menu, and the key itself only then, to the menu that opened;
// the request is what is sent here (the key alone, as other desktops send it, is the report
// area's shortcut: report_menu_test). The right button on a text box keeps the box's own menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "screens/screen_fixture.h"

namespace korvane::testing {
namespace {

// The texts of the actions of the popup menu that `open` opens and waits in, which is closed
// again at once; empty when no menu opened.
QStringList menuOpenedBy(const std::function<void()>& open) {
  QStringList actions;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (const QAction* action : menu->actions())
      if (!action->isSeparator()) actions << action->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
  });
  open();
  QCoreApplication::processEvents();
  return actions;
}

// The Menu key on `control`, as X11 delivers it first.
void pressMenuKey(QWidget* control) {
  const QPoint inside = control->rect().center();
  QContextMenuEvent request(QContextMenuEvent::Keyboard, inside, control->mapToGlobal(inside));
  QApplication::sendEvent(control, &request);
}

const QStringList kReportMenu = {QStringLiteral("复制"), QStringLiteral("打印…"),
                                 QStringLiteral("另存为…")};

using MenuKeyTest = ScreenTest;

TEST_F(MenuKeyTest, OpensTheReportMenuOnEveryControlThatTakesTheFocus) {
  for (const char* formName : everyFormName()) {
    ScreenWindow* screen = show<ScreenWindow>(formName);
    ASSERT_NE(screen, nullptr) << formName;
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen)) << formName;
    QList<QWidget*> controls;
    for (QLineEdit* box : screen->findChildren<QLineEdit*>()) controls << box;
    for (QPushButton* button : screen->findChildren<QPushButton*>()) controls << button;
    for (QWidget* control : controls) {
      SCOPED_TRACE(std::string(formName) + " " + control->objectName().toStdString());
      control->setFocus(Qt::TabFocusReason);
      EXPECT_EQ(menuOpenedBy([&] { pressMenuKey(control); }), kReportMenu);
      EXPECT_EQ(screen->focusWidget(), control) << "the focus stays where it was";
    }
    screen->leave();
    processDeferredDeletes();
  }
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(MenuKeyTest, TheRightButtonOnATextBoxKeepsTheBoxsOwnMenu) {
  ScreenWindow* sale = show<ScreenWindow>("Form6");
  ASSERT_NE(sale, nullptr);
  QLineEdit* box = sale->textBox("Text1");
  const QPoint inside = box->rect().center();
  const QStringList offered = menuOpenedBy([&] {
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
    QApplication::sendEvent(box, &click);
  });
  EXPECT_FALSE(offered.isEmpty());
  EXPECT_NE(offered, kReportMenu);
}

}  // namespace
}  // namespace korvane::testing
