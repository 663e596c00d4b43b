// Korvane's start: a command-line verb when one is given (command_line.h), otherwise the
// application and its fonts, the data folder and the lock that keeps a second Korvane out, the
// undoing of a press an earlier run left half done, the backup of the day, the store and the
// shell, and the main menu alone. No data file is created until a screen loads.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/form_registry.h"
#include "shell/app_identity.h"
#include "shell/daily_backup.h"
#include "shell/form2_main_menu.h"
#include "shell/layout.h"
#include "shell/messages.h"
#include "shell/shell.h"
#include "shell/start.h"
#include "store/data_folder_path.h"
#include "store/file.h"
#include "store/store.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, which the press rolls back and
  // reports, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (const std::optional<int> status = korvane::runCommandLine(argc, argv)) return *status;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("korvane"));
  korvane::installFontSubstitutions();
  korvane::setApplicationIdentity();

  const std::optional<std::string> dataFolder = korvane::dataFolderPathFromEnvironment();
  if (!dataFolder) {
    std::fprintf(stderr, "korvane: %s\n", korvane::kNoDataFolderMessage);
    korvane::showMessage(nullptr, QString::fromUtf8(korvane::kNoDataFolderMessage));
    return 1;
  }

  korvane::FileSystem& fileSystem = korvane::posixFileSystem();
  const korvane::StartOutcome start = korvane::prepareDataFolder(fileSystem, *dataFolder);
  if (!start.mayRun) return 1;

  korvane::Store store(*dataFolder, fileSystem);
  korvane::applyStart(start, store);

  // Only the Korvane that holds the lock writes anything into the data folder: no backup at a
  // read-only start.
  const bool backsUp = start.lock && !start.readOnly;
  korvane::DailyBackupRun backup(fileSystem, *dataFolder);
  if (backsUp) backup.makeNow();

  korvane::Shell shell(store);
  korvane::registerScreens(shell);

  korvane::Form2 menu(shell);
  menu.show();
  const int result = app.exec();
  store.closeAll();
  if (backsUp) backup.makeNow();
  return result;
}
