#include "widgets/messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <utility>

namespace korvane {
namespace {

// A title bar holds, besides the title, the window's icon and up to three buttons, each about a
// square of the bar's height (some two lines of its font), with some room between them; Qt alone
// leaves 50 pixels for all that, and the desktop then cuts a short box's title to "Ko…".
int widthForTitle(const QString& title) {
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);  // as most desktops draw their titles
  const QFontMetrics metrics(titleFont);
  constexpr int kBarSquares = 5;  // the icon, three buttons and the room between them
  return metrics.horizontalAdvance(title) + kBarSquares * 2 * metrics.height();
}

void showMessageBox(QWidget* parent, const QString& text) {
  const QString title = QString::fromUtf8(kApplicationTitle);
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
  // The box sizes itself to its layout's minimum: a row that takes the title's width sets it.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(
        new QSpacerItem(widthForTitle(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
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
