// The counter sale screen Form6: the clerk types a barcode and a quantity and sells; each sale is
// printed onto the screen. Its Load starts saleCounter, the first time in the run. An empty
// quantity sells one piece, so a scanner that ends each code with Tab then Enter sells one piece
// a scan: the digits go into the barcode box, Tab moves to "确    定", Enter presses it, and the
// focus is back in the emptied barcode box for the next.
#pragma once

#include "screens/counter_sale.h"
#include "screens/goods_entry_window.h"
#include "shell/layout.h"

namespace korvane {

class Form6 : public GoodsEntryWindow {
  Q_OBJECT

 public:
  // The window over the screen's form-level state, which outlives it.
  Form6(Shell& shell, CounterSaleState& state);

  static constexpr ClientSize kClientSize{10890, 9345};

 protected:
  void afterLoad() override;

 private:
  void sell();

  CounterSaleState& state_;
};

}  // namespace korvane
