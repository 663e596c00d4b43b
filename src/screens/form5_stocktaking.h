// The stocktaking screen Form5: lists the whole stock file or the whole sales file onto itself,
// one line per record, and clears what it listed. It only reads.
#pragma once

#include "screens/stocktaking.h"
#include "shell/screen_window.h"
#include "widgets/layout.h"

namespace korvane {

class Form5 : public ScreenWindow {
  Q_OBJECT

 public:
  // The window over the screen's form-level state, which outlives it.
  Form5(Shell& shell, const ScreenEntry& entry, StocktakingState& state);

  static constexpr ClientSize kClientSize{10890, 9300};

 private:
  void listStock();
  void listSales();
  void clearScreen();

  StocktakingState& state_;
};

}  // namespace korvane
