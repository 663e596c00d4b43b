#include "app/start.h"

#include <QString>

#include "base/store_error.h"
#include "disk/data_file.h"
#include "guards/day_backup.h"
#include "guards/sales_book.h"
#include "guards/settle.h"
#include "guards/stock_book.h"
#include "press/product_codes_file.h"
#include "readouts/stock_worth.h"
#include "records/goods_record.h"
#include "shell/press.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

// A message as the windows say it: as written.
QString shown(const Message& message) {
  return QString::fromStdString(say(message));
}

QString recordsArgument(std::uint64_t length) {
  return QString::number(length / kRecordSize);
}

// The message for data files short of a kept backup; empty when there are none.
QString shortDataFilesMessage(const std::vector<ShortDataFile>& files) {
  QString message;
  for (const ShortDataFile& file : files) {
    const QString name = QString::fromLatin1(dataFileName(file.file));
    if (!message.isEmpty()) message += QLatin1Char('\n');
    message += file.missing
                   ? QString::fromUtf8(kDataFileMissingMessage).arg(name)
                   : QString::fromUtf8(kDataFileShorterMessage)
                         .arg(name, recordsArgument(file.length), QString::number(file.length));
    message += QString::fromUtf8(kBackupHoldsMessage)
                   .arg(QString::fromStdString(file.day), recordsArgument(file.backupLength),
                        QString::number(file.backupLength));
  }
  if (message.isEmpty()) return message;
  return message + QLatin1Char('\n') +
         QString::fromUtf8(kRestoreAdviceMessage).arg(QString::fromStdString(files.front().day));
}

void setAsideDamagedTable(FileSystem& fileSystem, const std::string& dataFolder,
                          const Clock& clock) {
  const std::optional<SetAsideTable> setAside =
      setAsideDamagedProductCodes(fileSystem, dataFolder, clock);
  if (!setAside) return;
  showMessage(nullptr, QString::fromUtf8(kDamagedProductCodesSetAsideMessage)
                           .arg(QString::fromStdString(DataFolder(dataFolder).productCodes()),
                                QString::fromStdString(setAside->fault),
                                QString::fromStdString(setAside->setAsidePath)));
}

void startReadOnly(FileSystem& fileSystem, const std::string& dataFolder, StartOutcome& outcome) {
  outcome.readOnly = true;
  outcome.mayRun = true;
  QString message = QString::fromStdString(readOnlyStartMessage());
  runShowingError(nullptr, [&] {
    const HalfDone left = halfDone(fileSystem, dataFolder);
    if (left.press) message += QLatin1Char('\n') + shown(Message::of(kReadOnlyPressLeft));
    if (left.step) message += QLatin1Char('\n') + shown(Message::of(kReadOnlyRestoreLeft));
    const std::string table = DataFolder(dataFolder).productCodes();
    const ProductCodesFile read = readProductCodesFile(fileSystem, table);
    if (read.state == ProductCodesFile::State::Damaged)
      message += QLatin1Char('\n') +
                 QString::fromUtf8(kDamagedProductCodesReadOnlyMessage)
                     .arg(QString::fromStdString(table), QString::fromStdString(read.fault));
  });
  showMessage(nullptr, message);
}

}  // namespace

std::string readOnlyStartMessage() {
  return std::string(kReadOnlyRefusal) + "。";
}

StartOutcome prepareDataFolder(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock) {
  StartOutcome outcome;
  if (!runShowingError(nullptr, [&] { fileSystem.createFolders(dataFolder); })) {
    outcome.mayRun = true;
    return outcome;
  }
  if (!fileSystem.canWriteIn(dataFolder)) {
    startReadOnly(fileSystem, dataFolder, outcome);
    return outcome;
  }

  Settled settled;
  if (!runShowingError(nullptr, [&] {
        settled = takeLockAndSettle(fileSystem, dataFolder, CutOffPress::Undo, clock);
      }))
    return outcome;
  if (settled.refused == Settled::Refused::Running) {
    showMessage(nullptr, shown(refusalOf(settled, dataFolder)));
    return outcome;
  }
  outcome.lock = std::move(settled.lock);
  // What each stage did, in the settle step's order, then the error of a stage the system
  // refused.
  for (const Message& told : toldOf(settled)) showMessage(nullptr, shown(told));
  for (const std::optional<StoreError>& refused :
       {settled.pressError, settled.bookError, settled.stockBookError})
    if (refused) runShowingError(nullptr, [&] { throw *refused; });
  // A journal that stays may put the table back at the next start: the table is judged then.
  if (!settled.pressError)
    runShowingError(nullptr, [&] { setAsideDamagedTable(fileSystem, dataFolder, clock); });
  runShowingError(nullptr, [&] {
    for (const std::string& notOwn : ownFoldersThatAreNot(fileSystem, dataFolder))
      showMessage(nullptr,
                  QString::fromUtf8(kNotOwnFolderMessage) + QString::fromStdString(notOwn));
  });
  // Told before the day's backup is made; that backup keeps the copy the message names.
  runShowingError(nullptr, [&] {
    const QString told = shortDataFilesMessage(dataFilesShortOfBackups(fileSystem, dataFolder));
    if (!told.isEmpty()) showMessage(nullptr, told);
  });
  runShowingError(nullptr, [&] {
    const std::vector<std::string> later =
        backupDaysAfter(fileSystem, dataFolder, dayName(clock()));
    QStringList days;
    for (const std::string& day : later) days << QString::fromStdString(day);
    if (!days.isEmpty())
      showMessage(
          nullptr,
          QString::fromUtf8(kBackupsAfterTodayMessage).arg(days.join(QString::fromUtf8("、"))));
  });
  outcome.mayRun = true;
  return outcome;
}

void tellOfNumbersRunningLow(FileSystem& fileSystem, const std::string& dataFolder) {
  QStringList told;
  try {
    const int purchase = stockWorthOf(fileSystem, DataFolder(dataFolder).dataFile(DataFile::Stock))
                             .freePurchaseNumbers;
    if (purchase < kFewNumbersLeft)
      told << QString::fromUtf8(kFewPurchaseNumbersMessage).arg(purchase) +
                  QString::fromUtf8(kHowToStartNewStockBook);
    const int sale = freeSaleNumbers(fileSystem, DataFolder(dataFolder).dataFile(DataFile::Sales));
    if (sale < kFewNumbersLeft)
      told << QString::fromUtf8(kFewSaleNumbersMessage).arg(sale) +
                  QString::fromUtf8(kHowToStartNewSalesBook);
  } catch (const StoreError&) {
    return;  // a file that cannot be read is told by the screen that opens it
  }
  if (!told.isEmpty()) showMessage(nullptr, told.join(QLatin1Char('\n')));
}

void applyStart(const StartOutcome& start, Store& store) {
  if (start.readOnly) store.makeReadOnly();
  if (start.lock) store.guardWith(*start.lock);
}

}  // namespace korvane
