// Runs the GUI tests inside one QApplication, offscreen unless a platform is chosen, with the
// faces the program starts with.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "widgets/layout.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  korvane::installFontSubstitutions();
  return RUN_ALL_TESTS();
}
