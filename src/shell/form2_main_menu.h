// The main menu Form2: seven buttons that show the operation screens and one that ends the
// program. It holds no data and handles nothing but its buttons' clicks; closing it through its
// frame removes it alone.
#pragma once

#include <QWidget>

#include "shell/layout.h"

namespace korvane {

class Shell;

// A menu button and the screen it shows, by their names.
struct MenuEntry {
  const char* button;    // "Command1"
  const char* formName;  // "Form1"
};

// The seven buttons that show a screen; Command6 ends the program instead.
inline constexpr MenuEntry kMenuEntries[] = {
    {"Command1", "Form1"}, {"Command2", "Form3"}, {"Command3", "Form4"}, {"Command4", "Form6"},
    {"Command5", "Form5"}, {"Command7", "Form7"}, {"Command8", "Form8"},
};

class Form2 : public QWidget {
  Q_OBJECT

 public:
  explicit Form2(Shell& shell);

  static constexpr ClientSize kClientSize{10905, 9330};

 private:
  void showScreen(const char* formName);
  void endProgram();

  Shell& shell_;
};

}  // namespace korvane
