// The stock-in screen as the clerk works it: typed into its boxes, "录入" clicked, the stock file
// checked byte by byte; a purchase number already booked, a net weight that is no number, and
// leaving by "结束".
#include "screens/form1_stock_in.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <array>
#include <filesystem>
#include <string>

#include "disk/data_folder.h"
#include "press/product_codes_file.h"
#include "records/product_code.h"
#include "screens/screen_fixture.h"
#include "screens/stock_in.h"
#include "widgets/layout_check.h"

namespace korvane {
namespace {

using testing::ExpectedControl;

// The screen as laid out, typed anew rather than taken from the program's own table.
const ExpectedControl kForm1[] = {
    {"Label1", "QLabel", "进  货  界  面", 1920, 120, 6135, 975, 42},
    {"Label8", "QLabel", "进货号", 120, 2040, 975, 735, 14.25},
    {"Text7", "QLineEdit", "", 1200, 2040, 3135, 735, 0},
    {"Command1", "QPushButton", "录入", 5040, 2520, 4215, 2295, 72},
    {"Label2", "QLabel", "品名", 120, 3120, 855, 615, 15.75},
    {"Text1", "QLineEdit", "", 1200, 3120, 3135, 615, 0},
    {"Label3", "QLabel", "净重", 240, 4200, 735, 495, 15.75},
    {"Text2", "QLineEdit", "", 1200, 4080, 3135, 615, 0},
    {"Label4", "QLabel", "单价", 120, 5040, 855, 375, 15.75},
    {"Text3", "QLineEdit", "", 1200, 4920, 3135, 615, 0},
    {"Label5", "QLabel", "数量", 120, 6000, 855, 495, 15.75},
    {"Text4", "QLineEdit", "", 1200, 5880, 3135, 615, 0},
    {"Command2", "QPushButton", "结束", 5040, 6360, 4095, 2055, 72},
    {"Label6", "QLabel", "厂家代码", 120, 6960, 735, 495, 0},
    {"Text5", "QLineEdit", "", 1200, 6840, 3135, 615, 0},
    {"Label7", "QLabel", "条码", 120, 7920, 855, 495, 15.75},
    {"Text6", "QLineEdit", "", 1200, 7920, 3135, 615, 0},
};

// Purchase number first, as it stands at the top, then the six fields.
constexpr const char* kBoxes[] = {"Text7", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
using Entry = std::array<QString, 7>;

class Form1Test : public testing::ScreenTest {
 protected:
  Form1* showStockIn() { return show<Form1>("Form1"); }

  static void typeEntry(const Form1* screen, const Entry& entry) {
    // Text and box are paired by index alone, so an Entry must keep the order of kBoxes: purchase
    // number, name, net weight, price, quantity, maker code, barcode.
    for (std::size_t i = 0; i < entry.size(); ++i) type(screen, kBoxes[i], entry[i]);
  }

  // Reads the boxes in the order typeEntry fills them, so the result compares directly with the
  // Entry typed. Compared with a default Entry it asks for seven empty boxes, since QString counts
  // null and empty as equal.
  static Entry boxTexts(const Form1* screen) {
    Entry texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = boxText(screen, kBoxes[i]);
    return texts;
  }

  // Books purchase numbers 1 to 3 into the stock file and gives its bytes.
  testing::Bytes stockOfThree() const {
    // The numbers run from 1 to 3 without a gap, which makes 4 the first free number in the tests
    // that start from this file.
    folder.writeStock({testing::record(1, U"abc", 1, 1, 1, 1, 1),
                       testing::record(2, U"def", 2, 2, 2, 2, 2),
                       testing::record(3, U"ghi", 3, 3, 3, 3, 3)});
    return testing::readBytes(folder.stockPath());
  }
};

TEST_F(Form1Test, ControlsStandWhereTheLayoutPutsThem) {
  expectShownWindow<Form1>("Form1", {10890, 9375}, kForm1);
}

TEST_F(Form1Test, FocusStartsInTheNameAndTheTabOrderEndsWithThePurchaseNumber) {
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  // Nine steps for nine controls, seven boxes and two buttons: the tenth name must be the first
  // again, which shows that the path closes into a ring and leaves none of them out.
  EXPECT_EQ(testing::focusPath(screen, 9),
            QStringList({"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Command1",
                         "Command2", "Text7", "Text1"}));
}

TEST_F(Form1Test, NewPurchaseNumberIsWrittenAtItsRecordAndEveryBoxIsEmptied) {
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(testing::readBytes(folder.stockPath()).size(), 0u) << "made empty by the Load";
  typeEntry(screen, {"5", "苹果", "500", "12", "30", "77", "1001"});
  click(screen, "Command1");

  const testing::Bytes file = testing::readBytes(folder.stockPath());
  // A record takes 22 bytes and number n starts at byte (n - 1) * 22. Number 5 therefore fills
  // bytes 88 to 109, and the 88 bytes before it must read as zeros.
  ASSERT_EQ(file.size(), 110u) << "records 1 to 4 were never written, record 5 was";
  EXPECT_EQ(testing::Bytes(file.begin(), file.begin() + 88), testing::Bytes(88, 0));
  // The 22 bytes are the number, ten bytes of name and five more numbers, each number two bytes
  // with the low one first: F401 is 500, 4D00 is 77. The name takes two bytes for each Chinese
  // character, four in all, and is filled up with six blanks (20).
  EXPECT_EQ(testing::toHex(testing::Bytes(file.begin() + 88, file.end())),
            testing::toHex(testing::fromHex("0500 C6BBB9FB202020202020 F401 0C00 1E00 4D00 E903")));
  EXPECT_EQ(boxTexts(screen), Entry());
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(Form1Test, PurchaseNumberAlreadyBookedWritesNothingAndKeepsTheBoxesForMending) {
  const testing::Bytes threeRecords = stockOfThree();
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  // The first record and the last; the net weight is left empty, and is not read on this path.
  for (const char* taken : {"1", "3"}) {
    SCOPED_TRACE(taken);
    // The whole list is compared below, so the message of the first pass has to go before the
    // second.
    messages.clear();
    const Entry typed{taken, "梨", "", "1", "2", "3", "4"};
    typeEntry(screen, typed);
    click(screen, "Command1");

    EXPECT_EQ(messages.texts(), QStringList{kPurchaseNumberTakenMessage});
    EXPECT_EQ(testing::readBytes(folder.stockPath()), threeRecords);
    EXPECT_EQ(boxTexts(screen), typed);
    EXPECT_EQ(screen->focusWidget(), screen->textBox("Text7"));
  }
}

// The stock file replaced while the screen is open (another file renamed over it, as a restore
// does): the stock-in tells the clerk to restart and writes neither the file the screen holds
// nor the one now at the path.
TEST_F(Form1Test, AStockFileReplacedWhileTheScreenIsOpenIsNotWrittenAndTheClerkIsTold) {
  const testing::Bytes threeRecords = stockOfThree();
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  // The rename below takes the name away from the file the screen has open; this second link keeps
  // that file reachable, so its bytes can still be checked afterwards.
  std::filesystem::create_hard_link(folder.stockPath(), folder.file("held"));
  folder.writeRecords(folder.file("restored"), {testing::record(1, U"xyz", 9, 9, 9, 9, 9)});
  const testing::Bytes restored = testing::readBytes(folder.file("restored"));
  std::filesystem::rename(folder.file("restored"), folder.stockPath());
  // Number 4 is free in both files, the held one with three records and the restored one with one,
  // so a taken number cannot be what stops the write.
  typeEntry(screen, {"4", "梨", "250", "8", "9", "10", "11"});
  click(screen, "Command1");

  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(QString::fromStdString(folder.stockPath()) + "：" +
                                           QString::fromUtf8(kDataFileReplacedRefusal)))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(testing::readBytes(folder.file("held")), threeRecords);
  EXPECT_EQ(testing::readBytes(folder.stockPath()), restored);
}

TEST_F(Form1Test, EmptyNetWeightOnANewNumberIsATypeMismatchAndTheScreenGoesOn) {
  const testing::Bytes threeRecords = stockOfThree();
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  const Entry typed{"4", "梨", "", "8", "9", "10", "11"};
  typeEntry(screen, typed);
  click(screen, "Command1");

  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("类型不匹配\n净重")))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(testing::readBytes(folder.stockPath()), threeRecords);
  EXPECT_EQ(boxTexts(screen), typed) << "the press changed nothing";

