#include "app/daily_backup.h"

#include <QString>

#include "base/store_error.h"
#include "shell/press.h"
#include "widgets/messages.h"

namespace korvane {

DailyBackupRun::DailyBackupRun(FileSystem& fileSystem, std::string dataFolder, Clock clock)
    : fileSystem_(fileSystem), dataFolder_(std::move(dataFolder)), clock_(std::move(clock)) {}

void DailyBackupRun::makeNow() {
  // Not a press: a failed backup changes nothing the clerk works with, so it is told once and
  // not again at the end of the run.
  try {
    backUpToday(fileSystem_, dataFolder_, clock_);
  } catch (const StoreError& error) {
    if (told_) return;
    told_ = true;
    showMessage(nullptr,
                QString::fromUtf8(kBackupFailedMessage) + QLatin1Char('\n') + errorMessage(error));
  }
}

}  // namespace korvane
