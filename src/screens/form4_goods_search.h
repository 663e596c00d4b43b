// The goods search screen Form4: the clerk types a maker code and presses "开始检索"; every stock
// record of that maker code is printed as a report line, below the lines already there, or
// "已售完" is said when there is none. "清  屏" empties the box and the lines; "退   出" leaves
// the screen. The search itself is searchByMakerCode (goods_search.h).
#pragma once

#include "screens/goods_search.h"
#include "shell/screen_window.h"
#include "widgets/layout.h"

class QLineEdit;

namespace korvane {

class Form4 : public ScreenWindow {
  Q_OBJECT

 public:
  // The window of a fresh load, its box empty and nothing printed; `state` is the screen's
  // form-level state, which outlives the window. No button is a default button, so Enter in
  // the box starts no search.
  Form4(Shell& shell, const ScreenEntry& entry, SearchState& state);

  static constexpr ClientSize kClientSize{10890, 9285};

 private:
  // "开始检索": prints the matching records and says "已售完" when none matched. The box keeps
  // the text searched for; after "已售完" (and after an error about it) the focus is in the box
  // with that text selected, so the next code typed replaces it.
  void search();

  // "清  屏": empties Text1, erases the lines (the next one prints at the top) and puts the
  // focus back into Text1.
  void clearScreen();

  SearchState& state_;
  QLineEdit* const makerCodeBox_;  // Text1
};

}  // namespace korvane
