#include "screens/form4_goods_search.h"

#include <QLineEdit>

#include "screens/channels.h"
#include "shell/report_area.h"

namespace korvane {
namespace {

using enum ControlKind;

// The controls stand in the lower part of the screen, the title at the very bottom: the upper
// part, down to Text1, is left to the report lines.
constexpr ControlSpec kControls[] = {
    {"Text1", TextBox, "", 5760, 5280, 2655, 735, 26.25, 1},
    {"Label2", Label, "请输入检索词", 2160, 5400, 2295, 495, 18, 2},
    {"Command1", Button, "开始检索", 840, 6240, 2535, 1575, 21.75, 3},
    {"Command2", Button, "清  屏", 4440, 6240, 2535, 1575, 21.75, 4},
    {"Command3", Button, "退   出", 8040, 6240, 2535, 1575, 21.75, 5},
    {"Label1", Label, "货 品 检 索 界 面", 1320, 8040, 7575, 1095, 42, 0},
};

}  // namespace

std::span<const ControlSpec> Form4::controlTable() {
  return kControls;
}

Form4::Form4(Shell& shell, SearchState& state)
    : ScreenWindow(shell, "Form4", kClientSize, kControls, {{kSearchStockChannel, DataFile::Stock}},
                   "Command3"),
      state_(state) {
  onPress("Command1", &Form4::search);
  onPress("Command2", &Form4::clearScreen);
}

void Form4::search() {
  showOutcome(searchByMakerCode(store(), boxText("Text1"), state_));
}

void Form4::clearScreen() {
  textBox("Text1")->clear();
  report()->clearReport();
  textBox("Text1")->setFocus(Qt::OtherFocusReason);
}

}  // namespace korvane
