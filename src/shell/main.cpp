// Korvane's start: the application and its fonts, the data folder and the lock that keeps a
// second Korvane out, the undoing of a press an earlier run left half done, the store and the
// shell, and the main menu alone. No data file is created until a screen loads.
#include <QApplication>
#include <QStandardPaths>
#include <csignal>
#include <memory>

#include "screens/form_registry.h"
#include "shell/form2_main_menu.h"
#include "shell/layout.h"
#include "shell/messages.h"
#include "shell/press.h"
#include "shell/shell.h"
#include "store/file.h"
#include "store/journal.h"
#include "store/store.h"

namespace {

const char* const kLockFileName = "korvane.lock";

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

  korvane::FileSystem& fileSystem = korvane::posixFileSystem();
  const std::string dataFolder = dataFolderPath();
  std::unique_ptr<korvane::FileLock> lock;
  const bool folderReady =
      korvane::runPress(nullptr, [&] { fileSystem.createFolders(dataFolder); });
  // Without the folder no screen can open its files (each Load says so), but the menu works.
  // With it, the lock must be held before anything is read or written: a lock that cannot be
  // taken for any reason ends the start, so two programs never write the same files.
  if (folderReady) {
    bool lockRefused = false;
    const bool lockAsked = korvane::runPress(nullptr, [&] {
      lock = fileSystem.tryLock(dataFolder + "/" + kLockFileName);
      lockRefused = !lock;
    });
    if (lockRefused) korvane::showMessage(nullptr, QStringLiteral("Korvane 已在运行"));
    if (!lockAsked || lockRefused) return 1;
    // Only the one Korvane holding the lock may undo what a cut-off press left.
    korvane::runPress(nullptr, [&] {
      if (korvane::recoverInterruptedPress(fileSystem, dataFolder))
        korvane::showMessage(nullptr, QString::fromUtf8(korvane::kPressUndoneMessage));
    });
  }

  korvane::Store store(dataFolder, fileSystem);
  korvane::Shell shell(store);
  korvane::registerScreens(shell);

  korvane::Form2 menu(shell);
  menu.show();
  const int result = app.exec();
  store.closeAll();
  return result;
}
