// The stock-in screen Form1: the clerk types a purchase number and the six other fields of one
// goods record and presses "录入" to book it; "结束" leaves the screen. Booking itself is
// bookEntry (stock_in.h); the window gathers the boxes, shows what came of it and empties the
// boxes for the next entry.
#pragma once

#include "screens/stock_in.h"
#include "shell/screen_window.h"
#include "widgets/layout.h"

class QLineEdit;

namespace korvane {

class Form1 : public ScreenWindow {
  Q_OBJECT

 public:
  // The window of a fresh load, its boxes empty; `state` is the screen's form-level state, which
  // outlives the window.
  Form1(Shell& shell, const ScreenEntry& entry, StockInState& state);

  static constexpr ClientSize kClientSize{10890, 9375};

 private:
  // "录入": books the entry. A new purchase number is written and all seven boxes are emptied,
  // once the clerk has closed the message that tells the short barcode a new product code was
  // given; one already in the file writes nothing, is told to the clerk, keeps the boxes as typed
  // and puts the focus on the purchase number, selected, for mending. A misread scan, or a new
  // code with no short barcode free, does the same with the barcode box. An error about a box
  // (溢出, 类型不匹配, a purchase number below 1) sends the focus to that box the same way.
  void enter();

  void emptyBoxes();

  StockInState& state_;
  QLineEdit* const purchaseNumberBox_;  // Text7
  QLineEdit* const nameBox_;            // Text1
  QLineEdit* const netWeightBox_;       // Text2
  QLineEdit* const unitPriceBox_;       // Text3
  QLineEdit* const quantityBox_;        // Text4
  QLineEdit* const makerCodeBox_;       // Text5
  QLineEdit* const barcodeBox_;         // Text6
};

}  // namespace korvane
