// Where the clerk is sent back to after a message about what was typed, on every screen that
// takes typing: the box at fault has the focus and all of its text is selected, so the next
// keystroke or scan replaces it, and nothing was written. On the counter sale and the two return
// screens a scan starts in the barcode box whatever the fault: after a message about the quantity
// both boxes are emptied instead and the focus is in the barcode box. Each row presses the
// screen's Command1 with the mouse, which takes the focus to the button first.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <ostream>
#include <utility>
#include <vector>

#include "screens/box_names.h"
#include "screens/goods_entry.h"
#include "screens/goods_search.h"
#include "screens/printed_lines.h"
#include "screens/screen_fixture.h"
#include "screens/stock_in.h"

namespace korvane::testing {
namespace {

using Typed = std::vector<std::pair<const char*, QString>>;

struct FaultRow {
  const char* name;
  const char* formName;
  Typed typed;             // box by box, in this order
  QString messageStart;    // what the one message begins with
  const char* boxAtFault;  // where the focus is once the message is closed
  bool emptied = false;    // every box emptied, rather than each keeping what was typed

  friend void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }
};

// A stock-in that would be booked, with one box typed otherwise.
Typed stockIn(const char* box, const char* text) {
  Typed typed = {{"Text7", "5"},  {"Text1", "梨"}, {"Text2", "8"}, {"Text3", "9"},
                 {"Text4", "10"}, {"Text5", "11"}, {"Text6", "12"}};
  for (auto& [name, boxText] : typed)
    if (qstrcmp(name, box) == 0) boxText = QString::fromUtf8(text);
  return typed;
}

QString overflowIn(const char* box) {
  return QStringLiteral("溢出\n") + QString::fromUtf8(box);
}

// The one stock record, of barcode 4: 1000 more pieces would not fit its quantity.
const GoodsRecord kSoap = record(1, U"肥皂", 120, 5, 32000, 33, 4);

const FaultRow kRows[] = {
    {"StockInPurchaseNumberTooLarge", "Form1", stockIn("Text7", "40000"),
     overflowIn(kPurchaseNumberBox), "Text7"},
    {"StockInPurchaseNumberBelowOne", "Form1", stockIn("Text7", "0"),
     QStringLiteral("记录号错误\n进货号 0"), "Text7"},
    {"StockInPurchaseNumberTaken", "Form1", stockIn("Text7", "1"),
     QString::fromUtf8(kPurchaseNumberTakenMessage), "Text7"},
    {"StockInNetWeightNoNumber", "Form1", stockIn("Text2", "八两"),
     QStringLiteral("类型不匹配\n净重"), "Text2"},
    {"StockInNetWeightTooLarge", "Form1", stockIn("Text2", "40000"), overflowIn(kNetWeightBox),
     "Text2"},
    {"StockInUnitPriceTooLarge", "Form1", stockIn("Text3", "40000"), overflowIn(kUnitPriceBox),
     "Text3"},
    {"StockInQuantityTooLarge", "Form1", stockIn("Text4", "-40000"), overflowIn(kQuantityBox),
     "Text4"},
    {"StockInMakerCodeTooLarge", "Form1", stockIn("Text5", "&H10000"), overflowIn(kMakerCodeBox),
     "Text5"},
    {"StockInBarcodeTooLarge", "Form1", stockIn("Text6", "6901234567"), overflowIn(kBarcodeBox),
     "Text6"},
    {"SearchTermTooLarge", "Form4", {{"Text1", "99999"}}, overflowIn(kSearchTermBox), "Text1"},
    // Not an error, but the code typed finds nothing: the box keeps it, selected.
    {"SearchFindsNothing",
     "Form4",
     {{"Text1", "1234"}},
     QString::fromUtf8(kSoldOutMessage),
     "Text1"},
    {"SaleBarcodeTooLarge",
     "Form6",
     {{"Text1", "100110011"}, {"Text7", "1"}},
     overflowIn(kBarcodeBox),
     "Text1"},
    {"SaleQuantityTooLarge",
     "Form6",
     {{"Text1", "4"}, {"Text7", "40000"}},
     overflowIn(kQuantityBox),
     "Text1",
     true},
    {"SaleQuantityZero",
     "Form6",
     {{"Text1", "4"}, {"Text7", "0"}},
     QString::fromUtf8(kQuantityBelowOneMessage),
     "Text1",
     true},
    {"SaleQuantityNegative",
     "Form6",
     {{"Text1", "4"}, {"Text7", "-2"}},
     QString::fromUtf8(kQuantityBelowOneMessage),
     "Text1",
     true},
    {"CounterReturnBarcodeTooLarge",
     "Form7",
     {{"Text1", "40000"}, {"Text2", "1"}},
     overflowIn(kBarcodeBox),
     "Text1"},
    {"CounterReturnQuantityZero",
     "Form7",
     {{"Text1", "4"}, {"Text2", "0"}},
     QString::fromUtf8(kQuantityBelowOneMessage),
     "Text1",
     true},
    // The stock record's sum is what overflows, and the quantity typed is what the clerk mends.
    {"CounterReturnStockCannotTakeItBack",
     "Form7",
     {{"Text1", "4"}, {"Text2", "1000"}},
     QStringLiteral("溢出\n第 1 号库存记录的数量"),
     "Text1",
     true},
    {"SupplierReturnQuantityTooLarge",
     "Form8",
     {{"Text1", "4"}, {"Text2", "40000"}},
     overflowIn(kQuantityBox),
     "Text1",
     true},
    // A word reads as no number, 0.
    {"SaleQuantityAWord",
     "Form6",
     {{"Text1", "4"}, {"Text7", "两个"}},
     QString::fromUtf8(kQuantityBelowOneMessage),
     "Text1",
     true},
    {"SupplierReturnQuantityNegative",
     "Form8",
     {{"Text1", "4"}, {"Text2", "-1"}},
     QString::fromUtf8(kQuantityBelowOneMessage),
     "Text1",
     true},
    {"SupplierReturnBarcodeTooLarge",
     "Form8",
     {{"Text1", "32768"}, {"Text2", "1"}},
     overflowIn(kBarcodeBox),
     "Text1"},
};

class BoxAtFaultTest : public ScreenTest, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(BoxAtFaultTest, TheMessageSendsTheFocusToTheBoxWithItsWholeTextSelected) {
  const FaultRow& row = GetParam();
  folder.writeStock({kSoap});
  const ScreenWindow* screen = show<ScreenWindow>(row.formName);
  ASSERT_NE(screen, nullptr);
  const Bytes stockBefore = readBytes(folder.stockPath());
  const Bytes salesBefore = readBytes(folder.salesPath());
  for (const auto& [box, text] : row.typed) type(screen, box, text);
  click(screen, "Command1");

  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(row.messageStart))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(focusedControl(screen), QString::fromLatin1(row.boxAtFault));
  const QLineEdit* box = screen->textBox(row.boxAtFault);
  EXPECT_EQ(box->selectedText(), box->text());
  for (const auto& [name, text] : row.typed)
    EXPECT_EQ(boxText(screen, name), row.emptied ? QString() : text) << name;
  EXPECT_TRUE(printedLines(screen).isEmpty());
  EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(folder.salesPath()), salesBefore);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoxAtFaultTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::testing
