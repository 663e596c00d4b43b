// The screen lifecycle through the shell: showing, loading, leaving by the exit button and by
// the window frame, a Load that fails, and ending the program from the main menu. A fake screen
// stands in for the real ones; its files are real files in a temporary folder.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <stdexcept>

#include "base/store_error.h"
#include "records/conversions.h"
#include "shell/form2_main_menu.h"
#include "shell/screen_window.h"
#include "support/data_folder.h"
#include "widgets/messages.h"
#include "widgets/report_area.h"

namespace korvane {
namespace {

// A FileSystem that forwards to the real one and notes each data file as it is closed.
class ClosingLog final : public FileSystemWrapper {
 public:
  ClosingLog() : FileSystemWrapper(posixFileSystem()) {}

  std::vector<std::string> closed;

  std::unique_ptr<File> openFile(const std::string& path) override {
    return std::make_unique<LoggedFile>(target().openFile(path), path, closed);
  }

 private:
  class LoggedFile final : public File {
   public:
    LoggedFile(std::unique_ptr<File> inner, std::string path, std::vector<std::string>& log)
        : inner_(std::move(inner)), path_(std::move(path)), log_(log) {}
    ~LoggedFile() override { log_.push_back(path_.substr(path_.rfind('/') + 1)); }
    std::uint64_t size() override { return inner_->size(); }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
      return inner_->readAt(offset, out, n);
    }
    void writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t n) override {
      inner_->writeAt(offset, data, n);
    }
    void truncate(std::uint64_t length) override { inner_->truncate(length); }
    void sync() override { inner_->sync(); }
    FileIdentity identity() override { return inner_->identity(); }
    void dropCachedPages() override { inner_->dropCachedPages(); }

   private:
    std::unique_ptr<File> inner_;
    std::string path_;
    std::vector<std::string>& log_;
  };

  FileSystem& real_ = posixFileSystem();
};

using enum ControlKind;

constexpr ControlSpec kFakeControls[] = {
    {.name = "Label1",
     .kind = Label,
     .caption = "条码",
     .twips = {120, 120, 3000, 495},
     .fontSize = 12,
     .tabIndex = 0},
    {.name = "Text1",
     .kind = TextBox,
     .twips = {120, 720, 3000, 495},
     .fontSize = 12,
     .tabIndex = 3},
    {.name = "Command1",
     .kind = Button,
     .caption = "确定",
     .twips = {120, 1320, 1500, 495},
     .fontSize = 12,
     .tabIndex = 1},
    {.name = "Command2",
     .kind = Button,
     .caption = "退出",
     .twips = {1800, 1320, 1500, 495},
     .tabIndex = 2},
};

// What outlives the fake screen's windows, as a screen's form-level state does.
struct FakeState {
  int presses = 0;
  int leaveSteps = 0;
  bool pressFails = false;
};

class FakeScreen : public ScreenWindow {
 public:
  FakeScreen(Shell& shell, const ScreenEntry& entry, FakeState& state)
      : ScreenWindow(shell, entry, {4800, 3600}, kFakeControls, "Command2"), state_(state) {
    onPress("Command1", &FakeScreen::confirm);
  }

 private:
  void beforeLeave() override { ++state_.leaveSteps; }

  void confirm() {
    ++state_.presses;
    if (state_.pressFails) throw overflowError("条码");
    report()->printLine(numberLine(std::int16_t(state_.presses)));
  }

  FakeState& state_;
};

// Two screens under the names, menu buttons and channels of the counter sale and the counter
// return; their windows are made by the tests' own factories.
constexpr ScreenEntry kFakeSale = {
    .formName = "Form6", .menuButton = "Command4", .stockChannel = 5, .salesChannel = 6};
constexpr ScreenEntry kFakeReturn = {
    .formName = "Form7", .menuButton = "Command7", .stockChannel = 8, .salesChannel = 9};

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    registerFake(shell, kFakeSale, sale);
    registerFake(shell, kFakeReturn, giveBack);
  }

  ~ShellTest() override {
    QApplication::closeAllWindows();
    processDeferredDeletes();
  }

  static void registerFake(Shell& shell, const ScreenEntry& entry, FakeState& state) {
    shell.registerScreen(entry, [&state](Shell& s, const ScreenEntry& shown) {
      return std::make_unique<FakeScreen>(s, shown, state);
    });
  }

  static void processDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static std::vector<int> openChannels(const Store& store) {
    std::vector<int> open;
    for (int channel = kFirstChannel; channel <= kLastChannel; ++channel)
      if (store.isOpen(channel)) open.push_back(channel);
    return open;
  }

  FakeScreen* show(const char* formName) {
    EXPECT_TRUE(shell.showScreen(QLatin1String(formName)));
    return static_cast<FakeScreen*>(shell.loadedScreen(QLatin1String(formName)));
  }

  testing::DataFolder folder;
  ClosingLog files;
  Store store{folder.path(), files};
  Shell shell{store, localTimeNow};
  MessageRecorder messages;
  FakeState sale;
  FakeState giveBack;
};

