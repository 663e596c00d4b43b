// The counter return screen Form7: the clerk types a barcode and the quantity a customer brings
// back and takes it back; the stock records raised and the sale records found are printed.
#pragma once

#include "screens/counter_return.h"
#include "screens/goods_entry_window.h"
#include "widgets/layout.h"

namespace korvane {

class Form7 : public GoodsEntryWindow {
  Q_OBJECT

 public:
  // The window over the screen's form-level state, which outlives it.
  Form7(Shell& shell, const ScreenEntry& entry, CounterReturnState& state);

  static constexpr ClientSize kClientSize{10785, 9255};

 private:
  void takeBack();

  CounterReturnState& state_;
};

}  // namespace korvane
