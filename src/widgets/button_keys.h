// The keyboard habit of a desktop: Enter and Return on a button that has the focus press it, as
// Space does. A clerk who tabs from the barcode box to "确    定" and presses Enter sells.
//
// The button does not become a default button: a button without the focus is never pressed by
// Enter, and Enter in a text box presses nothing, except in a box joined to a button by
// pressOnEnterIn. A key held down presses once, as Space does.
#pragma once

class QAbstractButton;
class QLineEdit;

namespace korvane {

// Makes Enter and Return on `button` press it while it has the focus and is enabled. The button
// keeps its autoDefault and default properties (both false for every control the layout makes).
void pressOnEnter(QAbstractButton* button);

// Makes Enter and Return in `box` press `button`, while the button is enabled, as a click on it
// would: a scanner that ends each code with Enter then presses the button the code is for. The
// box keeps its text for the press to read; a key held down presses once.
void pressOnEnterIn(QLineEdit* box, QAbstractButton* button);

}  // namespace korvane
