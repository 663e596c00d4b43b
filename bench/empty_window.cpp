// The start's floor: an empty Qt Widgets window, started as the program is and ended, like the
// program under the start benchmark, once it has been painted for the first time (linked with
// quit_when_painted.cpp).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.show();
  return app.exec();
}
