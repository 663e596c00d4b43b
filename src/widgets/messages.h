// The program's one way of telling the clerk something: a modal message box with the text, one
// OK button, no icon and the application's title. Tests put a recorder in its place.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace korvane {

// The caption of every message box. It is not the application's display name: Qt would append
// that to every window's caption, and a screen's caption is its form name alone.
inline constexpr char kApplicationTitle[] = "Korvane";

// Shows the text in a modal message box over `parent` (may be null) and returns once the clerk
// has closed it. The box is wide enough for its whole title in the desktop's title bar, however
// short the text.
void showMessage(QWidget* parent, const QString& text);

// Asks the clerk in a modal box over `parent` (may be null), with the text, a button `accept`
// ("kConfirmBoxAcceptName") and a cancel button "取消" ("kConfirmBoxCancelName"), the cancel
// button the default; true once the clerk has pressed `accept`.
inline constexpr char kConfirmBoxName[] = "confirmBox";
inline constexpr char kConfirmBoxAcceptName[] = "confirmAccept";
inline constexpr char kConfirmBoxCancelName[] = "confirmCancel";
bool askToConfirm(QWidget* parent, const QString& text, const QString& accept);

// What showMessage does. The default shows the real box.
using MessageHandler = std::function<void(QWidget* parent, const QString& text)>;

// Puts `handler` in the place of the current one and returns that one.
MessageHandler setMessageHandler(MessageHandler handler);

// While it lives, messages are recorded here instead of being shown; the handler before it
// comes back when it goes.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const QStringList& texts() const { return texts_; }
  void clear() { texts_.clear(); }

 private:
  QStringList texts_;
  MessageHandler previous_;
};

}  // namespace korvane
