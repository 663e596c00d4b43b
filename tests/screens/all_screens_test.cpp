// All seven screens open at once through the main menu: each on its own channels, a sale made on
// one seen at once by the others, and the menu's "退     出" ending them all.
#include <gtest/gtest.h>

#include <QPointer>
#include <cstring>
#include <utility>

#include "screens/printed_lines.h"
#include "screens/screen_fixture.h"

namespace korvane::testing {
namespace {

// Opens every screen of the catalogue over one stock record, then drives them by typing and
// clicking as a clerk would. The tests look at the channels held in the store, the lines the
// screens print and the records in the data folder, and expect no message box to have appeared.
// The menu's own buttons are tested last, on a fixture that opens no screen beforehand.
class AllScreensTest : public ScreenTest {
 protected:
  AllScreensTest() {
    folder.writeStock({record(1, U"牙刷", 20, 4, 30, 15, 3)});
    for (const char* formName : allScreens) screens.push_back(show<ScreenWindow>(formName));
  }

  ScreenWindow* screen(const char* formName) const {
    return shell.loadedScreen(QLatin1String(formName));
  }

  const std::vector<const char*> allScreens = everyFormName();
  // In the order of allScreens, so one index serves both. A QPointer turns null when its window is
  // deleted, which lets the exit test ask about windows that are gone.
  std::vector<QPointer<ScreenWindow>> screens;
};

TEST_F(AllScreensTest, EachScreenHoldsTheFilesOnItsOwnChannels) {
  for (std::size_t i = 0; i < allScreens.size(); ++i) {
    ASSERT_NE(screens[i], nullptr) << allScreens[i];
    EXPECT_TRUE(screens[i]->isVisible()) << allScreens[i];
  }
  std::vector<int> stockChannels, salesChannels;
  // Seven screens share ten channels. Since each must be open and is sorted by its file, a channel
  // left closed or opened on the wrong file fails here.
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) {
    ASSERT_TRUE(store.isOpen(channel)) << "channel " << channel;
    (store.fileOn(channel) == DataFile::Stock ? stockChannels : salesChannels).push_back(channel);
  }
  EXPECT_EQ(stockChannels, (std::vector{1, 2, 3, 4, 5, 8, 10}));
  EXPECT_EQ(salesChannels, (std::vector{6, 7, 9}));
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(AllScreensTest, ASaleIsListedAtOnceAndCanBeTakenBackAtOnce) {
  ScreenWindow* sale = screen("Form6");
  ScreenWindow* stocktaking = screen("Form5");
  ScreenWindow* counterReturn = screen("Form7");
  ASSERT_TRUE(sale && stocktaking && counterReturn);
  type(sale, "Text1", QStringLiteral("3"));
  type(sale, "Text7", QStringLiteral("5"));
  click(sale, "Command1");

  click(stocktaking, "Command1");
  click(stocktaking, "Command4");
  EXPECT_EQ(printedLines(stocktaking),
            QStringList({" 1 牙刷         20  4  25  15  3 ", " 1 牙刷         20  4  5  15  3 "}));

  type(counterReturn, "Text1", QStringLiteral("3"));
  type(counterReturn, "Text2", QStringLiteral("2"));
  click(counterReturn, "Command1");
  // The returned line leaves out the unit price 4 and shows the 2 given back in place of the
  // quantity. In the files the sale drops to 5 - 2 = 3 and the stock rises to 25 + 2 = 27.
  EXPECT_EQ(printedLines(counterReturn), QStringList({" 1 牙刷         20  2  15  3 ", " 3 "}));
  EXPECT_EQ(folder.salesRecord(1), record(1, U"牙刷", 20, 4, 3, 15, 3));
  EXPECT_EQ(folder.stockRecord(1), record(1, U"牙刷", 20, 4, 27, 15, 3));
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(AllScreensTest, TheMenusExitClosesEveryWindowAndEveryChannel) {
  QTest::mouseClick(menu.findChild<QPushButton*>(QStringLiteral("Command6")), Qt::LeftButton);
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel)
    EXPECT_FALSE(store.isOpen(channel)) << "channel " << channel;
  for (const char* formName : allScreens) EXPECT_EQ(screen(formName), nullptr) << formName;
  EXPECT_FALSE(menu.isVisible());
  // Leaving unloads a screen, but its window is deleted later from the event queue; the pointers
  // below turn null only once that has run.
  processDeferredDeletes();
  for (std::size_t i = 0; i < allScreens.size(); ++i)
    EXPECT_TRUE(screens[i].isNull()) << allScreens[i];
  EXPECT_TRUE(messages.texts().isEmpty());
}

using MenuButtonsTest = ScreenTest;

// The buttons typed anew rather than taken from the screen catalogue: each shows its screen and
// no other, and no screen of the catalogue is left out.
TEST_F(MenuButtonsTest, EachShowsItsScreen) {
  // Button and form numbers do not run in step, so each pair is spelled out. Command6 is absent
  // because it is the exit.
  const std::pair<const char*, const char*> kScreenOfButton[] = {
      {"Command1", "Form1"}, {"Command2", "Form3"}, {"Command3", "Form4"}, {"Command4", "Form6"},
      {"Command5", "Form5"}, {"Command7", "Form7"}, {"Command8", "Form8"},
  };
  EXPECT_EQ(std::size(kScreenOfButton), everyFormName().size());
  for (const auto& [button, formName] : kScreenOfButton) {
    SCOPED_TRACE(button);
    QTest::mouseClick(menu.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    EXPECT_NE(shell.loadedScreen(QLatin1String(formName)), nullptr) << formName;
    // Exactly one screen may be loaded: the one whose name matches. strcmp compares the
    // characters, where == would compare addresses.
    for (const char* other : everyFormName())
      EXPECT_EQ(shell.loadedScreen(QLatin1String(other)) != nullptr,
                std::strcmp(other, formName) == 0)
          << other;
    // The screen has to go before the next button is pressed, or it would count there as a second
    // loaded one. The null check is needed because EXPECT_NE above lets the test run on after a
    // failure.
    if (ScreenWindow* shown = shell.loadedScreen(QLatin1String(formName))) shown->leave();
    processDeferredDeletes();
  }
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace korvane::testing
