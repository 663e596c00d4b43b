/*
 * Runs what the goods entry screens have in common: it finds the two boxes, reads them, and after
 * a press either empties them or sends the clerk back to the quantity. A derived screen calls
 * typedGoods, runs its own press and passes the result to showGoodsOutcome.
 */
#include "screens/goods_entry_window.h"

#include <QLineEdit>

#include "screens/box_names.h"
#include "shell/report_area.h"

namespace korvane {

GoodsEntryWindow::GoodsEntryWindow(Shell& shell, const char* formName, ClientSize clientSize,
                                   std::span<const ControlSpec> controls,
                                   std::vector<ChannelSpec> channels, const char* quantityBox)
    : ScreenWindow(shell, formName, clientSize, controls, std::move(channels), "Command3"),
      barcodeBox_(textBox("Text1")),
      quantityBox_(textBox(quantityBox)) {
  // A conversion error names its box, so these pairs let it lead to the box to focus.
  nameBox(kBarcodeBox, barcodeBox_);
  nameBox(kQuantityBox, quantityBox_);
  onPress("Command2", &GoodsEntryWindow::clearScreen);
}

TypedGoods GoodsEntryWindow::typedGoods() const {
  return {.barcode = typedText(barcodeBox_), .quantity = typedText(quantityBox_)};
}

void GoodsEntryWindow::showGoodsOutcome(const PressOutcome& outcome, const ReportHeading& heading) {
  showOutcome(outcome, heading);
  if (outcome.refused) {
    focusBoxAtFault(quantityBox_);
    return;
  }
  emptyBoxes();
}

void GoodsEntryWindow::clearScreen() {
  report()->clearReport();
  emptyBoxes();
}

void GoodsEntryWindow::emptyBoxes() {
  barcodeBox_->clear();
  quantityBox_->clear();
  barcodeBox_->setFocus();
}

}  // namespace korvane
