#include "screens/form7_counter_return.h"

#include <QLineEdit>

#include "screens/channels.h"
#include "shell/report_area.h"

namespace korvane {
namespace {

using enum ControlKind;

constexpr ControlSpec kControls[] = {
    {"Command1", Button, "确   定", 7320, 4080, 2775, 855, 26.25, 5},
    {"Label2", Label, "请输入条码", 480, 4800, 2655, 615, 21.75, 3},
    {"Label3", Label, "请输入数量", 4200, 4800, 2655, 615, 21.75, 4},
    {"Command2", Button, "清   屏", 7320, 5280, 2775, 855, 26.25, 6},
    {"Text1", TextBox, "", 360, 6000, 2775, 645, 26.25, 1},
    {"Text2", TextBox, "", 4080, 6000, 2775, 615, 26.25, 2},
    {"Command3", Button, "退   出", 7320, 6480, 2775, 855, 26.25, 7},
    {"Label1", Label, "柜 台 退 货 界 面", 1080, 7920, 7455, 975, 42, 0},
};

}  // namespace

std::span<const ControlSpec> Form7::controlTable() {
  return kControls;
}

Form7::Form7(Shell& shell, CounterReturnState& state)
    : ScreenWindow(shell, "Form7", kClientSize, kControls,
                   {{kCounterReturnStockChannel, DataFile::Stock},
                    {kCounterReturnSalesChannel, DataFile::Sales}},
                   "Command3"),
      state_(state) {
  onPress("Command1", &Form7::takeBack);
  onPress("Command2", &Form7::clearScreen);
}

void Form7::takeBack() {
  const PressOutcome outcome = korvane::takeBack(
      store(), {.barcode = boxText("Text1"), .quantity = boxText("Text2")}, state_);
  showOutcome(outcome);
  if (outcome.refused) {
    // What was typed stays, so the clerk mends the quantity alone.
    textBox("Text2")->setFocus();
    return;
  }
  emptyBoxes();
}

void Form7::clearScreen() {
  report()->clearReport();
  emptyBoxes();
}

void Form7::emptyBoxes() {
  textBox("Text1")->clear();
  textBox("Text2")->clear();
  textBox("Text1")->setFocus();
}

}  // namespace korvane
