// The window icon: drawn from the SVG built into the program, at the sizes task bars ask for.
#include "app/app_identity.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>

namespace korvane {
namespace {

int opaquePixels(const QImage& image) {
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
  return opaque;
}

TEST(AppIdentityTest, TheIconIsDrawnAtEverySizeAndSetForEveryWindow) {
  for (int size : {16, 32, 48, 256}) {
    const QImage image = applicationIcon().pixmap(QSize(size, size), 1.0).toImage();
    ASSERT_EQ(image.size(), QSize(size, size)) << "Qt's SVG icon engine draws it at " << size;
    EXPECT_GT(opaquePixels(image), size * size / 2) << size;
  }
  setApplicationIdentity();
  EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage(),
            applicationIcon().pixmap(32).toImage());
  EXPECT_EQ(QGuiApplication::desktopFileName(), QString::fromLatin1(kDesktopEntryId));
}

}  // namespace
}  // namespace korvane
