#include "widgets/button_keys.h"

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

// The key event when `event` is a press of Enter, or null.
const QKeyEvent* enterPressed(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return nullptr;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return isEnter(*key) ? key : nullptr;
}

// Repeats of a held key are swallowed, so holding Enter does not sell again and again.
void pressFor(const QKeyEvent& enter, QAbstractButton* button) {
  if (!enter.isAutoRepeat() && button && button->isEnabled()) button->click();
}

// One filter serves every button: it keeps no state of its own.
class EnterPresses : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QKeyEvent* enter = enterPressed(event);
    if (!enter) return false;
    pressFor(*enter, static_cast<QAbstractButton*>(watched));
    return true;
  }
};

// One filter a box, owned by the box: it knows the button the box's Enter presses. The box's
// Enter goes no further.
class EnterInBoxPresses : public QObject {
 public:
  EnterInBoxPresses(QLineEdit* box, QAbstractButton* button) : QObject(box), button_(button) {}

  bool eventFilter(QObject*, QEvent* event) override {
    const QKeyEvent* enter = enterPressed(event);
    if (!enter) return false;
    pressFor(*enter, button_);
    return true;
  }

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
