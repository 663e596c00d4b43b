// The window that the counter sale and the two return screens (Form6, Form7, Form8) share: the
// barcode box Text1, a quantity box of each screen's own, the confirm button Command1, the clear
// button Command2 and the exit button Command3. Each screen wires Command1 to its own press over
// typedGoods() and hands what came of it to showGoodsOutcome; the rest is the same for all three.
//
// A barcode scanner is a keyboard that types a code's digits and then Enter, or Tab and Enter.
// Enter in either box presses Command1, and each screen's tab order leads from either box only to
// the other box or to Command1, so no key of a scan leaves or clears the screen. Every scan starts
// in the barcode box: the focus is there when the screen is shown and whenever a press is over,
// its message closed. What a press printed is scrolled into view.
#pragma once

#include <span>
#include <vector>

#include "report/press_outcome.h"
#include "screens/goods_entry.h"
#include "shell/screen_window.h"
#include "widgets/layout.h"
#include "widgets/report_heading.h"

class QLineEdit;

namespace korvane {

class GoodsEntryWindow : public ScreenWindow {
  Q_OBJECT

 protected:
  // The window with its controls, Command2 clearing the screen and Command3 leaving it.
  // `quantityBox` names the screen's quantity box.
  GoodsEntryWindow(Shell& shell, const ScreenEntry& entry, ClientSize clientSize,
                   std::span<const ControlSpec> controls, const char* quantityBox);

  // The barcode and the quantity as the clerk typed them.
  TypedGoods typedGoods() const;

  // Prints the outcome's lines and shows its message, then empties both boxes for the next
  // goods, the focus in the barcode box: a refused quantity too, so that the next scan does not
  // land in the quantity box and become a quantity. A press refused for what the barcode box
  // holds (a misread scan, a product code not booked in) keeps both boxes as typed instead, the
  // barcode's text selected, so that the next scan replaces it and the clerk can compare the
  // digits with those on the goods. The lines are what `heading` names.
  void showGoodsOutcome(const PressOutcome& outcome, const ReportHeading& heading);

  // After an error about the quantity, both boxes emptied as after a refused quantity; after any
  // other, the boxes keep what was typed and the barcode box has the focus, its text selected,
  // so that a scan replaces it.
  void errorShown(const StoreError& error) override;

 private:
  // The clear button: erases the lines and empties both boxes.
  void clearScreen();

  // The barcode box, then the quantity box, emptied; the focus back in the barcode box.
  void emptyBoxes();

  QLineEdit* const barcodeBox_;
  QLineEdit* const quantityBox_;
};

}  // namespace korvane
