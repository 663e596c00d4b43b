#include "screens/form8_supplier_return.h"

#include "screens/report_headings.h"

namespace korvane {
namespace {

using enum ControlKind;

// The tab order runs against the reading order, from the exit button Command3 to the clear button
// Command2 and up from the quantity box Text2 to the barcode box Text1; only the confirm button
// Command1 stands after Text1 rather than before Text2, and the focus starts in Text1. So a scan
// starts in the barcode box, and the Tab of a scan ending in Tab then Enter leads to "确   定":
// from either box a Tab never reaches "退   出", where the Enter would leave the screen, nor
// "清   屏".
constexpr ControlSpec kControls[] = {
    {.name = "Command1",
     .kind = Button,
     .caption = "确   定",
     .twips = {7560, 4200, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 1},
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
     .tabIndex = 0},
    {.name = "Command2",
     .kind = Button,
     .caption = "清   屏",
     .twips = {7560, 5400, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 3},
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
     .tabIndex = 4},
    {.name = "Command3",
     .kind = Button,
     .caption = "退   出",
     .twips = {7560, 6600, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 2},
    {.name = "Label1",
     .kind = Label,
     .caption = "业 务 退 货 界 面",
     .twips = {1560, 7920, 7335, 975},
     .fontSize = 42,
     .tabIndex = 7},
};

}  // namespace

Form8::Form8(Shell& shell, const ScreenEntry& entry, SupplierReturnState& state)
    : GoodsEntryWindow(shell, entry, kClientSize, kControls, "Text2"), state_(state) {
  onPress("Command1", &Form8::returnGoods);
}

void Form8::returnGoods() {
  showGoodsOutcome(returnToSupplier(store(), typedGoods(), state_), kSupplierReturnHeading);
}

}  // namespace korvane
