// The counter sale screen Form6: the clerk types a barcode and a quantity and sells; each sale is
// printed onto the screen. Its Load starts saleCounter, the first time in the run.
#pragma once

#include <span>

#include "screens/counter_sale.h"
#include "shell/layout.h"
#include "shell/screen_window.h"

namespace korvane {

class Form6 : public ScreenWindow {
  Q_OBJECT

 public:
  // The window over the screen's form-level state, which outlives it.
  Form6(Shell& shell, CounterSaleState& state);

  static std::span<const ControlSpec> controlTable();
  static constexpr ClientSize kClientSize{10890, 9345};

 protected:
  void afterLoad() override;

 private:
  void sell();
  void clearScreen();
  // Text1, then Text7, emptied; the focus back in Text1 for the next goods.
  void emptyBoxes();

  CounterSaleState& state_;
};

}  // namespace korvane
