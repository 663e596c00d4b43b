#include "screens/form7_counter_return.h"

#include "screens/report_headings.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

using enum ControlKind;

// Leaving the labels aside, the tab order begins Text1, Text2, Command1: barcode, quantity,
// confirm.
constexpr ControlSpec kControls[] = {
    {.name = "Command1",
     .kind = Button,
     .caption = "确   定",
     .twips = {7320, 4080, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 5},
    {.name = "Label2",
     .kind = Label,
     .caption = "请输入条码",
     .twips = {480, 4800, 2655, 615},
     .fontSize = 21.75,
     .tabIndex = 3},
    {.name = "Label3",
     .kind = Label,
     .caption = "请输入数量",
     .twips = {4200, 4800, 2655, 615},
     .fontSize = 21.75,
     .tabIndex = 4},
    {.name = "Command2",
     .kind = Button,
     .caption = "清   屏",
     .twips = {7320, 5280, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 6},
    {.name = "Text1",
     .kind = TextBox,
     .twips = {360, 6000, 2775, 645},
     .fontSize = 26.25,
     .tabIndex = 1},
    {.name = "Text2",
     .kind = TextBox,
     .twips = {4080, 6000, 2775, 615},
     .fontSize = 26.25,
     .tabIndex = 2},
    {.name = "Command3",
     .kind = Button,
     .caption = "退   出",
     .twips = {7320, 6480, 2775, 855},
     .fontSize = 26.25,
     .tabIndex = 7},
    {.name = "Label1",
     .kind = Label,
     .caption = "柜 台 退 货 界 面",
     .twips = {1080, 7920, 7455, 975},
     .fontSize = 42,
     .tabIndex = 0},
};

}  // namespace

Form7::Form7(Shell& shell, const ScreenEntry& entry, CounterReturnState& state)
    : GoodsEntryWindow(shell, entry, kClientSize, kControls, "Text2"), state_(state) {
  onPress("Command1", &Form7::takeBack);
}

void Form7::takeBack() {
  const TypedGoods typed = typedGoods();
  TakeBackOutcome outcome = korvane::takeBack(store(), typed, state_);
  if (!outcome.question.empty()) {
    // Nothing is written yet: the pieces go back into the stock only on the clerk's yes, and a
    // no leaves the screen ready for the next goods.
    if (!askToConfirm(this, QString::fromUtf8(outcome.question),
                      QString::fromUtf8(kPutBackIntoStockAnswer))) {
      showGoodsOutcome({}, kCounterReturnHeading);
      return;
    }
    outcome = korvane::takeBack(store(), typed, state_, BeyondTheSales::PutBackIntoStock);
  }
  showGoodsOutcome(outcome.press, kCounterReturnHeading);
}

}  // namespace korvane
