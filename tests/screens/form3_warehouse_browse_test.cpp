// The warehouse browse screen as the clerk works it: "查      询" pressed again and again over a
// real stock file, the seven boxes read after each press; leaving by the exit button and by the
// window frame, and a record booked on the stock-in screen meanwhile.
#include "screens/form3_warehouse_browse.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <array>

#include "screens/form1_stock_in.h"
#include "screens/screen_fixture.h"
#include "screens/warehouse_browse.h"
#include "widgets/layout_check.h"

namespace korvane {
namespace {

using testing::ExpectedControl;

// The screen as laid out, typed anew rather than taken from the program's own table.
const ExpectedControl kForm3[] = {
    {"Label1", "QLabel", "库房查询界面", 840, 120, 8895, 1455, 72},
    {"Label2", "QLabel", "货物号", 0, 2040, 855, 735, 14.25},
    {"Text1", "QLineEdit", "", 960, 2040, 3855, 735, 21.75},
    {"Command1", "QPushButton", "查      询", 5640, 2280, 4575, 2535, 26.25},
    {"Label3", "QLabel", "品名", 0, 3000, 855, 735, 14.25},
    {"Text2", "QLineEdit", "", 960, 3000, 3855, 735, 21.75},
    {"Label4", "QLabel", "净重", 0, 3960, 855, 735, 14.25},
    {"Text3", "QLineEdit", "", 960, 3960, 3855, 735, 21.75},
    {"Label5", "QLabel", "单价", 0, 4920, 855, 735, 14.25},
    {"Text4", "QLineEdit", "", 960, 4920, 3855, 735, 21.75},
    {"Command2", "QPushButton", "退     出", 5640, 5760, 4575, 2535, 36},
    {"Label6", "QLabel", "数量", 0, 5880, 855, 735, 14.25},
    {"Text5", "QLineEdit", "", 960, 5880, 3855, 735, 21.75},
    {"Label7", "QLabel", "厂家代码", 0, 6840, 855, 735, 0},
    {"Text6", "QLineEdit", "", 960, 6840, 3855, 735, 21.75},
    {"Label8", "QLabel", "条码", 0, 7800, 855, 735, 14.25},
    {"Text7", "QLineEdit", "", 960, 7800, 3855, 735, 21.75},
};

// What Text1..Text7 show after a press.
using Shown = std::array<QString, 7>;

// Names as the boxes show them: all ten characters, the filling blanks included.
const Shown kRecord1{"1", "abc       ", "500", "12", "30", "77", "1001"};
// The filling counts characters, not bytes: two Chinese characters take eight blanks here, the
// four of record 3 take six. 32767 here and -32768 in record 3 are the two ends of a signed 16-bit
// number.
const Shown kRecord2{"2", "苹果        ", "-5", "0", "7", "-1", "32767"};
const Shown kRecord3{"3", "梨子香蕉      ", "250", "8", "0", "77", "-32768"};
// The seventh box has a wording of its own, so the notice has to be compared box by box and not as
// one text repeated.
const Shown kNotice{"回到第一个纪录", "回到第一个纪录", "回到第一个纪录", "回到第一个纪录",
                    "回到第一个纪录", "回到第一个纪录", "回到一个记录"};

constexpr const char* kBoxes[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};

class Form3Test : public testing::ScreenTest {
 protected:
  // Runs before the test body, so the three records are in the file by the time a screen opens it;
  // a test that needs other contents replaces the file before showBrowse.
  Form3Test() {
    folder.writeStock({testing::record(1, U"abc", 500, 12, 30, 77, 1001),
                       testing::record(2, U"苹果", -5, 0, 7, -1, 32767),
                       testing::record(3, U"梨子香蕉", 250, 8, 0, 77, -32768)});
  }

  Form3* showBrowse() { return show<Form3>("Form3"); }

