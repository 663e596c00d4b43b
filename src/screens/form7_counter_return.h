// The counter return screen Form7: the clerk types a barcode and the quantity a customer brings
// back and takes it back; the stock records raised and the sale records found are printed.
#pragma once

#include <span>

#include "screens/counter_return.h"
#include "shell/layout.h"
#include "shell/screen_window.h"

namespace korvane {

class Form7 : public ScreenWindow {
  Q_OBJECT

 public:
  // The window over the screen's form-level state, which outlives it.
  Form7(Shell& shell, CounterReturnState& state);

  static std::span<const ControlSpec> controlTable();
  static constexpr ClientSize kClientSize{10785, 9255};

 private:
  void takeBack();
  void clearScreen();
  // Text1, then Text2, emptied; the focus back in Text1 for the next goods.
  void emptyBoxes();

  CounterReturnState& state_;
};

}  // namespace korvane
