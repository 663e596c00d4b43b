#include "screens/form1_stock_in.h"

#include <QLineEdit>

#include "screens/box_names.h"
#include "widgets/number_format.h"

namespace korvane {
namespace {

using enum ControlKind;

// Top to bottom as the screen shows them; the purchase number Text7 stands at the top but comes
// last in the tab order. A row without a font size keeps the standard font.
constexpr ControlSpec kControls[] = {
    {.name = "Label1",
     .kind = Label,
     .caption = "进  货  界  面",
     .twips = {1920, 120, 6135, 975},
     .fontSize = 42,
     .tabIndex = 0},
    {.name = "Label8",
     .kind = Label,
     .caption = "进货号",
     .twips = {120, 2040, 975, 735},
     .fontSize = 14.25,
     .tabIndex = 16},
    {.name = "Text7", .kind = TextBox, .twips = {1200, 2040, 3135, 735}, .tabIndex = 15},
    {.name = "Command1",
     .kind = Button,
     .caption = "录入",
     .twips = {5040, 2520, 4215, 2295},
     .fontSize = 72,
     .tabIndex = 13},
    {.name = "Label2",
     .kind = Label,
     .caption = "品名",
     .twips = {120, 3120, 855, 615},
     .fontSize = 15.75,
     .tabIndex = 7},
    {.name = "Text1", .kind = TextBox, .twips = {1200, 3120, 3135, 615}, .tabIndex = 1},
    {.name = "Label3",
     .kind = Label,
     .caption = "净重",
     .twips = {240, 4200, 735, 495},
     .fontSize = 15.75,
     .tabIndex = 8},
    {.name = "Text2", .kind = TextBox, .twips = {1200, 4080, 3135, 615}, .tabIndex = 2},
    {.name = "Label4",
     .kind = Label,
     .caption = "单价",
     .twips = {120, 5040, 855, 375},
     .fontSize = 15.75,
     .tabIndex = 9},
    {.name = "Text3", .kind = TextBox, .twips = {1200, 4920, 3135, 615}, .tabIndex = 3},
    {.name = "Label5",
     .kind = Label,
     .caption = "数量",
     .twips = {120, 6000, 855, 495},
     .fontSize = 15.75,
     .tabIndex = 10},
    {.name = "Text4", .kind = TextBox, .twips = {1200, 5880, 3135, 615}, .tabIndex = 4},
    {.name = "Command2",
     .kind = Button,
     .caption = "结束",
     .twips = {5040, 6360, 4095, 2055},
     .fontSize = 72,
     .tabIndex = 14},
    {.name = "Label6",
     .kind = Label,
     .caption = "厂家代码",
     .twips = {120, 6960, 735, 495},
     .tabIndex = 11},
    {.name = "Text5", .kind = TextBox, .twips = {1200, 6840, 3135, 615}, .tabIndex = 5},
    {.name = "Label7",
     .kind = Label,
     .caption = "条码",
     .twips = {120, 7920, 855, 495},
     .fontSize = 15.75,
     .tabIndex = 12},
    {.name = "Text6", .kind = TextBox, .twips = {1200, 7920, 3135, 615}, .tabIndex = 6},
};

}  // namespace

Form1::Form1(Shell& shell, const ScreenEntry& entry, StockInState& state)
    : ScreenWindow(shell, entry, kClientSize, kControls, "Command2"),
      state_(state),
      purchaseNumberBox_(textBox("Text7")),
      nameBox_(textBox("Text1")),
      netWeightBox_(textBox("Text2")),
      unitPriceBox_(textBox("Text3")),
      quantityBox_(textBox("Text4")),
      makerCodeBox_(textBox("Text5")),
      barcodeBox_(textBox("Text6")) {
  nameBox(kPurchaseNumberBox, purchaseNumberBox_);
  nameBox(kNetWeightBox, netWeightBox_);
  nameBox(kUnitPriceBox, unitPriceBox_);
  nameBox(kQuantityBox, quantityBox_);
  nameBox(kMakerCodeBox, makerCodeBox_);
  nameBox(kBarcodeBox, barcodeBox_);
  onPress("Command1", &Form1::enter);
}

void Form1::enter() {
  const StockInEntry typed{.purchaseNumber = typedText(purchaseNumberBox_),
                           .name = typedText(nameBox_),
                           .netWeight = typedText(netWeightBox_),
                           .unitPrice = typedText(unitPriceBox_),
                           .quantity = typedText(quantityBox_),
                           .makerCode = typedText(makerCodeBox_),
                           .barcode = typedText(barcodeBox_)};
  const PressOutcome outcome = bookEntry(store(), typed, state_, systemNumberFormat());
  showOutcome(outcome);
  if (outcome.refused) {
    focusBoxAtFault(outcome.box == kBarcodeBox ? barcodeBox_ : purchaseNumberBox_);
    return;
  }
  emptyBoxes();
}

void Form1::emptyBoxes() {
  // Text1 to Text7 in turn: the purchase number, at the top, is emptied last.
  for (QLineEdit* box : {nameBox_, netWeightBox_, unitPriceBox_, quantityBox_, makerCodeBox_,
                         barcodeBox_, purchaseNumberBox_})
    box->clear();
}

}  // namespace korvane