  // Only the net weight is typed again: the other six values must still be in their boxes for
  // record 4 to come out whole.
  type(screen, "Text2", "250");
  click(screen, "Command1");
  EXPECT_EQ(messages.texts().size(), 1);
  EXPECT_EQ(folder.stockRecord(4), testing::record(4, U"梨", 250, 8, 9, 10, 11));
}

TEST_F(Form1Test, NetWeightIsReadInTheSystemsNumberFormat) {
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  const QLocale system = QLocale::system();
  // Built from the system's own separators so that the test does not depend on the machine's
  // locale; with comma and point it reads 1,500.4. The expected 1500 shows that the group
  // separator is accepted and the fraction dropped.
  const QString netWeight = QStringLiteral("1") + system.groupSeparator() + QStringLiteral("500") +
                            system.decimalPoint() + QStringLiteral("4");
  // The four empty boxes after the net weight are booked as 0, unlike an empty net weight, which
  // is a type mismatch.
  typeEntry(screen, {"4", "梨", netWeight, "", "", "", ""});
  click(screen, "Command1");
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(' ').toStdString();
  EXPECT_EQ(folder.stockRecord(4), testing::record(4, U"梨", 1500, 0, 0, 0, 0));
}

std::string tableText(const testing::DataFolder& folder) {
  const testing::Bytes bytes = testing::readBytes(folder.file(kProductCodesFileName));
  return std::string(bytes.begin(), bytes.end());
}

// A scanner types the code printed on the goods into the barcode box and ends it with Tab (to
// "录入") and Enter, or with Enter alone, which in the barcode box presses nothing, so the clerk
// clicks "录入" once the entry is read over. A new code is given the smallest short barcode that no
// stock record carries (1 and 3 are taken here) and the clerk is told which; the record carries it,
// and the table on disk names the code. The same code again, a UPC-A scanned as its EAN-13 among
// them, books under the short barcode it has; digits that fit a short barcode are one.
TEST_F(Form1Test, ScannedProductCodesAreBookedUnderShortBarcodesThatTheClerkIsTold) {
  folder.writeStock(
      {testing::record(1, U"abc", 1, 1, 1, 1, 1), testing::record(2, U"def", 2, 2, 2, 2, 3)});
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  const struct {
    const char* purchaseNumber;
    const char* scanned;
    bool tabThenEnter;
    std::int16_t shortBarcode;
    const char* told;  // nullptr: no message
  } kScans[] = {
      {"3", "6901234567892", false, 2, "条码 6901234567892 记作短条码 2"},
      {"4", "96385074", true, 4, "条码 96385074 记作短条码 4"},
      {"5", "036000291452", false, 5, "条码 0036000291452 记作短条码 5"},
      {"6", "0036000291452", true, 5, nullptr},
      {"7", "6901234567892", false, 2, nullptr},
      {"8", "00001007", true, 1007, nullptr},
  };
  for (const auto& scan : kScans) {
    SCOPED_TRACE(scan.purchaseNumber);
    messages.clear();
    typeEntry(screen, {scan.purchaseNumber, "梨", "250", "8", "9", "10", scan.scanned});
    screen->textBox("Text6")->setFocus();  // the clerk tabs there and scans
    if (scan.tabThenEnter) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), screen->button("Command1"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
      const testing::Bytes before = testing::readBytes(folder.stockPath());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(testing::readBytes(folder.stockPath()), before);
      EXPECT_EQ(boxText(screen, "Text6"), QString::fromLatin1(scan.scanned));
      click(screen, "Command1");
    }
    EXPECT_EQ(messages.texts(), scan.told ? QStringList{scan.told} : QStringList());
    const int n = QString::fromLatin1(scan.purchaseNumber).toInt();
    EXPECT_EQ(folder.stockRecord(n),
              testing::record(std::int16_t(n), U"梨", 250, 8, 9, 10, scan.shortBarcode));
    EXPECT_EQ(boxTexts(screen), Entry());
  }
  EXPECT_EQ(testing::readBytes(folder.stockPath()).size(), 8u * 22);
  const std::string table = tableText(folder);
  EXPECT_TRUE(table.starts_with(
      "korvane product codes 1\n6901234567892 2\n96385074 4\n0036000291452 5\ncheck "))
      << table;
  EXPECT_EQ(table.size(), 24u + 16 + 11 + 16 + 15);
}

