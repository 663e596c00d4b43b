// Korvane's start: the new books' dialogs when the desktop's actions started them
// (new_sales_book_dialog.h, new_stock_book_dialog.h), a command-line verb when one is given
// (command_line.h), otherwise a desktop to show the windows on, the application with Qt's texts in
// Chinese and its fonts, the data folder and the lock that keeps a second Korvane out, the undoing
// of a press an earlier run left half done, the backup of the day, the store and the shell, and the
// main menu alone. No data file is created until a screen loads. However the run ends (the menu's
// "退     出", its last window closed, a logout's SIGTERM or the session manager's end of the
// session), it leaves through the same steps at the end: every channel closed, the exit backup, the
// lock let go.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/app_identity.h"
#include "app/cli_texts.h"
#include "app/command_line.h"
#include "app/daily_backup.h"
#include "app/new_sales_book_dialog.h"
#include "app/new_stock_book_dialog.h"
#include "app/orderly_quit.h"
#include "app/qt_texts.h"
#include "app/screen_catalogue.h"
#include "app/start.h"
#include "disk/data_folder_path.h"
#include "disk/file.h"
#include "press/store.h"
#include "shell/form2_main_menu.h"
#include "shell/shell.h"
#include "widgets/layout.h"
#include "widgets/messages.h"

namespace {

// Printed, and the run ends with status 1, where no window can be shown.
constexpr char kNoDesktopMessage[] = KORVANE_TEXT(
    "korvane",
    "Korvane's windows need a desktop, and none was found (neither DISPLAY nor WAYLAND_DISPLAY is "
    "set). The command-line options work without one: korvane --help lists them.");

// Printed at the start when Qt's own Chinese texts are missing.
constexpr char kNoQtChineseTexts[] = KORVANE_TEXT(
    "korvane",
    "Qt's Chinese texts (%1.qm, Debian's qt6-translations-l10n) were not found: the buttons and "
    "dialogs that Qt itself draws stay English.");

// What the start prints on the terminal speaks the locale's language, as the command line does;
// the windows stay Chinese.
void tellTerminal(const korvane::Message& message) {
  const korvane::CommandLineTexts texts(korvane::languageOfLocale());
  std::fprintf(stderr, "korvane: %s\n", korvane::say(message, texts).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, which the press rolls back and
  // reports, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The one clock of the run: whatever is named or stamped by the time takes it from here.
  const korvane::Clock clock = korvane::localTimeNow;
  const bool fromTheDesktopsSalesAction = korvane::startedAsTheDesktopsNewSalesBook(argc, argv);
  const bool fromTheDesktopsStockAction = korvane::startedAsTheDesktopsNewStockBook(argc, argv);
  const bool fromTheDesktopsAction = fromTheDesktopsSalesAction || fromTheDesktopsStockAction;
  if (!fromTheDesktopsAction) {
    if (const std::optional<int> status = korvane::runCommandLine(argc, argv, clock))
      return *status;
  }

  if (!korvane::desktopNamed()) {
    tellTerminal(korvane::Message::of(kNoDesktopMessage));
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("korvane"));
  const korvane::QtChineseTexts qtTexts;
  if (!qtTexts.loaded())
    tellTerminal(korvane::Message::of(kNoQtChineseTexts, korvane::kQtChineseTranslation));
  // From here a logout, Ctrl+C or the session's end leaves through the exit steps below.
  const korvane::OrderlyQuit orderlyQuit;
  korvane::installFontSubstitutions();
  korvane::setApplicationIdentity();

  const std::optional<std::string> dataFolder = korvane::dataFolderPathFromEnvironment();
  if (!dataFolder) {
    tellTerminal(korvane::Message::of(korvane::kNoDataFolderMessage));
    korvane::showMessage(nullptr, QString::fromUtf8(korvane::kNoDataFolderMessage));
    return 1;
  }

  korvane::FileSystem& fileSystem = korvane::posixFileSystem();
  if (fromTheDesktopsSalesAction)
    return korvane::newSalesBookFromTheDesktop(fileSystem, *dataFolder, clock);
  if (fromTheDesktopsStockAction)
    return korvane::newStockBookFromTheDesktop(fileSystem, *dataFolder, clock);
  const korvane::StartOutcome start = korvane::prepareDataFolder(fileSystem, *dataFolder, clock);
  if (!start.mayRun) return 1;

  korvane::Store store(*dataFolder, fileSystem);
  korvane::applyStart(start, store);

  // Only the Korvane that holds the lock writes anything into the data folder: no backup at a
  // read-only start.
  const bool backsUp = start.lock && !start.readOnly;
  korvane::DailyBackupRun backup(fileSystem, *dataFolder, clock);
  if (backsUp) backup.makeNow();
  korvane::tellOfNumbersRunningLow(fileSystem, *dataFolder);
  // Before a session ends the session manager asks each program to commit its data, and may
  // still call the end off: the day's backup is made then, and Korvane stays. The end itself
  // comes as a quit, which leaves by the exit steps below like every other end.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, [&] {
    if (backsUp) backup.makeNow();
  });

  korvane::Shell shell(store, korvane::screenCatalogue(), clock);

  korvane::Form2 menu(shell);
  menu.show();
  // A request to end taken during the start's messages ended their loops, not this one yet.
  const int result = orderlyQuit.requested() ? 0 : app.exec();
  store.closeAll();
  if (backsUp) backup.makeNow();
  return result;
}
