// The counter sale screen Form6: the clerk types a barcode and a quantity and sells; each sale is
// printed onto the screen. Its Load starts saleCounter, the first time in the run. An empty
// quantity sells one piece, so one scan sells one piece: the digits go into the barcode box, its
// Enter (or Tab to "确    定", then Enter) sells, and the focus is back in the emptied barcode box
// for the next.
#pragma once

#include "screens/counter_sale.h"
#include "screens/goods_entry_window.h"
#include "widgets/layout.h"

namespace korvane {

class Form6 : public GoodsEntryWindow {
  Q_OBJECT

 public:
  // The window over the screen's form-level state, which outlives it.
  Form6(Shell& shell, const ScreenEntry& entry, CounterSaleState& state);

  static constexpr ClientSize kClientSize{10890, 9345};

 protected:
  void afterLoad() override;

 private:
  void sell();

  CounterSaleState& state_;
};

}  // namespace korvane
