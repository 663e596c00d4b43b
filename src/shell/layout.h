// Screen layout: the twips that the screens' tables are written in, the controls made from those
// tables, and the "宋体" font every screen names. Twips become pixels in one place only,
// twipsToPixels, so no other code mixes the two units.
#pragma once

#include <QFont>
#include <span>
#include <vector>

class QWidget;

namespace korvane {

// 1440 twips make an inch, so at 96 logical DPI a pixel is 15 twips.
inline constexpr int kTwipsPerInch = 1440;

// The pixels that `twips` take on the widget's screen, at its logical DPI, rounded to the nearest.
// One DPI serves both directions: every screen Qt supports reports square logical pixels.
int twipsToPixels(int twips, const QWidget* widget);

// A window's client area, in twips.
struct ClientSize {
  int width = 0;
  int height = 0;
};

enum class ControlKind { Label, TextBox, Button };

// One row of a screen's layout table. Positions and sizes are in twips, the font size in points;
// a font size of 0 names no font, so the control keeps the window's standard font.
struct ControlSpec {
  const char* name;  // the control's objectName: "Text1", "Command2", "Label1"
  ControlKind kind;
  const char* caption;  // UTF-8: a label's or a button's text; a text box starts empty
  int left;
  int top;
  int width;
  int height;
  double fontSize;
  int tabIndex;  // place in the tab order; labels take no focus, whatever their index
};

// Creates the table's controls as children of `form` (QLabel, single-line QLineEdit,
// QPushButton), each named, placed and with its font, and chains the focusable ones in tab
// order, the last leading back to the first. Buttons are never default buttons, so Enter in a
// box presses nothing; Enter on a button in focus presses it (button_keys.h). Returns the
// focusable controls in tab order.
std::vector<QWidget*> createControls(QWidget* form, std::span<const ControlSpec> table);

// Gives the focus to the first control in `tabOrder` that can take it (enabled, taking Tab
// focus). A hidden window keeps it for when it is shown.
void focusFirstControl(const std::vector<QWidget*>& tabOrder);

// Sets the size of the form's client area.
void setClientSize(QWidget* form, ClientSize size);

// "宋体" at the size in points. Qt fonts carry no character set, so the GB2312 set the screens
// name becomes the family alone, mapped onto a Chinese face by installFontSubstitutions.
QFont songFont(double pointSize);

// Maps "宋体" and "SimSun" onto a Song-style Chinese face that is installed: "AR PL UMing CN"
// when present, otherwise the first face that covers Simplified Chinese. Does nothing when no
// such face is installed. Call once, after QApplication exists and before any window.
void installFontSubstitutions();

}  // namespace korvane
