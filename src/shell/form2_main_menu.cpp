/*
 * Builds the main menu from one table of controls and ties its buttons to the shell. The
 * constructor creates the controls, finds the buttons again by object name to connect their
 * clicks, and sets the focus last. A click then passes through showScreen or endProgram to the
 * shell, which the menu holds by reference, so the shell must outlive it.
 */
#include "shell/form2_main_menu.h"

#include <QPushButton>

#include "shell/shell.h"

namespace korvane {
namespace {

using enum ControlKind;

// Every font is "宋体"; the title takes no focus, so Command1 comes first.
constexpr ControlSpec kControls[] = {
    {.name = "Label1",
     .kind = Label,
     .caption = "Korvane 系 统",
     .twips = {0, 0, 10815, 1335},
     .fontSize = 72,
     .tabIndex = 0},
    {.name = "Command1",
     .kind = Button,
     .caption = "进货界面",
     .twips = {360, 1800, 4455, 1455},
     .fontSize = 26.25,
     .tabIndex = 1},
    {.name = "Command2",
     .kind = Button,
     .caption = "库房查询界面",
     .twips = {5880, 1800, 4575, 1455},
     .fontSize = 26.25,
     .tabIndex = 2},
    {.name = "Command3",
     .kind = Button,
     .caption = "货品检索界面",
     .twips = {360, 3960, 4455, 1335},
     .fontSize = 26.25,
     .tabIndex = 3},
    {.name = "Command4",
     .kind = Button,
     .caption = "柜台销售界面",
     .twips = {5880, 3960, 4575, 1335},
     .fontSize = 26.25,
     .tabIndex = 4},
    {.name = "Command5",
     .kind = Button,
     .caption = "盘点界面",
     .twips = {240, 7800, 4455, 1335},
     .fontSize = 26.25,
     .tabIndex = 5},
    {.name = "Command6",
     .kind = Button,
     .caption = "退     出",
     .twips = {5880, 7800, 4455, 1335},
     .fontSize = 26.25,
     .tabIndex = 6},
    {.name = "Command7",
     .kind = Button,
     .caption = "柜台退货界面",
     .twips = {360, 5880, 4455, 1335},
     .fontSize = 26.25,
     .tabIndex = 7},
    {.name = "Command8",
     .kind = Button,
     .caption = "业务退货界面",
     .twips = {5880, 5880, 4575, 1335},
     .fontSize = 26.25,
     .tabIndex = 8},
};

}  // namespace

Form2::Form2(Shell& shell) : shell_(shell) {
  setObjectName(QStringLiteral("Form2"));
  // At 96 logical DPI, 10905 by 9330 twips become 727 by 622 pixels.
  setClientSize(this, kClientSize);
  const std::vector<QWidget*> tabOrder = createControls(this, kControls);

  // The screens are read once, here, so they must be registered before the menu is built; a later
  // one would get no working button.
  for (const ScreenEntry& screen : shell.screens()) {
    // The lambda copies formName because the loop's reference is gone by the time a click comes.
    connect(requireControl<QPushButton>(this, screen.menuButton), &QPushButton::clicked, this,
            [this, formName = screen.formName] { showScreen(formName); });
  }
  connect(requireControl<QPushButton>(this, kExitButton), &QPushButton::clicked, this,
          &Form2::endProgram);

  setWindowTitle(QStringLiteral("Form2"));
  focusFirstControl(tabOrder);
}

void Form2::showScreen(const char* formName) {
  // QLatin1String reads each byte as one Latin-1 character, so a form name must not hold UTF-8
  // Chinese.
  shell_.showScreen(QLatin1String(formName));
}

void Form2::endProgram() {
  shell_.endProgram();
}

}  // namespace korvane
