// The warehouse browse screen Form3: each press of "查      询" shows the next record of the stock
// file in the seven boxes, record 1 first, a notice once the last one has been shown, then
// record 1 again; "退     出" leaves the screen and browsing starts over. The stepping itself is
// showNextRecord (warehouse_browse.h); the boxes are never read.
#pragma once

#include <array>

#include "screens/warehouse_browse.h"
#include "shell/screen_window.h"
#include "widgets/layout.h"

class QLineEdit;

namespace korvane {

class Form3 : public ScreenWindow {
  Q_OBJECT

 public:
  // The window of a fresh load, its boxes empty; `state` holds browseCursor, which outlives the
  // window: loading leaves it as it is, leaving the screen sets it back to 0.
  Form3(Shell& shell, const ScreenEntry& entry, BrowseState& state);

  static constexpr ClientSize kClientSize{10905, 9360};

 private:
  // "查      询": puts the next record's fields (or the notice) into Text1..Text7, in order,
  // replacing whatever the boxes held.
  void showNext();

  // By the exit button and by the window frame alike: the next load starts at record 1.
  void beforeLeave() override;

  BrowseState& state_;
  // Text1 to Text7: goodsNo, name, netWeight, unitPrice, quantity, makerCode and barcode.
  const std::array<QLineEdit*, 7> fieldBoxes_;
};

}  // namespace korvane
