// The counter sale screen as the clerk works it: its layout and tab order, a sale from every
// stock record that holds enough, under sale numbers that follow the stored sales and go on
// after the screen was left and shown again.
#include "screens/form6_counter_sale.h"

#include <gtest/gtest.h>

#include "screens/goods_screen_fixture.h"
#include "shell/layout_check.h"

namespace korvane::testing {
namespace {

const ExpectedControl kForm6[] = {
    {"Label2", "QLabel", "请您输入货物条码", 480, 3360, 4335, 735, 26.25},
    {"Label8", "QLabel", "请您输入数量", 6240, 3360, 3495, 615, 26.25},
    {"Text1", "QLineEdit", "", 120, 4320, 5055, 975, 42},
    {"Text7", "QLineEdit", "", 5640, 4320, 5055, 975, 42},
    {"Command1", "QPushButton", "确    定", 3360, 5520, 4695, 840, 42},
    {"Command2", "QPushButton", "清    屏", 240, 6720, 4695, 855, 42},
    {"Command3", "QPushButton", "退    出", 5760, 6840, 4695, 855, 42},
    {"Label1", "QLabel", "柜 台 售 货 界 面", 1320, 7920, 8295, 1095, 48},
};

// Barcode 7 on records 1 and 3, holding 10 and 4; between them goods of barcode 9.
const GoodsRecord kRice = record(101, U"大米", 500, 12, 10, 88, 7);
const GoodsRecord kSoySauce = record(102, U"酱油", 250, 6, 50, 31, 9);
const GoodsRecord kMillet = record(103, U"小米", 100, 3, 4, 88, 7);

class Form6Test : public GoodsScreenTest {
 protected:
  Form6Test() : GoodsScreenTest("Text7") {
    folder.writeStock({kRice, kSoySauce, kMillet});
    // Two sales of an earlier run, and the first bytes of a third that never became a record.
    folder.writeSales({record(1, U"酱油", 250, 6, 2, 31, 9), record(2, U"酱油", 250, 6, 1, 31, 9)});
    Bytes sales = readBytes(folder.salesPath());
    sales.resize(sales.size() + 5, 0xEE);
    writeBytes(folder.salesPath(), sales);
  }

  std::vector<GoodsRecord> stock() const {
    return {folder.stockRecord(1), folder.stockRecord(2), folder.stockRecord(3)};
  }
};

TEST_F(Form6Test, ControlsStandWhereTheLayoutPutsThem) {
  expectShownWindow<Form6>("Form6", {10890, 9345}, kForm6);
}

TEST_F(Form6Test, FocusStartsInTheBarcodeBoxAndTheQuantityBoxComesLast) {
  Form6* screen = show<Form6>("Form6");
  EXPECT_EQ(focusPath(screen, 5),
            QStringList({"Text1", "Command1", "Command2", "Command3", "Text7", "Text1"}));
}

TEST_F(Form6Test, SellsFromEveryRecordThatHoldsEnoughUnderConsecutiveSaleNumbers) {
  Form6* screen = show<Form6>("Form6");
  enterGoods(screen, "7", "3");
  // The sales file held 2 whole records: the sales of this run are numbered on from them.
  EXPECT_EQ(folder.salesRecord(3), record(3, U"大米", 500, 12, 3, 88, 7));
  EXPECT_EQ(folder.salesRecord(4), record(4, U"小米", 100, 3, 3, 88, 7));
  EXPECT_EQ(readBytes(folder.salesPath()).size(), 4u * 22);
  EXPECT_EQ(stock(), (std::vector{withQuantity(kRice, 7), kSoySauce, withQuantity(kMillet, 1)}));
  EXPECT_EQ(printedLines(screen), QStringList({" 3 大米         500  12  3  88  7 ",
                                               " 4 小米         100  3  3  88  7 "}));
  expectReadyForNextGoods(screen);

  enterGoods(screen, "7", "5");  // the record left holding 1 is passed over
  EXPECT_EQ(folder.salesRecord(5), record(5, U"大米", 500, 12, 5, 88, 7));
  EXPECT_EQ(readBytes(folder.salesPath()).size(), 5u * 22);
  EXPECT_EQ(stock(), (std::vector{withQuantity(kRice, 2), kSoySauce, withQuantity(kMillet, 1)}));
  EXPECT_EQ(printedLines(screen).size(), 3);
  EXPECT_EQ(printedLines(screen).last(), QStringLiteral(" 5 大米         500  12  5  88  7 "));
  EXPECT_TRUE(messages.texts().isEmpty());
}

// The sales file is cut back behind the screen's back twice below, so that only saleCounter, not
// the file as a sale finds it, can number the sales.
TEST_F(Form6Test, SaleCounterStartsAtTheFirstLoadAndGoesOnAfterTheScreenIsShownAgain) {
  Form6* screen = show<Form6>("Form6");
  truncateTo(folder.salesPath(), 0);
  for (int sale = 0; sale < 3; ++sale) enterGoods(screen, "9", "1");
  EXPECT_EQ(folder.salesRecord(3), record(3, U"酱油", 250, 6, 1, 31, 9));
  EXPECT_EQ(folder.salesRecord(5), record(5, U"酱油", 250, 6, 1, 31, 9));
  EXPECT_EQ(readBytes(folder.salesPath()).size(), 5u * 22);
  click(screen, "Command3");
  EXPECT_FALSE(store.isOpen(5) || store.isOpen(6));
  processDeferredDeletes();

  truncateTo(folder.salesPath(), 2 * 22);
  screen = show<Form6>("Form6");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(printedLines(screen).isEmpty());
  enterGoods(screen, "9", "2");
  EXPECT_EQ(folder.salesRecord(6), record(6, U"酱油", 250, 6, 2, 31, 9));
  EXPECT_EQ(printedLines(screen), QStringList({" 6 酱油         250  6  2  31  9 "}));
  EXPECT_EQ(folder.stockRecord(2), withQuantity(kSoySauce, 45));
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace korvane::testing
