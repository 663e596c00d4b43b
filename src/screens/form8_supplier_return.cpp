/*
 * Lays out the supplier return window and wires its confirm button to one press over the stock
 * file alone. The press reads both boxes through typedGoods, lets returnToSupplier lower the stock
 * records, and gives the outcome to showGoodsOutcome, which prints it and decides whether the
 * boxes are emptied. GoodsEntryWindow supplies what the clear and exit buttons do.
 */
#include "screens/form8_supplier_return.h"

#include "screens/channels.h"
#include "screens/report_headings.h"

namespace korvane {
namespace {

using enum ControlKind;

// The tab order runs against the reading order: the focus starts on the exit button Command3.
constexpr ControlSpec kControls[] = {
    {.name = "Command1",
     .kind = Button,
     .caption = "确   定",
     .twips = {7560, 4200, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 2},
    {.name = "Label2",
     .kind = Label,
     .caption = "请输入条码",
     .twips = {600, 4920, 2655, 615},
     .fontSize = 21.75,
     .tabIndex = 6},
    {.name = "Text1",
     .kind = TextBox,
     .twips = {4200, 4920, 2775, 645},
     .fontSize = 26.25,
     .tabIndex = 4},
    {.name = "Command2",
     .kind = Button,
     .caption = "清   屏",
     .twips = {7560, 5400, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 1},
    {.name = "Label3",
     .kind = Label,
     .caption = "请输入数量",
     .twips = {480, 6240, 2655, 615},
     .fontSize = 21.75,
     .tabIndex = 5},
    {.name = "Text2",
     .kind = TextBox,
     .twips = {4200, 6240, 2775, 615},
     .fontSize = 26.25,
     .tabIndex = 3},
    {.name = "Command3",
     .kind = Button,
     .caption = "退   出",
     .twips = {7560, 6600, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 0},
    {.name = "Label1",
     .kind = Label,
     .caption = "业 务 退 货 界 面",
     .twips = {1560, 7920, 7335, 975},
     .fontSize = 42,
     .tabIndex = 7},
};

}  // namespace

// One channel is enough, as the return never touches the sales file. "Text2" must match a text box
// name in kControls, because the base looks the quantity box up by it.
Form8::Form8(Shell& shell, SupplierReturnState& state)
    : GoodsEntryWindow(shell, "Form8", kClientSize, kControls,
                       {{kSupplierReturnStockChannel, DataFile::Stock}}, "Text2"),
      state_(state) {
  onPress("Command1", &Form8::returnGoods);
}

void Form8::returnGoods() {
  showGoodsOutcome(returnToSupplier(store(), typedGoods(), state_), kSupplierReturnHeading);
}

}  // namespace korvane
