/*
 * Lays out the browse screen and fills its seven boxes with one stock record per press. The window
 * keeps no position of its own: showNextRecord works on the BrowseState handed in, which lives
 * longer than the window. That is why leaving has to reset the state explicitly, through the
 * beforeLeave hook.
 */
#include "screens/form3_warehouse_browse.h"

#include <QLineEdit>

namespace korvane {
namespace {

using enum ControlKind;

// Top to bottom as the screen shows them; "厂家代码" alone keeps the standard font.
constexpr ControlSpec kControls[] = {
    {.name = "Label1",
     .kind = Label,
     .caption = "库房查询界面",
     .twips = {840, 120, 8895, 1455},
     .fontSize = 72,
     .tabIndex = 0},
    {.name = "Label2",
     .kind = Label,
     .caption = "货物号",
     .twips = {0, 2040, 855, 735},
     .fontSize = 14.25,
     .tabIndex = 8},
    {.name = "Text1",
     .kind = TextBox,
     .twips = {960, 2040, 3855, 735},
     .fontSize = 21.75,
     .tabIndex = 1},
    {.name = "Command1",
     .kind = Button,
     .caption = "查      询",
     .twips = {5640, 2280, 4575, 2535},
     .fontSize = 26.25,
     .tabIndex = 15},
    {.name = "Label3",
     .kind = Label,
     .caption = "品名",
     .twips = {0, 3000, 855, 735},
     .fontSize = 14.25,
     .tabIndex = 9},
    {.name = "Text2",
     .kind = TextBox,
     .twips = {960, 3000, 3855, 735},
     .fontSize = 21.75,
     .tabIndex = 2},
    {.name = "Label4",
     .kind = Label,
     .caption = "净重",
     .twips = {0, 3960, 855, 735},
     .fontSize = 14.25,
     .tabIndex = 10},
    {.name = "Text3",
     .kind = TextBox,
     .twips = {960, 3960, 3855, 735},
     .fontSize = 21.75,
     .tabIndex = 3},
    {.name = "Label5",
     .kind = Label,
     .caption = "单价",
     .twips = {0, 4920, 855, 735},
     .fontSize = 14.25,
     .tabIndex = 11},
    {.name = "Text4",
     .kind = TextBox,
     .twips = {960, 4920, 3855, 735},
     .fontSize = 21.75,
     .tabIndex = 4},
    {.name = "Command2",
     .kind = Button,
     .caption = "退     出",
     .twips = {5640, 5760, 4575, 2535},
     .fontSize = 36,
     .tabIndex = 16},
    {.name = "Label6",
     .kind = Label,
     .caption = "数量",
     .twips = {0, 5880, 855, 735},
     .fontSize = 14.25,
     .tabIndex = 12},
    {.name = "Text5",
     .kind = TextBox,
     .twips = {960, 5880, 3855, 735},
     .fontSize = 21.75,
     .tabIndex = 5},
    {.name = "Label7",
     .kind = Label,
     .caption = "厂家代码",
     .twips = {0, 6840, 855, 735},
     .tabIndex = 13},
    {.name = "Text6",
     .kind = TextBox,
     .twips = {960, 6840, 3855, 735},
     .fontSize = 21.75,
     .tabIndex = 6},
    {.name = "Label8",
     .kind = Label,
     .caption = "条码",
     .twips = {0, 7800, 855, 735},
     .fontSize = 14.25,
     .tabIndex = 14},
    {.name = "Text7",
     .kind = TextBox,
     .twips = {960, 7800, 3855, 735},
     .fontSize = 21.75,
     .tabIndex = 7},
};

}  // namespace

// The order of the look-ups is the order of the record's fields, since showNext pairs boxes and
// fields by index alone. Swapping two of them would show, say, a price under the caption for the
// quantity without any error.
Form3::Form3(Shell& shell, const ScreenEntry& entry, BrowseState& state)
    : ScreenWindow(shell, entry, kClientSize, kControls, "Command2"),
      state_(state),
      fieldBoxes_{textBox("Text1"), textBox("Text2"), textBox("Text3"), textBox("Text4"),
                  textBox("Text5"), textBox("Text6"), textBox("Text7")} {
  onPress("Command1", &Form3::showNext);
}

void Form3::showNext() {
  // All fields are fetched before the first box is touched, so if this call throws, the boxes
  // still show the previous record whole.
  const ShownFields shown = showNextRecord(store(), state_);
  // Field 0 goes to Text1 and field 6 to Text7. The loop runs to the size of shown, so ShownFields
  // must not grow past the seven boxes of fieldBoxes_.
  for (std::size_t i = 0; i < shown.size(); ++i)
    fieldBoxes_[i]->setText(QString::fromStdU32String(shown[i]));
}

// Without this reset the position would survive in the state: a clerk who left after record 3
// would find the next load going on with record 4.
void Form3::beforeLeave() {
  leaveBrowse(state_);
}

}  // namespace korvane
