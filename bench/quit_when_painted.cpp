// Ends the program it is linked into once a window of it other than a message has been painted
// for the first time: how the start benchmark times the program and the empty window it is
// measured against, the same way for both. Linked beside a program's own main, it needs nothing of
// that main: the application installs it as the application is made.
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class QuitWhenPainted : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
        !static_cast<QWidget*>(watched)->isWindow())
      return false;
    // Queued: the paint under way, and the rest of the window's first frame, are finished first.
    // A message the start shows (the sale numbers running out, over files of 32767 records) is
    // answered as the clerk would, so the start goes on to the window it opens.
    if (auto* dialog = qobject_cast<QDialog*>(watched))
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    else
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
};

// Watches every event of the application, which owns the watcher.
void quitWhenPainted() {
  qApp->installEventFilter(new QuitWhenPainted(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(quitWhenPainted)
