// Korvane's start: the application and its fonts, the data folder and the lock that keeps a
// second Korvane out, the undoing of a press an earlier run left half done, the store and the
// shell, and the main menu alone. No data file is created until a screen loads.
#include <QApplication>
#include <QStandardPaths>
#include <csignal>
#include <memory>

#include "app/form_registry.h"
#include "shell/app_identity.h"
#include "shell/form2_main_menu.h"
#include "shell/layout.h"
#include "shell/shell.h"
#include "shell/start.h"
#include "store/file.h"
#include "store/store.h"

namespace {

// $XDG_DATA_HOME/korvane, normally ~/.local/share/korvane.
std::string dataFolderPath() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return (base + QStringLiteral("/korvane")).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, which the press rolls back and
  // reports, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("korvane"));
  korvane::installFontSubstitutions();
  korvane::setApplicationIdentity();

  korvane::FileSystem& fileSystem = korvane::posixFileSystem();
  const std::string dataFolder = dataFolderPath();
  const korvane::StartOutcome start = korvane::prepareDataFolder(fileSystem, dataFolder);
  if (!start.mayRun) return 1;

  korvane::Store store(dataFolder, fileSystem);
  korvane::applyStart(start, store);
  korvane::Shell shell(store);
  korvane::registerScreens(shell);

  korvane::Form2 menu(shell);
  menu.show();
  const int result = app.exec();
  store.closeAll();
  return result;
}