// A code whose check digit does not hold: told as a misread scan, nothing written (no table
// made), every box kept and the code selected in the barcode box, where the next scan replaces
// it.
TEST_F(Form1Test, AMisreadScanWritesNothingAndTheNextScanReplacesIt) {
  const testing::Bytes threeRecords = stockOfThree();
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  const Entry typed{"4", "梨", "250", "8", "9", "10", "6901234567893"};
  typeEntry(screen, typed);
  click(screen, "Command1");

  EXPECT_EQ(messages.texts(), QStringList{kMisreadScanMessage});
  EXPECT_EQ(testing::readBytes(folder.stockPath()), threeRecords);
  EXPECT_FALSE(testing::fileExists(folder.file(kProductCodesFileName)));
  EXPECT_EQ(boxTexts(screen), typed);
  EXPECT_EQ(screen->focusWidget(), screen->textBox("Text6"));
  EXPECT_EQ(screen->textBox("Text6")->selectedText(), QStringLiteral("6901234567893"));

  QTest::keyClicks(screen->textBox("Text6"), QStringLiteral("6901234567892"));
  click(screen, "Command1");
  EXPECT_EQ(messages.texts(),
            QStringList({kMisreadScanMessage, QStringLiteral("条码 6901234567892 记作短条码 4")}));
  EXPECT_EQ(folder.stockRecord(4), testing::record(4, U"梨", 250, 8, 9, 10, 4));
}

