// The keyboard habit of a desktop: Enter and Return on a button that has the focus press it, as
// Space does. A clerk who tabs from the barcode box to "确    定" and presses Enter sells.
//
// The button does not become a default button: Enter in a text box still presses nothing, and a
// button without the focus is never pressed by Enter. A key held down presses once, as Space does.
#pragma once

class QAbstractButton;

namespace korvane {

// Makes Enter and Return on `button` press it while it has the focus and is enabled. The button
// keeps its autoDefault and default properties (both false for every control the layout makes).
void pressOnEnter(QAbstractButton* button);

}  // namespace korvane
