// Measures the program's resident memory around the stocktaking screen, as the clerk works it:
// started as korvane starts (the data folder under $XDG_DATA_HOME/korvane, its lock and
// recovery, the store, the shell and the main menu; no backup), then the screen shown from the
// menu, five stock listings pressed, and "清   屏" pressed, each through the buttons' own clicks
// and with the repaints that follow. Prints the resident memory (/proc/self/statm) after each step.
//
//   korvane_memory_probe      (with the platform Qt is given: offscreen, or X under Xvfb)
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/screen_catalogue.h"
#include "app/start.h"
#include "disk/data_folder_path.h"
#include "disk/file.h"
#include "press/store.h"
#include "shell/form2_main_menu.h"
#include "shell/screen_window.h"
#include "shell/shell.h"
#include "widgets/layout.h"
#include "widgets/report_area.h"

namespace {

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Handles what is pending, the repaints among it, for a while, as the event loop does.
void settle() {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("korvane"));
  korvane::installFontSubstitutions();
  const std::optional<std::string> dataFolder = korvane::dataFolderPathFromEnvironment();
  if (!dataFolder) return 1;
  korvane::FileSystem& fileSystem = korvane::posixFileSystem();
  const korvane::StartOutcome start =
      korvane::prepareDataFolder(fileSystem, *dataFolder, korvane::localTimeNow);
  if (!start.mayRun) return 1;
  korvane::Store store(*dataFolder, fileSystem);
  korvane::applyStart(start, store);
  korvane::Shell shell(store, korvane::screenCatalogue(), korvane::localTimeNow);
  korvane::Form2 menu(shell);
  menu.show();
  settle();
  std::printf("main menu shown:                 %7.1f MB\n", residentMegabytes());

  // The stocktaking screen, by its menu button.
  for (const korvane::ScreenEntry& entry : shell.screens())
    if (std::strcmp(entry.formName, "Form5") == 0)
      menu.findChild<QPushButton*>(QLatin1String(entry.menuButton))->click();
  korvane::ScreenWindow* screen = shell.loadedScreen(QStringLiteral("Form5"));
  if (!screen) return 1;
  settle();
  std::printf("stocktaking screen open:         %7.1f MB\n", residentMegabytes());
  for (int i = 1; i <= 5; ++i) {
    screen->button("Command1")->click();
    settle();
    std::printf("after stock listing %d:           %7.1f MB  (%d lines)\n", i, residentMegabytes(),
                screen->report()->lineCount());
  }
  screen->button("Command2")->click();
  settle();
  std::printf("after clearing the screen:       %7.1f MB  (%d lines)\n", residentMegabytes(),
              screen->report()->lineCount());
  shell.endProgram();
  return 0;
}
