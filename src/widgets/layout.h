// widgets/: Qt parts that know no screen: layout, button keys, messages, the number format, the
// report area, its layer and its accessible text, the headings of report lines.
//
// Screen layout: the twips that the screens' tables are written in, the controls made from those
// tables, and the "宋体" font every screen names. Twips become pixels in one place only,
// twipsToPixels, so no other code mixes the two units.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <span>
#include <vector>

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

// A control's place on its window: its left and top edges and its size, in twips.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The font size of a control that names no font: it keeps the window's standard font.
inline constexpr double kStandardFont = 0;

// One row of a screen's layout table, written with designated initializers so that each number
// says what it is:
//   {.name = "Text1", .kind = TextBox, .twips = {5760, 5280, 2655, 735}, .fontSize = 26.25,
//    .tabIndex = 1}
// A row without a fontSize keeps the standard font; a text box has no caption.
struct ControlSpec {
  const char* name = "";  // the control's objectName: "Text1", "Command2", "Label1"
  ControlKind kind = ControlKind::Label;
  const char* caption = "";  // UTF-8: a label's or a button's text; a text box starts empty
  TwipsRect twips;
  double fontSize = kStandardFont;  // in points, "宋体"
  int tabIndex = 0;  // place in the tab order; labels take no focus, whatever their index
};

// Creates the table's controls as children of `form` (QLabel, single-line QLineEdit,
// QPushButton), each named, placed and with its font, and chains the focusable ones in tab
// order, the last leading back to the first. Buttons are never default buttons, so Enter in a
// box presses nothing; Enter on a button in focus presses it (button_keys.h). Returns the
// focusable controls in tab order.
std::vector<QWidget*> createControls(QWidget* form, std::span<const ControlSpec> table);

// Raises std::logic_error: `form` has no control of that name and kind.
[[noreturn]] void throwNoSuchControl(const QWidget* form, const char* name, const char* kind);

// The control of that name and kind that createControls made on `form`, looked up once, when the
// window is built. A name the table does not hold, or a control of another kind, is a fault of
// the program and fails in every build: std::logic_error naming the window and the control.
template <typename Control>
Control* requireControl(const QWidget* form, const char* name) {
  auto* control = form->findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  if (!control) throwNoSuchControl(form, name, Control::staticMetaObject.className());
  return control;
}

// Gives the focus to the first control in `tabOrder` that can take it (enabled, taking Tab
// focus). A hidden window keeps it for when it is shown.
void focusFirstControl(const std::vector<QWidget*>& tabOrder);

// Sets the size of the form's client area.
void setClientSize(QWidget* form, ClientSize size);

// "宋体" at the size in points. Qt fonts carry no character set, so the GB2312 set the screens
// name becomes the family alone, mapped onto a Chinese face by installFontSubstitutions.
QFont songFont(double pointSize);

// The faces a Chinese Debian desktop draws with, from Debian's fonts-noto-cjk, and the faces
// that stand in for them where that package is not installed.
inline constexpr const char* kFallbackSongFace = "AR PL UMing CN";
inline constexpr const char* kSongFaces[] = {"Noto Serif CJK SC", kFallbackSongFace};
inline constexpr const char* kStandardChineseFace = "Noto Sans CJK SC";

// The face that "宋体" is drawn in, of the families installed: the first of kSongFaces there,
// otherwise the first of `simplifiedChinese` (the installed faces that cover Simplified
// Chinese); empty when there is none.
QString chosenSongFace(const QStringList& installed, const QStringList& simplifiedChinese);

// The families of the standard font whose face is `standardFace`, of the families installed: that
// face, then kStandardChineseFace for what it lacks (Chinese) where that is installed.
QStringList standardFontFamilies(const QString& standardFace, const QStringList& installed);

// Maps "宋体" and "SimSun" onto chosenSongFace of the faces installed, and gives the
// application's standard font standardFontFamilies, so that Chinese in report lines, boxes and
// messages is drawn in kStandardChineseFace; its size stays. Does nothing for a face that is not
// installed. Call once, after QApplication exists and before any window.
void installFontSubstitutions();

}  // namespace korvane
