// The program as the clerk starts it, for the screens' window tests: a data folder of real files,
// the store and the shell with every screen registered, the main menu shown, and the message
// boxes recorded instead of shown. Screens are shown through the menu's own buttons.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <optional>
#include <span>

#include "app/form_registry.h"
#include "shell/form2_main_menu.h"
#include "shell/layout_check.h"
#include "shell/messages.h"
#include "shell/screen_window.h"
#include "shell/shell.h"
#include "support/data_folder.h"

namespace korvane::testing {

// The menu button that shows the screen.
inline const char* menuButtonOf(const char* formName) {
  for (const MenuEntry& entry : kMenuEntries)
    if (std::strcmp(entry.formName, formName) == 0) return entry.button;
  ADD_FAILURE() << "no menu button shows " << formName;
  return "";
}

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    registerScreens(shell);
    menu.show();
  }

  ~ScreenTest() override {
    QApplication::closeAllWindows();
    processDeferredDeletes();
  }

  // Presses the menu button of the screen and gives the screen it shows; null when none is.
  template <typename Screen>
  Screen* show(const char* formName) {
    QTest::mouseClick(menu.findChild<QPushButton*>(QLatin1String(menuButtonOf(formName))),
                      Qt::LeftButton);
    return qobject_cast<Screen*>(shell.loadedScreen(QLatin1String(formName)));
  }

  // Shows the screen, which must be a Screen, and checks its window as expectWindow does.
  template <typename Screen>
  void expectShownWindow(const char* formName, ClientSize clientSize,
                         std::span<const ExpectedControl> controls) {
    const Screen* screen = show<Screen>(formName);
    ASSERT_NE(screen, nullptr) << formName;
    expectWindow(screen, formName, clientSize, controls);
  }

  // A window that has left is deleted once control returns to the event loop: this is that.
  static void processDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static void click(const ScreenWindow* screen, const char* buttonName) {
    QTest::mouseClick(screen->button(buttonName), Qt::LeftButton);
  }

  // Types into the box as the clerk does, over whatever it held: select all, then ASCII as keys
  // and every other run of characters committed by an input method, as a Chinese one does.
  static void type(const ScreenWindow* screen, const char* boxName, const QString& text) {
    QLineEdit* box = screen->textBox(boxName);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (qsizetype start = 0; start < text.size();) {
      const bool keys = text[start].unicode() < 0x80;
      qsizetype end = start;
      while (end < text.size() && (text[end].unicode() < 0x80) == keys) ++end;
      const QString run = text.mid(start, end - start);
      if (keys) {
        QTest::keyClicks(box, run);
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(run);
        QApplication::sendEvent(box, &commit);
      }
      start = end;
    }
  }

  static QString boxText(const ScreenWindow* screen, const char* boxName) {
    return screen->textBox(boxName)->text();
  }

  DataFolder folder;
  Store store{folder.path()};
  // The time the shell's clock tells: the system's until a test sets it.
  std::optional<LocalTime> now;
  Shell shell{store, [this] { return now ? *now : localTimeNow(); }};
  MessageRecorder messages;
  Form2 menu{shell};
};

}  // namespace korvane::testing
