#include "app/app_identity.h"

#include <QApplication>
#include <QIcon>
#include <cstdlib>

// Outside every namespace, as the resource's initialiser is.
static void initIconResource() {
  Q_INIT_RESOURCE(korvane);
}

namespace korvane {

QIcon applicationIcon() {
  // The resource is built into a static library, whose initialiser the linker keeps only when it
  // is called.
  initIconResource();
  return QIcon(QStringLiteral(":/korvane/korvane.svg"));
}

void setApplicationIdentity() {
  QApplication::setWindowIcon(applicationIcon());
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
}

bool desktopNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace korvane
