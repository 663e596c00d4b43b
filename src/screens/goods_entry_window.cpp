#include "screens/goods_entry_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "screens/box_names.h"
#include "widgets/button_keys.h"
#include "widgets/report_area.h"

namespace korvane {

GoodsEntryWindow::GoodsEntryWindow(Shell& shell, const ScreenEntry& entry, ClientSize clientSize,
                                   std::span<const ControlSpec> controls, const char* quantityBox)
    : ScreenWindow(shell, entry, clientSize, controls, "Command3"),
      barcodeBox_(textBox("Text1")),
      quantityBox_(textBox(quantityBox)) {
  nameBox(kBarcodeBox, barcodeBox_);
  nameBox(kQuantityBox, quantityBox_);
  onPress("Command2", &GoodsEntryWindow::clearScreen);
  pressOnEnterIn(barcodeBox_, button("Command1"));
  pressOnEnterIn(quantityBox_, button("Command1"));
  report()->followPrinting();
}

TypedGoods GoodsEntryWindow::typedGoods() const {
  return {.barcode = typedText(barcodeBox_), .quantity = typedText(quantityBox_)};
}

void GoodsEntryWindow::showGoodsOutcome(const PressOutcome& outcome, const ReportHeading& heading) {
  showOutcome(outcome, heading);
  if (outcome.refused && outcome.box == kBarcodeBox) {
    focusBoxAtFault(barcodeBox_);
    return;
  }
  emptyBoxes();
}

void GoodsEntryWindow::errorShown(const StoreError& error) {
  if (error.box() == kQuantityBox)
    emptyBoxes();
  else
    focusBoxAtFault(barcodeBox_);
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
