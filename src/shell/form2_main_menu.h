// The main menu Form2: seven buttons that show the operation screens and one that ends the
// program. Which button shows which screen is the screens' own rows (screen_entry.h), read from
// the shell. It holds no data and handles nothing but its buttons' clicks; closing it through its
// frame removes it alone.
#pragma once

#include <QWidget>

#include "widgets/layout.h"

namespace korvane {

class Shell;

class Form2 : public QWidget {
  Q_OBJECT

 public:
  // The menu of the shell's screens: each screen's menu button shows it. A screen whose button
  // the menu does not have raises std::logic_error (requireControl, layout.h).
  explicit Form2(Shell& shell);

  static constexpr ClientSize kClientSize{10905, 9330};
  // The button that ends the program; every other shows a screen.
  static constexpr const char* kExitButton = "Command6";

 private:
  void showScreen(const char* formName);
  void endProgram();

  Shell& shell_;
};

}  // namespace korvane
