#include "screens/form1_stock_in.h"

#include <QLineEdit>

#include "screens/channels.h"
#include "shell/number_format.h"

namespace korvane {
namespace {

using enum ControlKind;

// Top to bottom as the screen shows them; the purchase number Text7 stands at the top but comes
// last in the tab order. A font size of 0 keeps the standard font.
constexpr ControlSpec kControls[] = {
    {"Label1", Label, "进  货  界  面", 1920, 120, 6135, 975, 42, 0},
    {"Label8", Label, "进货号", 120, 2040, 975, 735, 14.25, 16},
    {"Text7", TextBox, "", 1200, 2040, 3135, 735, 0, 15},
    {"Command1", Button, "录入", 5040, 2520, 4215, 2295, 72, 13},
    {"Label2", Label, "品名", 120, 3120, 855, 615, 15.75, 7},
    {"Text1", TextBox, "", 1200, 3120, 3135, 615, 0, 1},
    {"Label3", Label, "净重", 240, 4200, 735, 495, 15.75, 8},
    {"Text2", TextBox, "", 1200, 4080, 3135, 615, 0, 2},
    {"Label4", Label, "单价", 120, 5040, 855, 375, 15.75, 9},
    {"Text3", TextBox, "", 1200, 4920, 3135, 615, 0, 3},
    {"Label5", Label, "数量", 120, 6000, 855, 495, 15.75, 10},
    {"Text4", TextBox, "", 1200, 5880, 3135, 615, 0, 4},
    {"Command2", Button, "结束", 5040, 6360, 4095, 2055, 72, 14},
    {"Label6", Label, "厂家代码", 120, 6960, 735, 495, 0, 11},
    {"Text5", TextBox, "", 1200, 6840, 3135, 615, 0, 5},
    {"Label7", Label, "条码", 120, 7920, 855, 495, 15.75, 12},
    {"Text6", TextBox, "", 1200, 7920, 3135, 615, 0, 6},
};

// The order in which a booked entry empties the boxes.
constexpr const char* kBoxesEmptied[] = {"Text1", "Text2", "Text3", "Text4",
                                         "Text5", "Text6", "Text7"};

}  // namespace

std::span<const ControlSpec> Form1::controlTable() {
  return kControls;
}

Form1::Form1(Shell& shell, StockInState& state)
    : ScreenWindow(shell, "Form1", kClientSize, kControls,
                   {{kStockInStockChannel, DataFile::Stock}}, "Command2"),
      state_(state) {
  onPress("Command1", &Form1::enter);
}

void Form1::enter() {
  const StockInEntry typed{.purchaseNumber = boxText("Text7"),
                           .name = boxText("Text1"),
                           .netWeight = boxText("Text2"),
                           .unitPrice = boxText("Text3"),
                           .quantity = boxText("Text4"),
                           .makerCode = boxText("Text5"),
                           .barcode = boxText("Text6")};
  const PressOutcome outcome = bookEntry(store(), typed, state_, systemNumberFormat());
  showOutcome(outcome);
  if (outcome.refused) {
    textBox("Text7")->setFocus(Qt::OtherFocusReason);
    return;
  }
  emptyBoxes();
}

void Form1::emptyBoxes() {
  for (const char* box : kBoxesEmptied) textBox(box)->clear();
}

}  // namespace korvane
