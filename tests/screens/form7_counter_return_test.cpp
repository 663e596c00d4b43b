// The counter return screen as the clerk works it: its layout and tab order, and a take-back
// that raises the stock, then finds the sale records of the goods and lowers those that hold
// at least what came back.
#include "screens/form7_counter_return.h"

#include <gtest/gtest.h>

#include "screens/goods_screen_fixture.h"
#include "shell/layout_check.h"

namespace korvane::testing {
namespace {

const ExpectedControl kForm7[] = {
    {"Command1", "QPushButton", "确   定", 7320, 4080, 2775, 855, 26.25},
    {"Label2", "QLabel", "请输入条码", 480, 4800, 2655, 615, 21.75},
    {"Label3", "QLabel", "请输入数量", 4200, 4800, 2655, 615, 21.75},
    {"Command2", "QPushButton", "清   屏", 7320, 5280, 2775, 855, 26.25},
    {"Text1", "QLineEdit", "", 360, 6000, 2775, 645, 26.25},
    {"Text2", "QLineEdit", "", 4080, 6000, 2775, 615, 26.25},
    {"Command3", "QPushButton", "退   出", 7320, 6480, 2775, 855, 26.25},
    {"Label1", "QLabel", "柜 台 退 货 界 面", 1080, 7920, 7455, 975, 42},
};

const GoodsRecord kTea = record(201, U"绿茶", 50, 30, 8, 61, 5);
const GoodsRecord kSalt = record(202, U"食盐", 500, 2, 40, 12, 8);

class Form7Test : public GoodsScreenTest {
 protected:
  Form7Test() : GoodsScreenTest("Text2") {}
};

TEST_F(Form7Test, ControlsStandWhereTheLayoutPutsThem) {
  expectShownWindow<Form7>("Form7", {10785, 9255}, kForm7);
}

TEST_F(Form7Test, FocusStartsInTheBarcodeBoxAndTabRunsToTheExitButton) {
  Form7* screen = show<Form7>("Form7");
  EXPECT_EQ(focusPath(screen, 5),
            QStringList({"Text1", "Text2", "Command1", "Command2", "Command3", "Text1"}));
}

TEST_F(Form7Test, RaisesTheStockThenLowersEachSaleThatHoldsAtLeastWhatCameBack) {
  folder.writeStock({kSalt, kTea});
  folder.writeSales({record(1, U"绿茶", 50, 30, 5, 61, 5), record(2, U"食盐", 500, 2, 3, 12, 8),
                     record(3, U"绿茶", 50, 30, 2, 61, 5)});
  Form7* screen = show<Form7>("Form7");
  enterGoods(screen, "5", "2");

  EXPECT_EQ(folder.stockRecord(1), kSalt);
  EXPECT_EQ(folder.stockRecord(2), record(201, U"绿茶", 50, 30, 10, 61, 5));
  EXPECT_EQ(folder.salesRecord(1), record(1, U"绿茶", 50, 30, 3, 61, 5));
  EXPECT_EQ(folder.salesRecord(2), record(2, U"食盐", 500, 2, 3, 12, 8));
  // Holding exactly what came back, the sale is taken back in full.
  EXPECT_EQ(folder.salesRecord(3), record(3, U"绿茶", 50, 30, 0, 61, 5));
  EXPECT_EQ(readBytes(folder.salesPath()).size(), 3u * 22);
  // The stock pass's return line shows the quantity taken back, then one line per sale found.
  EXPECT_EQ(printedLines(screen), QStringList({" 201 绿茶         50  2  61  5 ", " 5 ", " 5 "}));
  EXPECT_TRUE(messages.texts().isEmpty());
  expectReadyForNextGoods(screen);
}

}  // namespace
}  // namespace korvane::testing
