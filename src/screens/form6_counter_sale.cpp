#include "screens/form6_counter_sale.h"

#include <QLineEdit>

#include "screens/channels.h"
#include "shell/report_area.h"

namespace korvane {
namespace {

using enum ControlKind;

// The quantity box stands beside the barcode box but comes last in the tab order.
constexpr ControlSpec kControls[] = {
    {"Label2", Label, "请您输入货物条码", 480, 3360, 4335, 735, 26.25, 2},
    {"Label8", Label, "请您输入数量", 6240, 3360, 3495, 615, 26.25, 7},
    {"Text1", TextBox, "", 120, 4320, 5055, 975, 42, 1},
    {"Text7", TextBox, "", 5640, 4320, 5055, 975, 42, 6},
    {"Command1", Button, "确    定", 3360, 5520, 4695, 840, 42, 3},
    {"Command2", Button, "清    屏", 240, 6720, 4695, 855, 42, 4},
    {"Command3", Button, "退    出", 5760, 6840, 4695, 855, 42, 5},
    {"Label1", Label, "柜 台 售 货 界 面", 1320, 7920, 8295, 1095, 48, 0},
};

}  // namespace

std::span<const ControlSpec> Form6::controlTable() {
  return kControls;
}

Form6::Form6(Shell& shell, CounterSaleState& state)
    : ScreenWindow(shell, "Form6", kClientSize, kControls,
                   {{kCounterSaleStockChannel, DataFile::Stock},
                    {kCounterSaleSalesChannel, DataFile::Sales}},
                   "Command3"),
      state_(state) {
  onPress("Command1", &Form6::sell);
  onPress("Command2", &Form6::clearScreen);
}

void Form6::afterLoad() {
  // Only the first Load of the run sets it; later ones find it started and go on from it.
  startSaleCounter(store(), state_);
}

void Form6::sell() {
  const PressOutcome outcome =
      korvane::sell(store(), {.barcode = boxText("Text1"), .quantity = boxText("Text7")}, state_);
  showOutcome(outcome);
  if (outcome.refused) {
    // What was typed stays, so the clerk mends the quantity alone.
    textBox("Text7")->setFocus();
    return;
  }
  emptyBoxes();
}

void Form6::clearScreen() {
  report()->clearReport();
  emptyBoxes();
}

void Form6::emptyBoxes() {
  textBox("Text1")->clear();
  textBox("Text7")->clear();
  textBox("Text1")->setFocus();
}

}  // namespace korvane
