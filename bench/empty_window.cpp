// The start's floor: an empty Qt Widgets window, started as the program is and ended, like the
// program under the start benchmark, once it has been painted for the first time.
#include <QApplication>
#include <QWidget>

#include "shell/quit_when_painted.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  korvane::QuitWhenPainted quitWhenPainted;
  window.installEventFilter(&quitWhenPainted);
  window.show();
  return app.exec();
}
