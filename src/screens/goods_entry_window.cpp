#include "screens/goods_entry_window.h"

#include <QLineEdit>

#include "shell/report_area.h"

namespace korvane {

GoodsEntryWindow::GoodsEntryWindow(Shell& shell, const char* formName, ClientSize clientSize,
                                   std::span<const ControlSpec> controls,
                                   std::vector<ChannelSpec> channels, const char* quantityBox)
    : ScreenWindow(shell, formName, clientSize, controls, std::move(channels), "Command3"),
      barcodeBox_(textBox("Text1")),
      quantityBox_(textBox(quantityBox)) {
  onPress("Command2", &GoodsEntryWindow::clearScreen);
}

TypedGoods GoodsEntryWindow::typedGoods() const {
  return {.barcode = typedText(barcodeBox_), .quantity = typedText(quantityBox_)};
}

void GoodsEntryWindow::showGoodsOutcome(const PressOutcome& outcome, const ReportHeading& heading) {
  showOutcome(outcome, heading);
  if (outcome.refused) {
    quantityBox_->setFocus();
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
