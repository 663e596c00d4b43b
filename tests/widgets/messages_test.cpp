// The message box the clerk sees, and runShowingError, which turns every StoreError into one.
#include "widgets/messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "records/conversions.h"
#include "shell/press.h"

namespace korvane {
namespace {

TEST(MessagesTest, RealBoxIsModalWithOneOkButtonNoIconAndTheApplicationTitle) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no modal message box is shown";
      return;
    }
    seen = true;
    EXPECT_TRUE(box->isModal());
    EXPECT_EQ(box->text(), QStringLiteral("此货已售完"));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Korvane"));
    box->button(QMessageBox::Ok)->click();
  });
  showMessage(nullptr, QStringLiteral("此货已售完"));
  EXPECT_TRUE(seen) << "showMessage returned before the box was closed";
}

// A title bar beside its title holds an icon and three buttons of about its own height, which
// is some two lines of its font: a box as narrow as its two characters would cut the title.
TEST(MessagesTest, AShortMessagesBoxIsWideEnoughForTheWholeTitle) {
  int width = 0;
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      width = box->width();
      box->close();
    }
  });
  showMessage(nullptr, QStringLiteral("好"));
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  EXPECT_GE(width, title.horizontalAdvance(QStringLiteral("Korvane")) + 4 * 2 * title.height());
}

TEST(MessagesTest, RecorderTakesTheBoxesPlaceAndGivesItBack) {
  MessageHandler before = setMessageHandler(nullptr);
  int shownBefore = 0;
  setMessageHandler([&](QWidget*, const QString&) { ++shownBefore; });
  {
    MessageRecorder recorder;
    showMessage(nullptr, QStringLiteral("一"));
    showMessage(nullptr, QStringLiteral("二"));
    EXPECT_EQ(recorder.texts(), (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
  }
  showMessage(nullptr, QStringLiteral("三"));
  EXPECT_EQ(shownBefore, 1);
  setMessageHandler(std::move(before));
}

TEST(PressTest, ACompletedPressShowsNothing) {
  MessageRecorder messages;
  bool ran = false;
  EXPECT_TRUE(runShowingError(nullptr, [&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(PressTest, AnErrorEndsThePressWithOneMessageAndWhatWasDoneStaysDone) {
  MessageRecorder messages;
  int steps = 0;
  EXPECT_FALSE(runShowingError(nullptr, [&] {
    ++steps;
    numberEntry(U"40000", "数量");
    ++steps;
  }));
  EXPECT_EQ(steps, 1);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_EQ(messages.texts()[0], QStringLiteral("溢出\n数量：允许 -32768 到 32767"));
}

TEST(PressTest, MessageNamesTheErrorWhatItConcernsAndWhatIsAllowed) {
  struct Case {
    const char* why;
    StoreError error;
    const char* message;
  };
  const Case cases[] = {
      {"a box that is no number", StoreError(ErrorKind::TypeMismatch, "净重"), "类型不匹配\n净重"},
      {"a counter past the range gets the range added", StoreError(ErrorKind::Overflow, "销售号"),
       "溢出\n销售号\n允许 -32768 到 32767"},
      {"the range given once only", overflowError("条码"), "溢出\n条码：允许 -32768 到 32767"},
      {"a missing folder", StoreError(ErrorKind::PathNotFound, "/nowhere/data1.dat"),
       "路径未找到\n/nowhere/data1.dat"},
      {"the system's own words", StoreError(ErrorKind::Io, "/data/data1.dat", "Input/output error"),
       "文件错误\n/data/data1.dat\nInput/output error"},
      {"disk full", StoreError(ErrorKind::DiskFull, "/data/dat2.dat", "No space left on device"),
       "磁盘已满\n/data/dat2.dat\nNo space left on device"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(errorMessage(c.error), QString::fromUtf8(c.message)) << c.why;
}

}  // namespace
}  // namespace korvane
