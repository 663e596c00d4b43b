// The supplier return screen Form8: the clerk types a barcode and the quantity that goes back to
// the supplier and books the return; each stock record lowered is printed.
#pragma once

#include <span>

#include "screens/supplier_return.h"
#include "shell/layout.h"
#include "shell/screen_window.h"

namespace korvane {

class Form8 : public ScreenWindow {
  Q_OBJECT

 public:
  // The window over the screen's form-level state, which outlives it.
  Form8(Shell& shell, SupplierReturnState& state);

  static std::span<const ControlSpec> controlTable();
  static constexpr ClientSize kClientSize{10785, 9240};

 private:
  void returnGoods();
  void clearScreen();
  // Text1, then Text2, emptied; the focus back in Text1 for the next goods.
  void emptyBoxes();

  SupplierReturnState& state_;
};

}  // namespace korvane
