// The supplier return screen as the clerk works it: its layout and its tab order, which runs
// against the reading order but starts in the barcode box and leads from it to "确   定", and a
// return that takes the quantity from the first stock record of the goods before any other.
#include "screens/form8_supplier_return.h"

#include <gtest/gtest.h>

#include "screens/goods_screen_fixture.h"
#include "widgets/layout_check.h"

namespace korvane::testing {
namespace {

// Rows run from top to bottom, and from left to right where two controls share a top edge. The tab
// order can't be read from them; the focus test below checks it.
const ExpectedControl kForm8[] = {
    {"Command1", "QPushButton", "确   定", 7560, 4200, 2775, 855, 26.25},
    {"Label2", "QLabel", "请输入条码", 600, 4920, 2655, 615, 21.75},
    {"Text1", "QLineEdit", "", 4200, 4920, 2775, 645, 26.25},
    {"Command2", "QPushButton", "清   屏", 7560, 5400, 2775, 855, 26.25},
    {"Label3", "QLabel", "请输入数量", 480, 6240, 2655, 615, 21.75},
    {"Text2", "QLineEdit", "", 4200, 6240, 2775, 615, 26.25},
    {"Command3", "QPushButton", "退   出", 7560, 6600, 2775, 855, 26.25},
    {"Label1", "QLabel", "业 务 退 货 界 面", 1560, 7920, 7335, 975, 42},
};

class Form8Test : public GoodsScreenTest {
 protected:
  // The base class types the quantity into the box named here and expects it empty after a press
  // that went ahead.
  Form8Test() : GoodsScreenTest("Text2") {}
};

TEST_F(Form8Test, ControlsStandWhereTheLayoutPutsThem) {
  expectShownWindow<Form8>("Form8", {10785, 9240}, kForm8);
}

// From the barcode box a scan's Tab reaches "确   定", never "退   出" or "清   屏".
TEST_F(Form8Test, FocusStartsInTheBarcodeBoxAndTabRunsBackwardsFromConfirm) {
  Form8* screen = show<Form8>("Form8");
  EXPECT_EQ(focusPath(screen, 5),
            QStringList({"Text1", "Command1", "Command3", "Command2", "Text2", "Text1"}));
}

TEST_F(Form8Test, ReturningAllTheFirstRecordHoldsLeavesItAtZeroAndTheNextUntouched) {
  const GoodsRecord sugarBag = record(301, U"白糖", 1000, 9, 4, 70, 6);
  const GoodsRecord sugarBox = record(302, U"白糖箱", 5000, 40, 3, 70, 6);
  folder.writeStock({sugarBag, sugarBox});
  Form8* screen = show<Form8>("Form8");
  enterGoods(screen, "6", "4");

  EXPECT_EQ(folder.stockRecord(1), record(301, U"白糖", 1000, 9, 0, 70, 6));
  EXPECT_EQ(folder.stockRecord(2), sugarBox);
  EXPECT_EQ(printedLines(screen), QStringList({" 301 白糖         1000  4  70  6 "}));
  EXPECT_FALSE(fileExists(folder.salesPath())) << "the sales file plays no part";
  EXPECT_TRUE(messages.texts().isEmpty());
  expectReadyForNextGoods(screen);
}

}  // namespace
}  // namespace korvane::testing
