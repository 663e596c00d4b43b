// The goods search screen as the clerk works it: a maker code typed, "开始检索" clicked, the
// report lines read back; no match, searches piling up, "清  屏", and a number out of range.
#include "screens/form4_goods_search.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

#include "screens/goods_search.h"
#include "screens/printed_lines.h"
#include "screens/screen_fixture.h"
#include "widgets/layout_check.h"
#include "widgets/report_area.h"

namespace korvane {
namespace {

using testing::ExpectedControl;
using testing::printedLines;

// The screen as laid out, typed anew rather than taken from the program's own table.
const ExpectedControl kForm4[] = {
    {"Text1", "QLineEdit", "", 5760, 5280, 2655, 735, 26.25},
    {"Label2", "QLabel", "请输入检索词", 2160, 5400, 2295, 495, 18},
    {"Command1", "QPushButton", "开始检索", 840, 6240, 2535, 1575, 21.75},
    {"Command2", "QPushButton", "清  屏", 4440, 6240, 2535, 1575, 21.75},
    {"Command3", "QPushButton", "退   出", 8040, 6240, 2535, 1575, 21.75},
    {"Label1", "QLabel", "货 品 检 索 界 面", 1320, 8040, 7575, 1095, 42},
};

// The lines of maker code 77 (records 2, 5 and 9) and of -5 (record 4), typed out character by
// character: each number a sign place, its digits and a blank; the name all ten characters.
const QString kLinesOf77[] = {
    QStringLiteral(" 2 苹果         500  12  30  77  1001 "),
    QStringLiteral(" 5 abc       -1  0  32767  77 -32768 "),
    QStringLiteral(" 9 梨子香蕉       0  8  4  77  1009 "),
};
const QString kLineOfMinus5 = QStringLiteral(" 4 def        7  7  7 -5  1004 ");

class Form4Test : public testing::ScreenTest {
 protected:
  Form4Test() {
    using testing::record;
    // Maker code 77 at records 2, 5 and the last, 9; a goods number or a barcode of 77 is no
    // match.
    folder.writeStock({
        record(1, U"xyz", 1, 1, 1, 1, 1001),
        record(2, U"苹果", 500, 12, 30, 77, 1001),
        record(3, U"xyz", 3, 3, 3, 76, 77),
        record(4, U"def", 7, 7, 7, -5, 1004),
        record(5, U"abc", -1, 0, 32767, 77, -32768),
        record(6, U"xyz", 6, 6, 6, 78, 1006),
        record(77, U"xyz", 7, 7, 7, 7, 1007),
        record(8, U"xyz", 8, 8, 8, 0, 1008),
        record(9, U"梨子香蕉", 0, 8, 4, 77, 1009),
    });
  }

  Form4* showSearch() { return show<Form4>("Form4"); }

  // Types the maker code over what the box held and clicks "开始检索".
  static void search(const Form4* screen, const QString& makerCode) {
    type(screen, "Text1", makerCode);
    click(screen, "Command1");
  }
};

TEST_F(Form4Test, ControlsStandWhereTheLayoutPutsThem) {
  expectShownWindow<Form4>("Form4", {10890, 9285}, kForm4);
}

TEST_F(Form4Test, FocusStartsInTheEntryBoxAndTabRunsThroughTheThreeButtons) {
  Form4* screen = showSearch();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(testing::focusPath(screen, 4),
            QStringList({"Text1", "Command1", "Command2", "Command3", "Text1"}));
}

TEST_F(Form4Test, SearchPrintsOneLineForEachRecordOfTheMakerCodeInFileOrder) {
  Form4* screen = showSearch();
  ASSERT_NE(screen, nullptr);
  type(screen, "Text1", "77");
  QTest::keyClick(screen->textBox("Text1"), Qt::Key_Return);
  EXPECT_EQ(screen->report()->lineCount(), 0) << "Enter in the box starts no search";

  click(screen, "Command1");
  EXPECT_EQ(printedLines(screen), QStringList(std::begin(kLinesOf77), std::end(kLinesOf77)));
  EXPECT_TRUE(messages.texts().isEmpty());
  EXPECT_EQ(boxText(screen, "Text1"), QStringLiteral("77")) << "the box keeps what was sought";
  EXPECT_EQ(testing::readBytes(folder.stockPath()).size(), 9u * 22) << "the search writes nothing";
}

TEST_F(Form4Test, SearchesPileUpAndOneWithoutMatchSaysSoldOutAndPrintsNothing) {
  Form4* screen = showSearch();
  ASSERT_NE(screen, nullptr);
  search(screen, "77");
  search(screen, "-5");
  QStringList expected(std::begin(kLinesOf77), std::end(kLinesOf77));
  expected << kLineOfMinus5;
  EXPECT_EQ(printedLines(screen), expected);
  EXPECT_EQ(screen->report()->page().lineTop(3), 3 * screen->report()->page().lineHeight());
  EXPECT_TRUE(messages.texts().isEmpty());

  search(screen, "1234");
  EXPECT_EQ(messages.texts(), QStringList{kSoldOutMessage});
  EXPECT_EQ(printedLines(screen), expected) << "the earlier lines stay";
}

TEST_F(Form4Test, ClearScreenEmptiesTheBoxAndTheLinesAndTheNextSearchPrintsAtTheTop) {
  Form4* screen = showSearch();
  ASSERT_NE(screen, nullptr);
  search(screen, "77");
  click(screen, "Command2");
  EXPECT_EQ(boxText(screen, "Text1"), QString());
  EXPECT_EQ(screen->report()->lineCount(), 0);
  EXPECT_EQ(screen->report()->printPosition(), QPoint(0, 0));
  EXPECT_EQ(screen->focusWidget(), screen->textBox("Text1"));

  search(screen, "-5");
  EXPECT_EQ(printedLines(screen), QStringList{kLineOfMinus5});
  EXPECT_EQ(screen->report()->page().lineTop(0), 0);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(Form4Test, MakerCodeOutOfRangeIsAnOverflowAndNothingIsPrinted) {
  Form4* screen = showSearch();
  ASSERT_NE(screen, nullptr);
  search(screen, "40000");
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("溢出\n检索词")))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(screen->report()->lineCount(), 0);
}

TEST_F(Form4Test, ExitClosesChannel3AndTheScreenComesBackWithoutLines) {
  QPointer<Form4> screen = showSearch();
  ASSERT_NE(screen, nullptr);
  search(screen, "77");
  click(screen, "Command3");
  EXPECT_FALSE(store.isOpen(kSearchStockChannel));
  processDeferredDeletes();
  EXPECT_TRUE(screen.isNull());

  Form4* again = showSearch();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(boxText(again, "Text1"), QString());
  EXPECT_EQ(again->report()->lineCount(), 0);
  search(again, "77");
  EXPECT_EQ(again->report()->page().lineTop(0), 0);
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace korvane
