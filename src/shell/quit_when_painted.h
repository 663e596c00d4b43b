// Ends the application once the window it watches has been painted for the first time: how the
// start benchmark times the program (KORVANE_QUIT_WHEN_SHOWN) and the empty window it is measured
// against, the same way for both.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace korvane {

class QuitWhenPainted : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
};

}  // namespace korvane