TEST_F(ShellTest, ShowingALoadedScreenAgainKeepsItsWindowBoxesAndLines) {
  FakeScreen* screen = show("Form6");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("Form6"));
  EXPECT_EQ(openChannels(store), (std::vector<int>{5, 6}));
  EXPECT_TRUE(testing::fileExists(folder.stockPath()));
  EXPECT_TRUE(testing::fileExists(folder.salesPath()));

  QTest::keyClicks(screen->textBox("Text1"), QStringLiteral("1001"));
  QTest::mouseClick(screen->button("Command1"), Qt::LeftButton);
  EXPECT_EQ(show("Form6"), screen);
  EXPECT_EQ(screen->textBox("Text1")->text(), QStringLiteral("1001"));
  EXPECT_EQ(screen->report()->lineCount(), 1);
  EXPECT_EQ(openChannels(store), (std::vector<int>{5, 6}));
  EXPECT_TRUE(messages.texts().isEmpty()) << "Load ran once only";
}

TEST_F(ShellTest, ScreenShownTakesTheFocusOnItsFirstControlInTabOrder) {
  FakeScreen* screen = show("Form6");
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  QStringList visited;
  for (int i = 0; i < 4; ++i) {
    visited << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited, QStringList({"Command1", "Command2", "Text1", "Command1"}))
      << "the label and the report's scroll bar take no focus";
  EXPECT_EQ(screen->report()->scrollBar()->focusPolicy(), Qt::NoFocus);
}

TEST_F(ShellTest, EnterInABoxPressesNoButton) {
  FakeScreen* screen = show("Form6");
  QTest::keyClick(screen->textBox("Text1"), Qt::Key_Return);
  QTest::keyClick(screen->textBox("Text1"), Qt::Key_Enter);
  EXPECT_EQ(sale.presses, 0);
}

TEST_F(ShellTest, ExitButtonClosesTheChannelsInOrderAndUnloadsTheScreen) {
  QPointer<FakeScreen> screen = show("Form6");
  QTest::keyClicks(screen->textBox("Text1"), QStringLiteral("1001"));
  QTest::mouseClick(screen->button("Command1"), Qt::LeftButton);

  QTest::mouseClick(screen->button("Command2"), Qt::LeftButton);
  EXPECT_EQ(files.closed, (std::vector<std::string>{"data1.dat", "dat2.dat"}));
  EXPECT_TRUE(openChannels(store).empty());
  EXPECT_EQ(sale.leaveSteps, 1);
  EXPECT_EQ(shell.loadedScreen(QStringLiteral("Form6")), nullptr);
  processDeferredDeletes();
  EXPECT_TRUE(screen.isNull()) << "the window is gone with its boxes and lines";

  FakeScreen* again = show("Form6");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->textBox("Text1")->text().isEmpty());
  EXPECT_EQ(again->report()->lineCount(), 0);
  EXPECT_EQ(again->report()->printPosition(), QPoint(0, 0));
  EXPECT_EQ(openChannels(store), (std::vector<int>{5, 6}));
  EXPECT_EQ(sale.presses, 1) << "form-level state outlives the window";
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ShellTest, ClosingThroughTheFrameLeavesTheScreenAsItsExitButtonDoes) {
  FakeScreen* screen = show("Form6");
  screen->close();
  EXPECT_TRUE(openChannels(store).empty());
  EXPECT_EQ(sale.leaveSteps, 1);
  EXPECT_EQ(shell.loadedScreen(QStringLiteral("Form6")), nullptr);

  processDeferredDeletes();
  ASSERT_NE(show("Form6"), nullptr);
  EXPECT_TRUE(messages.texts().isEmpty()) << "its channels opened anew, not found still open";
  EXPECT_EQ(openChannels(store), (std::vector<int>{5, 6}));
}

TEST_F(ShellTest, LoadWithoutTheDataFolderShowsTheErrorAndLeavesNothingOpen) {
  Store nowhere(folder.file("missing"), files);
  Shell shellOfNowhere(nowhere, localTimeNow);
  registerFake(shellOfNowhere, kFakeSale, sale);

  EXPECT_FALSE(shellOfNowhere.showScreen(QStringLiteral("Form6")));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("路径未找到\n")))
      << messages.texts()[0].toStdString();
  EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("data1.dat")));
  EXPECT_TRUE(openChannels(nowhere).empty());
  EXPECT_EQ(shellOfNowhere.loadedScreen(QStringLiteral("Form6")), nullptr);
  for (const QWidget* window : QApplication::topLevelWidgets())
    EXPECT_NE(window->objectName(), QStringLiteral("Form6")) << "the window is destroyed unseen";
}

