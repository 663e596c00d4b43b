#include "app/new_stock_book_dialog.h"

#include <QString>

#include "app/new_sales_book_dialog.h"
#include "disk/data_file.h"
#include "guards/stock_book_run.h"
#include "records/record_walk.h"
#include "shell/press.h"
#include "widgets/messages.h"

namespace korvane {

bool startedAsTheDesktopsNewStockBook(int argc, char** argv) {
  return startedAsTheDesktopsAction(argc, argv, "--new-stock-book");
}

int newStockBookFromTheDesktop(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock) {
  std::size_t records = 0;
  std::size_t kept = 0;
  runShowingError(nullptr, [&] {
    const std::vector<RecordBytes> stock =
        wholeRecordsOf(fileSystem, DataFolder(dataFolder).dataFile(DataFile::Stock));
    records = stock.size();
    kept = contentsOfNewStockBook(stock).records.size();
  });
  if (!askToConfirm(nullptr, QString::fromUtf8(kNewStockBookQuestion).arg(records).arg(kept),
                    QString::fromUtf8(kNewStockBookAccept)))
    return 1;
  const NewStockBookRun run = runNewStockBook(fileSystem, dataFolder, clock);
  // What an earlier run left half done was settled first: told before what this run did.
  QString told;
  for (const Message& line : run.settledTold) told += QString::fromStdString(say(line)) + u'\n';
  if (run.refused != NewStockBookRun::Refused::No) {
    showMessage(nullptr,
                told + QString::fromStdString(say(refusalOf(run, fileSystem, dataFolder))));
    return 1;
  }
  showMessage(nullptr, told + QString::fromUtf8(kNewStockBookDone)
                                  .arg(run.done.oldRecords)
                                  .arg(QString::fromStdString(run.done.closed.folder))
                                  .arg(run.done.now.records.size())
                                  .arg(run.done.now.records.size() + 1)
                                  .arg(QString::fromStdString(run.done.purchaseNumbers)));
  return 0;
}

}  // namespace korvane
