// The main menu Form2: seven buttons that show the operation screens and one that ends the
// program. It holds no data and handles nothing but its buttons' clicks; closing it through its
// frame removes it alone.
#pragma once

#include <QWidget>
#include <span>

#include "shell/layout.h"

namespace korvane {

class Shell;

class Form2 : public QWidget {
  Q_OBJECT

 public:
  explicit Form2(Shell& shell);

  static std::span<const ControlSpec> controlTable();
  static constexpr ClientSize kClientSize{10905, 9330};

 private:
  void showScreen(const char* formName);
  void endProgram();

  Shell& shell_;
};

}  // namespace korvane
