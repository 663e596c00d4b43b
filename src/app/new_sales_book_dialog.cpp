#include "app/new_sales_book_dialog.h"

#include <unistd.h>

#include <QString>
#include <cstring>

#include "app/app_identity.h"
#include "base/store_error.h"
#include "disk/data_file.h"
#include "guards/sales_book_run.h"
#include "readouts/stock_worth.h"
#include "records/goods_record.h"
#include "shell/press.h"
#include "widgets/messages.h"

namespace korvane {
bool startedAsTheDesktopsAction(int argc, char** argv, const char* option) {
  if (argc != 2 || std::strcmp(argv[1], option) != 0) return false;
  return desktopNamed() && !::isatty(STDIN_FILENO) && !::isatty(STDOUT_FILENO);
}

bool startedAsTheDesktopsNewSalesBook(int argc, char** argv) {
  return startedAsTheDesktopsAction(argc, argv, "--new-sales-book");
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
  // What an earlier run left half done was settled first: told before what this run did.
  QString told;
  for (const Message& line : run.settledTold) told += QString::fromStdString(say(line)) + u'\n';
  if (run.refused != NewSalesBookRun::Refused::No) {
    showMessage(nullptr,
                told + QString::fromStdString(say(refusalOf(run, fileSystem, dataFolder))));
    return 1;
  }
  showMessage(nullptr, told + QString::fromUtf8(kNewSalesBookDone)
                                  .arg(run.sales)
                                  .arg(QString::fromStdString(run.done.closed.folder)));
  return 0;
}

}  // namespace korvane
