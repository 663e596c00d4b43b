// What the barcode and quantity boxes of the counter sale and the two return screens hold, and
// where the focus goes, after each kind of press: a quantity refused, a press that found
// nothing, an error, and the clear button.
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
  const char* nothingFound;   // the message when no stock record qualified
  bool sellsOnEmptyQuantity;  // an empty quantity box is one piece, not refused

  friend void PrintTo(const GoodsScreen& screen, std::ostream* os) { *os << screen.formName; }
};

const GoodsScreen kGoodsScreens[] = {
    {"Form6", "Text7", kGoodsSoldOutMessage, true},
    {"Form7", "Text2", kGoodsNeverSoldMessage, false},
    {"Form8", "Text2", kReturnFailedMessage, false},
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

TEST_P(GoodsBoxesTest, AQuantityBelowOneIsRefusedAndTheBoxesKeepWhatWasTyped) {
  ASSERT_NE(screen, nullptr);
  // "0.4" rounds to 0 and blanks give 0, as does the empty box where it sells nothing.
  for (const char* quantity : {"0", "-3", "", "0.4", " "}) {
    if (GetParam().sellsOnEmptyQuantity && *quantity == '\0') continue;
    SCOPED_TRACE(quantity);
    messages.clear();
    enterGoods(screen, QStringLiteral("4"), QString::fromUtf8(quantity));
    EXPECT_EQ(messages.texts(), QStringList({kQuantityBelowOneMessage}));
    expectBoxes(screen, QStringLiteral("4"), QString::fromUtf8(quantity));
    EXPECT_EQ(focusedControl(screen), QString::fromLatin1(quantityBox_));
    EXPECT_EQ(screen->textBox(quantityBox_)->selectedText(), QString::fromUtf8(quantity));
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
