// The window that the counter sale and the two return screens (Form6, Form7, Form8) share: the
// barcode box Text1, a quantity box of each screen's own, the confirm button Command1, the clear
// button Command2 and the exit button Command3. Each screen wires Command1 to its own press over
// typedGoods() and hands what came of it to showGoodsOutcome; the rest is the same for all three.
#pragma once

#include <span>
#include <vector>

#include "report/press_outcome.h"
#include "screens/goods_entry.h"
#include "shell/layout.h"
#include "shell/report_heading.h"
#include "shell/screen_window.h"

class QLineEdit;

namespace korvane {

class GoodsEntryWindow : public ScreenWindow {
  Q_OBJECT

 protected:
  // The window with its controls, Command2 clearing the screen and Command3 leaving it.
  // `quantityBox` names the screen's quantity box.
  GoodsEntryWindow(Shell& shell, const char* formName, ClientSize clientSize,
                   std::span<const ControlSpec> controls, std::vector<ChannelSpec> channels,
                   const char* quantityBox);

  // The barcode and the quantity as the clerk typed them.
  TypedGoods typedGoods() const;

  // Prints the outcome's lines and shows its message. A refused press keeps what was typed and
  // puts the focus in the quantity box, its text selected, so the clerk mends the quantity
  // alone; any other press empties both boxes for the next goods. (A press that raised an error
  // never gets here: its boxes keep what was typed, and the focus goes to the box at fault.)
  // The lines are what `heading` names.
  void showGoodsOutcome(const PressOutcome& outcome, const ReportHeading& heading);

 private:
  // The clear button: erases the lines and empties both boxes.
  void clearScreen();

  // The barcode box, then the quantity box, emptied; the focus back in the barcode box.
  void emptyBoxes();

  QLineEdit* const barcodeBox_;
  QLineEdit* const quantityBox_;
};

}  // namespace korvane
