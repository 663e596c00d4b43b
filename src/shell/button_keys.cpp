#include "shell/button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

namespace korvane {
namespace {

bool isEnter(const QKeyEvent& key) {
  // The keypad's Enter comes with the keypad modifier; any other modifier makes another key.
  const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

// Enter pressed on the widget presses `button`: the widget's Enter keys go no further. Repeats
// of a held key are swallowed, so holding Enter does not sell again and again.
bool pressedByEnter(QEvent* event, QAbstractButton* button) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (!isEnter(key)) return false;
  if (!key.isAutoRepeat() && button && button->isEnabled()) button->click();
  return true;
}

// One filter serves every button: it keeps no state of its own.
class EnterPresses : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return pressedByEnter(event, static_cast<QAbstractButton*>(watched));
  }
};

// One filter a box, owned by the box: it knows the button the box's Enter presses.
class EnterInBoxPresses : public QObject {
 public:
  EnterInBoxPresses(QLineEdit* box, QAbstractButton* button) : QObject(box), button_(button) {}

  bool eventFilter(QObject*, QEvent* event) override { return pressedByEnter(event, button_); }

 private:
  const QPointer<QAbstractButton> button_;
};

}  // namespace

void pressOnEnter(QAbstractButton* button) {
  static EnterPresses* const filter = new EnterPresses;
  button->installEventFilter(filter);
}

void pressOnEnterIn(QLineEdit* box, QAbstractButton* button) {
  box->installEventFilter(new EnterInBoxPresses(box, button));
}

}  // namespace korvane
