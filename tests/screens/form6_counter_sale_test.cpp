// The counter sale screen as the clerk works it: its layout and tab order, a sale of the quantity
// typed from the oldest stock records of the barcode first, under sale numbers that follow the
// stored sales and go on after the screen was left and shown again.
#include "screens/form6_counter_sale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <initializer_list>

#include "screens/goods_screen_fixture.h"
#include "widgets/layout_check.h"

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

// Barcode 7 on records 1 and 3, holding 10 and 4 (a restock at another price); between them goods
// of barcode 9.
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

TEST_F(Form6Test, SellsTheQuantityOnceTheOldestRecordFirstUnderConsecutiveSaleNumbers) {
  Form6* screen = show<Form6>("Form6");
  enterGoods(screen, "7", "3");
  // The sales file held 2 whole records: the sales of this run are numbered on from them.
  EXPECT_EQ(folder.salesRecord(3), record(3, U"大米", 500, 12, 3, 88, 7));
  EXPECT_EQ(readBytes(folder.salesPath()).size(), 3u * 22);
  EXPECT_EQ(stock(), (std::vector{withQuantity(kRice, 7), kSoySauce, kMillet}));
  EXPECT_EQ(printedLines(screen), QStringList({" 3 大米         500  12  3  88  7 "}));
  expectReadyForNextGoods(screen);

  enterGoods(screen, "7", "9");  // the first record gives what it holds, the restock the rest
  EXPECT_EQ(folder.salesRecord(4), record(4, U"大米", 500, 12, 7, 88, 7));
  EXPECT_EQ(folder.salesRecord(5), record(5, U"小米", 100, 3, 2, 88, 7));
  EXPECT_EQ(readBytes(folder.salesPath()).size(), 5u * 22);
  EXPECT_EQ(stock(), (std::vector{withQuantity(kRice, 0), kSoySauce, withQuantity(kMillet, 2)}));
  EXPECT_EQ(printedLines(screen).size(), 3);
  EXPECT_EQ(printedLines(screen).last(), QStringLiteral(" 5 小米         100  3  2  88  7 "));
  EXPECT_TRUE(messages.texts().isEmpty());
}

// A scanner is a keyboard: it types the code's digits into whatever has the focus, then its
// suffix. Set to Tab then Enter, one scan sells one piece: Tab moves from the barcode box to
// "确    定", Enter presses it, and the focus is back in the emptied barcode box. Set to Enter
// alone, the Enter in the barcode box sells. (scanner_test goes through the three screens.)
class ScannerTest : public Form6Test {
 protected:
  static void scan(const QString& digits, std::initializer_list<Qt::Key> suffix) {
    QTest::keyClicks(QApplication::focusWidget(), digits);
    for (const Qt::Key key : suffix) QTest::keyClick(QApplication::focusWidget(), key);
  }
  static constexpr std::initializer_list<Qt::Key> kTabThenEnter = {Qt::Key_Tab, Qt::Key_Return};
};

TEST_F(ScannerTest, EachScanEndingInTabThenEnterSellsOnePieceAndTheNextGoesIntoTheBarcodeBox) {
  Form6* screen = show<Form6>("Form6");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  const Bytes salesBefore = readBytes(folder.salesPath());
  scan(QStringLiteral("9"), kTabThenEnter);
  scan(QStringLiteral("7"), kTabThenEnter);

  // The two stored sales stay; the five stray bytes after them are written over by sale 3.
  Bytes sales(salesBefore.begin(), salesBefore.begin() + 2 * 22);
  const Bytes newSales =
      recordBytes({record(3, U"酱油", 250, 6, 1, 31, 9), record(4, U"大米", 500, 12, 1, 88, 7)});
  sales.insert(sales.end(), newSales.begin(), newSales.end());
  EXPECT_EQ(readBytes(folder.salesPath()), sales);
  EXPECT_EQ(readBytes(folder.stockPath()),
            recordBytes({withQuantity(kRice, 9), withQuantity(kSoySauce, 49), kMillet}));
  EXPECT_EQ(printedLines(screen).size(), 2);
  expectReadyForNextGoods(screen);
  EXPECT_EQ(QApplication::focusWidget(), screen->textBox("Text1"));
  EXPECT_TRUE(messages.texts().isEmpty());
}

// A code beyond the barcodes the files hold overflows. The message leaves the barcode box
// focused with all of it selected, so the next scan, whatever its suffix, replaces it and sells.
TEST_F(ScannerTest, AfterAnOverflowingScanTheNextScanReplacesItAndSells) {
  Form6* screen = show<Form6>("Form6");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  const Bytes stockBefore = readBytes(folder.stockPath());
  const Bytes salesBefore = readBytes(folder.salesPath());

  scan(QStringLiteral("3000030000"), {Qt::Key_Return});
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("溢出\n条码")))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(folder.salesPath()), salesBefore);
  EXPECT_EQ(QApplication::focusWidget(), screen->textBox("Text1"));
  EXPECT_EQ(screen->textBox("Text1")->selectedText(), QStringLiteral("3000030000"));

  scan(QStringLiteral("9"), kTabThenEnter);
  EXPECT_EQ(folder.salesRecord(3), record(3, U"酱油", 250, 6, 1, 31, 9));
  EXPECT_EQ(folder.stockRecord(2), withQuantity(kSoySauce, 49));
  expectReadyForNextGoods(screen);
  EXPECT_EQ(messages.texts().size(), 1);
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
