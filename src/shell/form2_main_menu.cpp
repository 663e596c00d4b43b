#include "shell/form2_main_menu.h"

#include <QPushButton>

#include "shell/shell.h"

namespace korvane {
namespace {

using enum ControlKind;

// Every font is "宋体"; the title takes no focus, so Command1 comes first.
constexpr ControlSpec kControls[] = {
    {"Label1", Label, "Korvane 系 统", 0, 0, 10815, 1335, 72, 0},
    {"Command1", Button, "进货界面", 360, 1800, 4455, 1455, 26.25, 1},
    {"Command2", Button, "库房查询界面", 5880, 1800, 4575, 1455, 26.25, 2},
    {"Command3", Button, "货品检索界面", 360, 3960, 4455, 1335, 26.25, 3},
    {"Command4", Button, "柜台销售界面", 5880, 3960, 4575, 1335, 26.25, 4},
    {"Command5", Button, "盘点界面", 240, 7800, 4455, 1335, 26.25, 5},
    {"Command6", Button, "退     出", 5880, 7800, 4455, 1335, 26.25, 6},
    {"Command7", Button, "柜台退货界面", 360, 5880, 4455, 1335, 26.25, 7},
    {"Command8", Button, "业务退货界面", 5880, 5880, 4575, 1335, 26.25, 8},
};

// The screen each menu button shows; Command6 ends the program instead.
constexpr std::pair<const char*, const char*> kScreenOfButton[] = {
    {"Command1", "Form1"}, {"Command2", "Form3"}, {"Command3", "Form4"}, {"Command4", "Form6"},
    {"Command5", "Form5"}, {"Command7", "Form7"}, {"Command8", "Form8"},
};

}  // namespace

std::span<const ControlSpec> Form2::controlTable() {
  return kControls;
}

Form2::Form2(Shell& shell) : shell_(shell) {
  setObjectName(QStringLiteral("Form2"));
  setClientSize(this, kClientSize);
  const std::vector<QWidget*> tabOrder = createControls(this, kControls);

  for (const auto& [buttonName, formName] : kScreenOfButton) {
    auto* button = findChild<QPushButton*>(QLatin1String(buttonName));
    connect(button, &QPushButton::clicked, this,
            [this, formName = formName] { showScreen(formName); });
  }
  connect(findChild<QPushButton*>(QStringLiteral("Command6")), &QPushButton::clicked, this,
          &Form2::endProgram);

  setWindowTitle(QStringLiteral("Form2"));
  focusFirstControl(tabOrder);
}

void Form2::showScreen(const char* formName) {
  shell_.showScreen(QLatin1String(formName));
}

void Form2::endProgram() {
  shell_.endProgram();
}

}  // namespace korvane
