#include "shell/messages.h"

#include <QMessageBox>
#include <QPushButton>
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

bool askToConfirm(QWidget* parent, const QString& text, const QString& accept) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::NoButton, parent);
  box.setObjectName(QString::fromUtf8(kConfirmBoxName));
  QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
  yes->setObjectName(QString::fromUtf8(kConfirmBoxAcceptName));
  QPushButton* no = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  no->setObjectName(QString::fromUtf8(kConfirmBoxCancelName));
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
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
