#include "shell/messages.h"

#include <QMessageBox>
#include <utility>

namespace korvane {
namespace {

void showMessageBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok,
                  parent);
  box.exec();
}

MessageHandler& currentHandler() {
  static MessageHandler handler = showMessageBox;
  return handler;
}

}  // namespace

void showMessage(QWidget* parent, const QString& text) {
  currentHandler()(parent, text);
}

MessageHandler setMessageHandler(MessageHandler handler) {
  return std::exchange(currentHandler(), std::move(handler));
}

MessageRecorder::MessageRecorder()
    : previous_(setMessageHandler([this](QWidget*, const QString& text) { texts_.append(text); })) {
}

MessageRecorder::~MessageRecorder() {
  setMessageHandler(std::move(previous_));
}

}  // namespace korvane