// A table that does not check out is told and kept as it is; the entry is not written.
TEST_F(Form1Test, ADamagedTableIsToldAndNothingIsWritten) {
  const testing::Bytes threeRecords = stockOfThree();
  const testing::Bytes damaged = {'k', 'o', 'r', 'v', 'a', 'n', 'e', '\n'};
  testing::writeBytes(folder.file(kProductCodesFileName), damaged);
  Form1* screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  typeEntry(screen, {"4", "梨", "250", "8", "9", "10", "6901234567892"});
  click(screen, "Command1");

  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(QString::fromUtf8(kDamagedProductCodesRefusal)))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(testing::readBytes(folder.stockPath()), threeRecords);
  EXPECT_EQ(testing::readBytes(folder.file(kProductCodesFileName)), damaged);
}

TEST_F(Form1Test, FinishClosesChannel1AndTheScreenShownAgainHasEmptyBoxes) {
  const testing::Bytes threeRecords = stockOfThree();
  // A QPointer turns null when its object is deleted, so the deletion can be checked below without
  // touching a dangling pointer.
  QPointer<Form1> screen = showStockIn();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(store.isOpen(kStockInStockChannel));
  typeEntry(screen, {"7", "梨", "1", "2", "3", "4", "5"});

  click(screen, "Command2");
  EXPECT_FALSE(store.isOpen(kStockInStockChannel));
  // The shell must have let go of the screen as soon as the click returns; the object itself is
  // only expected to be gone once the deferred deletes have run.
  EXPECT_EQ(shell.loadedScreen(QStringLiteral("Form1")), nullptr);
  processDeferredDeletes();
  EXPECT_TRUE(screen.isNull());
  EXPECT_EQ(testing::readBytes(folder.stockPath()), threeRecords);

  Form1* again = showStockIn();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(boxTexts(again), Entry());
  EXPECT_TRUE(store.isOpen(kStockInStockChannel));
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace korvane
