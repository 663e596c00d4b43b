// The start's floor: an empty Qt Widgets window, started as the program is and ended, like the
// program under the start benchmark, once it has been painted for the first time.
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class QuitWhenPainted : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  QuitWhenPainted quitWhenPainted;
  window.installEventFilter(&quitWhenPainted);
  window.show();
  return app.exec();
}
