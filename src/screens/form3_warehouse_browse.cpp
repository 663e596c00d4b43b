#include "screens/form3_warehouse_browse.h"

#include <QLineEdit>

#include "screens/channels.h"

namespace korvane {
namespace {

using enum ControlKind;

// Top to bottom as the screen shows them; "厂家代码" alone keeps the standard font.
constexpr ControlSpec kControls[] = {
    {"Label1", Label, "库房查询界面", 840, 120, 8895, 1455, 72, 0},
    {"Label2", Label, "货物号", 0, 2040, 855, 735, 14.25, 8},
    {"Text1", TextBox, "", 960, 2040, 3855, 735, 21.75, 1},
    {"Command1", Button, "查      询", 5640, 2280, 4575, 2535, 26.25, 15},
    {"Label3", Label, "品名", 0, 3000, 855, 735, 14.25, 9},
    {"Text2", TextBox, "", 960, 3000, 3855, 735, 21.75, 2},
    {"Label4", Label, "净重", 0, 3960, 855, 735, 14.25, 10},
    {"Text3", TextBox, "", 960, 3960, 3855, 735, 21.75, 3},
    {"Label5", Label, "单价", 0, 4920, 855, 735, 14.25, 11},
    {"Text4", TextBox, "", 960, 4920, 3855, 735, 21.75, 4},
    {"Command2", Button, "退     出", 5640, 5760, 4575, 2535, 36, 16},
    {"Label6", Label, "数量", 0, 5880, 855, 735, 14.25, 12},
    {"Text5", TextBox, "", 960, 5880, 3855, 735, 21.75, 5},
    {"Label7", Label, "厂家代码", 0, 6840, 855, 735, 0, 13},
    {"Text6", TextBox, "", 960, 6840, 3855, 735, 21.75, 6},
    {"Label8", Label, "条码", 0, 7800, 855, 735, 14.25, 14},
    {"Text7", TextBox, "", 960, 7800, 3855, 735, 21.75, 7},
};

// The boxes that show goodsNo, name, netWeight, unitPrice, quantity, makerCode and barcode,
// set in this order.
constexpr const char* kFieldBoxes[] = {"Text1", "Text2", "Text3", "Text4",
                                       "Text5", "Text6", "Text7"};

}  // namespace

std::span<const ControlSpec> Form3::controlTable() {
  return kControls;
}

Form3::Form3(Shell& shell, BrowseState& state)
    : ScreenWindow(shell, "Form3", kClientSize, kControls, {{kBrowseStockChannel, DataFile::Stock}},
                   "Command2"),
      state_(state) {
  onPress("Command1", &Form3::showNext);
}

void Form3::showNext() {
  const std::array<Text, 7> texts = showNextRecord(store(), state_);
  for (std::size_t i = 0; i < texts.size(); ++i)
    textBox(kFieldBoxes[i])->setText(QString::fromStdU32String(texts[i]));
}

void Form3::beforeLeave() {
  leaveBrowse(state_);
}

}  // namespace korvane
