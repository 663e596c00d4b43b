#include "app/start.h"

#include <QString>

#include "base/store_error.h"
#include "disk/data_file.h"
#include "guards/day_backup.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "press/journal.h"
#include "readouts/stock_worth.h"
#include "records/goods_record.h"
#include "shell/press.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

// What the clerk is told of what the recovery found; empty when there was nothing to undo.
QString recoveryMessage(const Recovery& recovery) {
  switch (recovery.outcome) {
    case Recovery::Outcome::NothingToUndo:
      return {};
    case Recovery::Outcome::Undone:
      return QString::fromUtf8(kPressUndoneMessage);
    case Recovery::Outcome::FilesChanged:
      return QString::fromUtf8(kPressNotUndoneFilesChanged) +
             QString::fromStdString(recovery.setAsidePath);
    case Recovery::Outcome::Damaged:
      return QString::fromUtf8(kPressNotUndoneJournalDamaged) +
             QString::fromStdString(recovery.setAsidePath);
  }
  return {};
}

// What the clerk is told of a restore an earlier run left half done; empty when there was none.
QString settlementMessage(const Settlement& settled) {
  // A new sales book finished or undone is told once, with its book, which is settled next
  // (salesBookSettlementMessage).
  if (settled.step == ReplaceStep::NewSalesBook &&
      (settled.outcome == Settlement::Outcome::Finished ||
       settled.outcome == Settlement::Outcome::Undone))
    return {};
  switch (settled.outcome) {
    case Settlement::Outcome::NothingLeft:
      return {};
    case Settlement::Outcome::Finished:
      return QString::fromUtf8(kRestoreFinishedMessage);
    case Settlement::Outcome::Undone:
      return QString::fromUtf8(kRestoreUndoneMessage);
    case Settlement::Outcome::SetAside:
      return QString::fromUtf8(kRestoreSetAsideMessage) +
             QString::fromStdString(settled.setAsidePath);
  }
  return {};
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

void startReadOnly(FileSystem& fileSystem, const std::string& dataFolder, StartOutcome& outcome) {
  outcome.readOnly = true;
  outcome.mayRun = true;
  QString message = QString::fromStdString(readOnlyStartMessage());
  runShowingError(nullptr, [&] {
    if (journalLeft(fileSystem, dataFolder))
      message += QLatin1Char('\n') + QString::fromUtf8(kReadOnlyPressLeft);
    if (replacementLeft(fileSystem, dataFolder))
      message += QLatin1Char('\n') + QString::fromUtf8(kReadOnlyRestoreLeft);
  });
  showMessage(nullptr, message);
}

}  // namespace

std::string readOnlyStartMessage() {
  return std::string(kReadOnlyRefusal) + "。";
}

std::string salesBookSettlementMessage(const SalesBookSettlement& settled) {
  switch (settled.outcome) {
    case SalesBookSettlement::Outcome::NothingLeft:
      return {};
    case SalesBookSettlement::Outcome::Closed:
      return kSalesBookFinishedMessage + settled.folder;
    case SalesBookSettlement::Outcome::Dropped:
      return kSalesBookUndoneMessage;
    case SalesBookSettlement::Outcome::Kept:
      return kSalesBookKeptMessage + settled.folder + kSalesBookKeptAdvice;
  }
  return {};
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

  bool heldElsewhere = false;
  const bool asked = runShowingError(nullptr, [&] {
    outcome.lock = fileSystem.tryLock(DataFolder(dataFolder).lock());
    heldElsewhere = !outcome.lock;
  });
  if (heldElsewhere) showMessage(nullptr, QString::fromUtf8(kAlreadyRunningMessage));
  if (!asked || heldElsewhere) return outcome;

  // Only the one Korvane holding the lock may settle what an earlier run left half done: a
  // restore first, since it put the data files in place whole, then a press.
  QString settled;
  if (!runShowingError(
          nullptr, [&] { settled = settlementMessage(settleReplacement(fileSystem, dataFolder)); }))
    return outcome;
  if (!settled.isEmpty()) showMessage(nullptr, settled);
  runShowingError(nullptr, [&] {
    const std::string told = salesBookSettlementMessage(settleSalesBook(fileSystem, dataFolder));
    if (!told.empty()) showMessage(nullptr, QString::fromStdString(told));
  });
  runShowingError(nullptr, [&] {
    const QString told = recoveryMessage(recoverInterruptedPress(fileSystem, dataFolder));
    if (!told.isEmpty()) showMessage(nullptr, told);
  });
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
      told << QString::fromUtf8(kFewPurchaseNumbersMessage).arg(purchase);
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
