// The program as the clerk starts it, for the screens' window tests: a data folder of real files,
// the store and the shell of the program's screen catalogue, the main menu shown, and the message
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
#include <vector>

#include "app/screen_catalogue.h"
#include "shell/form2_main_menu.h"
#include "shell/screen_window.h"
#include "shell/shell.h"
#include "support/data_folder.h"
#include "widgets/layout_check.h"
#include "widgets/messages.h"

namespace korvane::testing {

// The form name of every screen of the catalogue, in its order: the screens a test over all of
// them goes through.
inline std::vector<const char*> everyFormName() {
  std::vector<const char*> names;
  for (const ScreenEntry& entry : screenCatalogue()) names.push_back(entry.formName);
  return names;
}

// The menu button that shows the screen, as the catalogue gives it.
inline const char* menuButtonOf(const char* formName) {
  for (const ScreenEntry& entry : screenCatalogue())
    if (std::strcmp(entry.formName, formName) == 0) return entry.menuButton;
  ADD_FAILURE() << "no menu button shows " << formName;
  return "";
}

// What showMessage does now, left in place.
inline MessageHandler currentMessageHandler() {
  MessageHandler current = setMessageHandler({});
  setMessageHandler(current);
  return current;
}

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { menu.show(); }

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
  Shell shell{store, screenCatalogue(), [this] { return now ? *now : localTimeNow(); }};
  // The program's own message box, taken before `messages` records in its place: a test that
  // works a real box shows it through this.
  const MessageHandler messageBox = currentMessageHandler();
  MessageRecorder messages;
  Form2 menu{shell};
};

}  // namespace korvane::testing
