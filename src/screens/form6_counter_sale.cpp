#include "screens/form6_counter_sale.h"

#include "screens/channels.h"
#include "screens/report_headings.h"

namespace korvane {
namespace {

using enum ControlKind;

// The quantity box Text7 stands beside the barcode box but comes last in the tab order.
constexpr ControlSpec kControls[] = {
    {.name = "Label2",
     .kind = Label,
     .caption = "请您输入货物条码",
     .twips = {480, 3360, 4335, 735},
     .fontSize = 26.25,
     .tabIndex = 2},
    {.name = "Label8",
     .kind = Label,
     .caption = "请您输入数量",
     .twips = {6240, 3360, 3495, 615},
     .fontSize = 26.25,
     .tabIndex = 7},
    {.name = "Text1",
     .kind = TextBox,
     .twips = {120, 4320, 5055, 975},
     .fontSize = 42,
     .tabIndex = 1},
    {.name = "Text7",
     .kind = TextBox,
     .twips = {5640, 4320, 5055, 975},
     .fontSize = 42,
     .tabIndex = 6},
    {.name = "Command1",
     .kind = Button,
     .caption = "确    定",
     .twips = {3360, 5520, 4695, 840},
     .fontSize = 42,
     .tabIndex = 3},
    {.name = "Command2",
     .kind = Button,
     .caption = "清    屏",
     .twips = {240, 6720, 4695, 855},
     .fontSize = 42,
     .tabIndex = 4},
    {.name = "Command3",
     .kind = Button,
     .caption = "退    出",
     .twips = {5760, 6840, 4695, 855},
     .fontSize = 42,
     .tabIndex = 5},
    {.name = "Label1",
     .kind = Label,
     .caption = "柜 台 售 货 界 面",
     .twips = {1320, 7920, 8295, 1095},
     .fontSize = 48,
     .tabIndex = 0},
};

}  // namespace

Form6::Form6(Shell& shell, CounterSaleState& state)
    : GoodsEntryWindow(shell, "Form6", kClientSize, kControls,
                       {{kCounterSaleStockChannel, DataFile::Stock},
                        {kCounterSaleSalesChannel, DataFile::Sales}},
                       "Text7"),
      state_(state) {
  onPress("Command1", &Form6::sell);
}

void Form6::afterLoad() {
  // Only the first Load of the run sets it; later ones find it started and go on from it.
  startSaleCounter(store(), state_);
}

void Form6::sell() {
  showGoodsOutcome(korvane::sell(store(), typedGoods(), state_), kCounterSaleHeading);
}

}  // namespace korvane
