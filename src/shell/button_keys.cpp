#include "shell/button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QObject>

namespace korvane {
namespace {

bool isEnter(const QKeyEvent& key) {
  // The keypad's Enter comes with the keypad modifier; any other modifier makes another key.
  const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

// One filter serves every button: it keeps no state of its own.
class EnterPresses : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!isEnter(key)) return false;
    auto* button = static_cast<QAbstractButton*>(watched);
    // Repeats of a held key are swallowed, so holding Enter does not sell again and again.
    if (!key.isAutoRepeat() && button->isEnabled()) button->click();
    return true;
  }
};

}  // namespace

void pressOnEnter(QAbstractButton* button) {
  static EnterPresses* const filter = new EnterPresses;
  button->installEventFilter(filter);
}

}  // namespace korvane