  // Presses "查      询" and gives what the boxes then show.
  static Shown query(const Form3* screen) {
    // Each call is a press and moves the browse on, so a test calls this once for each step and
    // keeps the result if it needs it twice.
    click(screen, "Command1");
    Shown shown;
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = boxText(screen, kBoxes[i]);
    return shown;
  }
};

TEST_F(Form3Test, ControlsStandWhereTheLayoutPutsThem) {
  expectShownWindow<Form3>("Form3", {10905, 9360}, kForm3);
}

TEST_F(Form3Test, FocusStartsInTheGoodsNumberAndTabRunsThroughTheBoxesThenTheButtons) {
  Form3* screen = showBrowse();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(testing::focusPath(screen, 9),
            QStringList({"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Command1",
                         "Command2", "Text1"}));
}

TEST_F(Form3Test, SevenPressesShowTheThreeRecordsTheNoticeAndTheRecordsAgain) {
  Form3* screen = showBrowse();
  ASSERT_NE(screen, nullptr);
  type(screen, "Text1", "99");  // nothing reads the boxes; the press replaces what they hold

  // The notice uses up a press of its own: press 4 shows it after record 3, and only press 5 is
  // back at record 1.
  const Shown expected[] = {kRecord1, kRecord2, kRecord3, kNotice, kRecord1, kRecord2, kRecord3};
  for (std::size_t press = 0; press < std::size(expected); ++press)
    EXPECT_EQ(query(screen), expected[press]) << "press " << press + 1;
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(Form3Test, RecordNeverWrittenShowsZerosAndTenZeroCharacters) {
  // One record of 22 zero bytes takes the place of the fixture's three.
  testing::writeBytes(folder.stockPath(), testing::Bytes(22, 0));
  Form3* screen = showBrowse();
  ASSERT_NE(screen, nullptr);
  // The number shown comes from the record's own bytes, hence 0 and not its position 1. The name
  // is ten characters of code 0, not blanks, and is built by count because a plain string literal
  // would end at the first of them.
  EXPECT_EQ(query(screen), (Shown{"0", QString(10, QChar(0)), "0", "0", "0", "0", "0"}));
}

TEST_F(Form3Test, LeavingByTheExitButtonOrTheFrameStartsTheNextBrowseAtRecord1) {
  for (const bool byFrame : {false, true}) {
    SCOPED_TRACE(byFrame ? "closed through the frame" : "exit button");
    QPointer<Form3> screen = showBrowse();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(query(screen), kRecord1);
    // Two presses leave record 3 as the next one, so record 1 after reopening can only come from a
    // fresh start.
    EXPECT_EQ(query(screen), kRecord2);

    if (byFrame)
      screen->close();
    else
      click(screen, "Command2");
    // Checked before the deferred deletes run: leaving must close the channel itself and not wait
    // for them.
    EXPECT_FALSE(store.isOpen(kBrowseStockChannel));
    processDeferredDeletes();
    EXPECT_TRUE(screen.isNull());

    Form3* again = showBrowse();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(boxText(again, "Text1"), QString()) << "loaded afresh, its boxes empty";
    EXPECT_EQ(query(again), kRecord1);
    // Leaves this screen too, so that the second pass starts with no browse screen open.
    click(again, "Command2");
    processDeferredDeletes();
  }
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(' ').toStdString();
}

TEST_F(Form3Test, RecordBookedOnTheStockInScreenAfterTheLastOneIsShownNext) {
  Form3* browse = showBrowse();
  ASSERT_NE(browse, nullptr);
  // Stops right after record 3; with nothing booked, the next press would show the notice.
  for (int press = 0; press < 3; ++press) query(browse);

  Form1* stockIn = show<Form1>("Form1");
  ASSERT_NE(stockIn, nullptr);
  const std::pair<const char*, const char*> entry[] = {
      {"Text7", "4"}, {"Text1", "橙"}, {"Text2", "60"},  {"Text3", "3"},
      {"Text4", "9"}, {"Text5", "77"}, {"Text6", "1004"}};
  for (const auto& [box, text] : entry) type(stockIn, box, QString::fromUtf8(text));
  click(stockIn, "Command1");

  // The fourth press finds record 4, so the end of the file is judged at the press and not
  // remembered from the load. The notice then comes one press later than it would have with three
  // records.
  EXPECT_EQ(query(browse), (Shown{"4", "橙         ", "60", "3", "9", "77", "1004"}));
  EXPECT_EQ(query(browse), kNotice);
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace korvane
