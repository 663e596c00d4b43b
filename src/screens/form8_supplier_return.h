// The supplier return screen Form8: the clerk types a barcode and the quantity that goes back to
// the supplier and books the return; each stock record lowered is printed.
#pragma once

#include "screens/goods_entry_window.h"
#include "screens/supplier_return.h"
#include "widgets/layout.h"

namespace korvane {

class Form8 : public GoodsEntryWindow {
  Q_OBJECT

 public:
  // The window over the screen's form-level state, which outlives it.
  Form8(Shell& shell, const ScreenEntry& entry, SupplierReturnState& state);

  static constexpr ClientSize kClientSize{10785, 9240};

 private:
  void returnGoods();

  SupplierReturnState& state_;
};

}  // namespace korvane
