#include "screens/form4_goods_search.h"

#include <QLineEdit>

#include "screens/box_names.h"
#include "screens/report_headings.h"
#include "widgets/report_area.h"

namespace korvane {
namespace {

using enum ControlKind;

// The controls stand in the lower part of the screen, the title at the very bottom: the upper
// part, down to Text1, is left to the report lines.
constexpr ControlSpec kControls[] = {
    {.name = "Text1",
     .kind = TextBox,
     .twips = {5760, 5280, 2655, 735},
     .fontSize = 26.25,
     .tabIndex = 1},
    {.name = "Label2",
     .kind = Label,
     .caption = "请输入检索词",
     .twips = {2160, 5400, 2295, 495},
     .fontSize = 18,
     .tabIndex = 2},
    {.name = "Command1",
     .kind = Button,
     .caption = "开始检索",
     .twips = {840, 6240, 2535, 1575},
     .fontSize = 21.75,
     .tabIndex = 3},
    {.name = "Command2",
     .kind = Button,
     .caption = "清  屏",
     .twips = {4440, 6240, 2535, 1575},
     .fontSize = 21.75,
     .tabIndex = 4},
    {.name = "Command3",
     .kind = Button,
     .caption = "退   出",
     .twips = {8040, 6240, 2535, 1575},
     .fontSize = 21.75,
     .tabIndex = 5},
    {.name = "Label1",
     .kind = Label,
     .caption = "货 品 检 索 界 面",
     .twips = {1320, 8040, 7575, 1095},
     .fontSize = 42,
     .tabIndex = 0},
};

}  // namespace

Form4::Form4(Shell& shell, const ScreenEntry& entry, SearchState& state)
    : ScreenWindow(shell, entry, kClientSize, kControls, "Command3"),
      state_(state),
      makerCodeBox_(textBox("Text1")) {
  nameBox(kSearchTermBox, makerCodeBox_);
  onPress("Command1", &Form4::search);
  onPress("Command2", &Form4::clearScreen);
}

void Form4::search() {
  const PressOutcome outcome = searchByMakerCode(store(), typedText(makerCodeBox_), state_);
  showOutcome(outcome, kGoodsSearchHeading);
  // A message means the clerk has something to put right, so the focus goes back to the term;
  // after a search without one it is left alone.
  if (!outcome.message.empty()) focusBoxAtFault(makerCodeBox_);
}

void Form4::clearScreen() {
  makerCodeBox_->clear();
  report()->clearReport();
  // Pressing the button can take the focus from the box, so it is handed back for typing the next
  // term.
  makerCodeBox_->setFocus(Qt::OtherFocusReason);
}

}  // namespace korvane