TEST_F(ShellTest, LoadFailingOnItsSecondFileClosesTheFirstAgain) {
  store.openChannel(6, DataFile::Sales);  // as a screen that had not let go of it would have
  EXPECT_FALSE(shell.showScreen(QStringLiteral("Form6")));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("文件已打开")));
  EXPECT_EQ(openChannels(store), (std::vector<int>{6})) << "channel 5 closed again";
  EXPECT_EQ(files.closed, (std::vector<std::string>{"data1.dat"}));
}

// A window whose constructor wires a button its table does not make.
class MiswiredScreen : public ScreenWindow {
 public:
  MiswiredScreen(Shell& shell, const ScreenEntry& entry)
      : ScreenWindow(shell, entry, {4800, 3600}, kFakeControls, "Command2") {
    onPress("Command9", [] {});
  }
};

// Asking for a control the table does not make, or for one of another kind, is a fault of the
// program and fails in every build: a window so built is never shown half wired, and the clerk
// is told.
TEST_F(ShellTest, AControlTheTableDoesNotMakeFailsLoudly) {
  FakeScreen* screen = show("Form6");
  ASSERT_NE(screen, nullptr);
  EXPECT_THROW(screen->textBox("Text9"), std::logic_error);
  EXPECT_THROW(screen->textBox("Command1"), std::logic_error) << "a button is no text box";
  EXPECT_THROW(screen->button("Text1"), std::logic_error);

  shell.registerScreen(kFakeReturn, [](Shell& s, const ScreenEntry& entry) {
    return std::make_unique<MiswiredScreen>(s, entry);
  });
  EXPECT_FALSE(shell.showScreen(QStringLiteral("Form7")));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("程序错误\n")))
      << messages.texts()[0].toStdString();
  EXPECT_TRUE(
      messages.texts()[0].contains(QStringLiteral("Form7 has no QPushButton named Command9")))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(shell.loadedScreen(QStringLiteral("Form7")), nullptr);
  EXPECT_EQ(openChannels(store), (std::vector<int>{5, 6}));
}

TEST_F(ShellTest, ErrorInAPressIsShownAndTheScreenGoesOn) {
  FakeScreen* screen = show("Form6");
  sale.pressFails = true;
  QTest::mouseClick(screen->button("Command1"), Qt::LeftButton);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_EQ(messages.texts()[0], QStringLiteral("溢出\n条码：允许 -32768 到 32767"));
  EXPECT_EQ(shell.loadedScreen(QStringLiteral("Form6")), screen);

  sale.pressFails = false;
  QTest::mouseClick(screen->button("Command1"), Qt::LeftButton);
  EXPECT_EQ(screen->report()->lineCount(), 1);
}

class MenuTest : public ShellTest {
 protected:
  MenuTest() { menu.show(); }

  void press(const char* button) {
    QTest::mouseClick(menu.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
  }

  Form2 menu{shell};
};

TEST_F(MenuTest, MenuButtonsShowTheirScreensAndAnUnknownScreenIsNothing) {
  press("Command4");
  press("Command7");
  EXPECT_NE(shell.loadedScreen(QStringLiteral("Form6")), nullptr);
  EXPECT_NE(shell.loadedScreen(QStringLiteral("Form7")), nullptr);
  EXPECT_EQ(openChannels(store), (std::vector<int>{5, 6, 8, 9}));

  press("Command1");  // Form1 is not registered here
  EXPECT_EQ(shell.loadedScreen(QStringLiteral("Form1")), nullptr);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(MenuTest, EndingTheProgramClosesEveryWindowAndChannelWithoutTheScreensExitSteps) {
  press("Command4");
  press("Command7");
  QPointer<ScreenWindow> sold = shell.loadedScreen(QStringLiteral("Form6"));
  press("Command6");
  EXPECT_TRUE(openChannels(store).empty());
  EXPECT_EQ(sale.leaveSteps + giveBack.leaveSteps, 0);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(shell.loadedScreen(QStringLiteral("Form6")), nullptr);
  EXPECT_EQ(shell.loadedScreen(QStringLiteral("Form7")), nullptr);
  processDeferredDeletes();
  EXPECT_TRUE(sold.isNull());
}

TEST_F(MenuTest, ClosingTheMenuLeavesTheScreensShownAndWorking) {
  press("Command4");
  menu.close();
  FakeScreen* screen = static_cast<FakeScreen*>(shell.loadedScreen(QStringLiteral("Form6")));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isVisible());
  QTest::mouseClick(screen->button("Command1"), Qt::LeftButton);
  EXPECT_EQ(screen->report()->lineCount(), 1);
  EXPECT_EQ(openChannels(store), (std::vector<int>{5, 6}));
}

}  // namespace
}  // namespace korvane
