// What the barcode and quantity boxes of the counter sale and the two return screens hold, and
// where the focus goes, after each kind of press: a quantity refused, a press that found
// nothing, an error about the barcode, an error about no box, and the clear button. Once a
// message is closed the focus is in the barcode box, where the next scan starts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <ostream>

#include "screens/counter_return.h"
#include "screens/counter_sale.h"
#include "screens/goods_entry.h"
#include "screens/goods_screen_fixture.h"
#include "screens/supplier_return.h"

namespace korvane::testing {
namespace {

struct GoodsScreen {
  const char* formName;
  const char* quantityBox;
  const char* nothingFound;  // the message when no stock record qualified

  friend void PrintTo(const GoodsScreen& screen, std::ostream* os) { *os << screen.formName; }
};

const GoodsScreen kGoodsScreens[] = {
    {"Form6", "Text7", kGoodsSoldOutMessage},
    {"Form7", "Text2", kGoodsNeverSoldMessage},
    {"Form8", "Text2", kReturnFailedMessage},
};

// Goods of barcode 4 that every one of the screens acts on for a quantity of 1, and a sale of
// one piece of them, which the counter return takes back.
const GoodsRecord kSoap = record(401, U"肥皂", 120, 5, 10, 33, 4);
const GoodsRecord kSoapSale = record(1, U"肥皂", 120, 5, 1, 33, 4);

class GoodsBoxesTest : public GoodsScreenTest, public ::testing::WithParamInterface<GoodsScreen> {
 protected:
  GoodsBoxesTest() : GoodsScreenTest(GetParam().quantityBox) {
    folder.writeStock({kSoap});
    folder.writeSales({kSoapSale});
    screen = show<ScreenWindow>(GetParam().formName);
    // Loaded: both files are as the presses find them.
    stockBefore = readBytes(folder.stockPath());
    salesBefore = readBytes(folder.salesPath());
  }

  void expectFilesUnchanged() const {
    EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
    EXPECT_EQ(readBytes(folder.salesPath()), salesBefore);
  }

  ScreenWindow* screen = nullptr;
  Bytes stockBefore, salesBefore;
};

// Both boxes are emptied, the barcode too, so that the next scan is not taken for a quantity.
TEST_P(GoodsBoxesTest, AQuantityBelowOneIsRefusedAndTheBoxesAreEmptiedForTheNextGoods) {
  ASSERT_NE(screen, nullptr);
  // "0.4" rounds to 0 and blanks give 0; an empty box is one piece (scanner_test).
  for (const char* quantity : {"0", "-3", "0.4", " "}) {
    SCOPED_TRACE(quantity);
    messages.clear();
    enterGoods(screen, QStringLiteral("4"), QString::fromUtf8(quantity));
    EXPECT_EQ(messages.texts(), QStringList({kQuantityBelowOneMessage}));
    expectReadyForNextGoods(screen);
    EXPECT_TRUE(printedLines(screen).isEmpty());
    expectFilesUnchanged();
  }
}

TEST_P(GoodsBoxesTest, NothingFoundIsSaidAndTheBoxesAreEmptiedForTheNextGoods) {
  ASSERT_NE(screen, nullptr);
  enterGoods(screen, QStringLiteral("5"), QStringLiteral("1"));
  EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8(GetParam().nothingFound)}));
  expectReadyForNextGoods(screen);
  EXPECT_TRUE(printedLines(screen).isEmpty());
  expectFilesUnchanged();
}

TEST_P(GoodsBoxesTest, AnErrorIsShownAndTheBoxesKeepWhatWasTyped) {
  ASSERT_NE(screen, nullptr);
  enterGoods(screen, QStringLiteral("40000"), QStringLiteral("1"));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("溢出\n")))
      << messages.texts()[0].toStdString();
  expectBoxes(screen, QStringLiteral("40000"), QStringLiteral("1"));
  EXPECT_EQ(focusedControl(screen), QStringLiteral("Text1"));
  EXPECT_EQ(screen->textBox("Text1")->selectedText(), QStringLiteral("40000"));
  expectFilesUnchanged();
}

// A press that could not write (here the files are read only) says so; what was typed stays for
// the clerk to press again, and the barcode box has the focus, its text selected for a scan.
TEST_P(GoodsBoxesTest, AnErrorAboutNoBoxLeavesTheFocusInTheBarcodeBoxItsTextSelected) {
  ASSERT_NE(screen, nullptr);
  click(screen, "Command3");
  processDeferredDeletes();
  store.makeReadOnly();
  screen = show<ScreenWindow>(GetParam().formName);
  ASSERT_NE(screen, nullptr);
  enterGoods(screen, QStringLiteral("4"), QStringLiteral("1"));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(QString::fromUtf8(kReadOnlyRefusal)))
      << messages.texts()[0].toStdString();
  expectBoxes(screen, QStringLiteral("4"), QStringLiteral("1"));
  EXPECT_EQ(focusedControl(screen), QStringLiteral("Text1"));
  EXPECT_EQ(screen->textBox("Text1")->selectedText(), QStringLiteral("4"));
  expectFilesUnchanged();
}

TEST_P(GoodsBoxesTest, ClearErasesTheLinesEmptiesBothBoxesAndTouchesNoFile) {
  ASSERT_NE(screen, nullptr);
  enterGoods(screen, QStringLiteral("4"), QStringLiteral("1"));
  ASSERT_FALSE(printedLines(screen).isEmpty());
  const Bytes stockAfterPress = readBytes(folder.stockPath());
  type(screen, "Text1", QStringLiteral("4"));
  type(screen, quantityBox_, QStringLiteral("2"));

  click(screen, "Command2");
  EXPECT_TRUE(printedLines(screen).isEmpty());
  EXPECT_EQ(screen->report()->printPosition(), QPoint(0, 0));
  expectReadyForNextGoods(screen);
  EXPECT_EQ(readBytes(folder.stockPath()), stockAfterPress);
  EXPECT_TRUE(messages.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Screens, GoodsBoxesTest, ::testing::ValuesIn(kGoodsScreens),
                         [](const auto& info) { return std::string(info.param.formName); });

}  // namespace
}  // namespace korvane::testing
