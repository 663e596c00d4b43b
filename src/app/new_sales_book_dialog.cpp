#include "app/new_sales_book_dialog.h"

#include <unistd.h>

#include <QString>
#include <cstring>

#include "app/app_identity.h"
#include "app/start.h"
#include "base/store_error.h"
#include "disk/data_file.h"
#include "guards/sales_book.h"
#include "readouts/stock_worth.h"
#include "records/goods_record.h"
#include "shell/press.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

// What the clerk is told of a run that did not close the book.
QString refusal(const NewSalesBookRun& run, FileSystem& fileSystem, const std::string& dataFolder) {
  switch (run.refused) {
    case NewSalesBookRun::Refused::No:
      return {};
    case NewSalesBookRun::Refused::NoDataFolder:
      return QString::fromUtf8(kNewSalesBookNoDataFolder).arg(QString::fromStdString(dataFolder));
    case NewSalesBookRun::Refused::Running:
      return QString::fromUtf8(kNewSalesBookRunning);
    case NewSalesBookRun::Refused::PressLeft:
      return QString::fromUtf8(kNewSalesBookPressLeft);
    case NewSalesBookRun::Refused::StepLeft:
      return QString::fromUtf8(kNewSalesBookStepLeft);
    case NewSalesBookRun::Refused::Failed:
      break;
  }
  bool planLeft = true;
  try {
    planLeft = replacementLeft(fileSystem, dataFolder);
  } catch (const StoreError&) {
    // Said as when the plan is left: the next start looks.
  }
  return QString::fromUtf8(kNewSalesBookFailed) + QLatin1Char('\n') + errorMessage(*run.error) +
         QLatin1Char('\n') +
         QString::fromUtf8(planLeft ? kNewSalesBookSettledLater : kNewSalesBookNothingChanged);
}

}  // namespace

bool startedAsTheDesktopsNewSalesBook(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--new-sales-book") != 0) return false;
  return desktopNamed() && !::isatty(STDIN_FILENO) && !::isatty(STDOUT_FILENO);
}

int newSalesBookFromTheDesktop(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock) {
  int sales = 0;
  runShowingError(nullptr, [&] {
    sales = kMaxRecordNumber -
            freeSaleNumbers(fileSystem, DataFolder(dataFolder).dataFile(DataFile::Sales));
  });
  if (!askToConfirm(nullptr, QString::fromUtf8(kNewSalesBookQuestion).arg(sales),
                    QString::fromUtf8(kNewSalesBookAccept)))
    return 1;
  const NewSalesBookRun run = runNewSalesBook(fileSystem, dataFolder, clock);
  // A book an earlier run left half done was settled first: told before what this run did.
  QString told = QString::fromStdString(salesBookSettlementMessage(run.settledBook));
  if (!told.isEmpty()) told += QLatin1Char('\n');
  if (run.refused != NewSalesBookRun::Refused::No) {
    showMessage(nullptr, told + refusal(run, fileSystem, dataFolder));
    return 1;
  }
  showMessage(nullptr, told + QString::fromUtf8(kNewSalesBookDone)
                                  .arg(run.sales)
                                  .arg(QString::fromStdString(run.done.closed.folder)));
  return 0;
}

}  // namespace korvane
