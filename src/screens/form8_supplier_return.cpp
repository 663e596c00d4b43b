#include "screens/form8_supplier_return.h"

#include <QLineEdit>

#include "screens/channels.h"
#include "shell/report_area.h"

namespace korvane {
namespace {

using enum ControlKind;

// The tab order runs against the reading order: the focus starts on the exit button Command3.
constexpr ControlSpec kControls[] = {
    {"Command1", Button, "确   定", 7560, 4200, 2775, 855, 26.25, 2},
    {"Label2", Label, "请输入条码", 600, 4920, 2655, 615, 21.75, 6},
    {"Text1", TextBox, "", 4200, 4920, 2775, 645, 26.25, 4},
    {"Command2", Button, "清   屏", 7560, 5400, 2775, 855, 26.25, 1},
    {"Label3", Label, "请输入数量", 480, 6240, 2655, 615, 21.75, 5},
    {"Text2", TextBox, "", 4200, 6240, 2775, 615, 26.25, 3},
    {"Command3", Button, "退   出", 7560, 6600, 2775, 855, 26.25, 0},
    {"Label1", Label, "业 务 退 货 界 面", 1560, 7920, 7335, 975, 42, 7},
};

}  // namespace

std::span<const ControlSpec> Form8::controlTable() {
  return kControls;
}

Form8::Form8(Shell& shell, SupplierReturnState& state)
    : ScreenWindow(shell, "Form8", kClientSize, kControls,
                   {{kSupplierReturnStockChannel, DataFile::Stock}}, "Command3"),
      state_(state) {
  onPress("Command1", &Form8::returnGoods);
  onPress("Command2", &Form8::clearScreen);
}

void Form8::returnGoods() {
  const PressOutcome outcome = returnToSupplier(
      store(), {.barcode = boxText("Text1"), .quantity = boxText("Text2")}, state_);
  showOutcome(outcome);
  if (outcome.refused) {
    // What was typed stays, so the clerk mends the quantity alone.
    textBox("Text2")->setFocus();
    return;
  }
  emptyBoxes();
}

void Form8::clearScreen() {
  report()->clearReport();
  emptyBoxes();
}

void Form8::emptyBoxes() {
  textBox("Text1")->clear();
  textBox("Text2")->clear();
  textBox("Text1")->setFocus();
}

}  // namespace korvane
