#include "shell/start.h"

#include <QString>

#include "shell/messages.h"
#include "shell/press.h"
#include "store/backup.h"
#include "store/goods_record.h"
#include "store/journal.h"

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

QString recordsArgument(std::uint64_t length) {
  return QString::number(length / kRecordSize);
}

// The message for data files short of the newest backup; empty when there are none.
QString shortDataFilesMessage(const std::vector<ShortDataFile>& files) {
  QString message;
  for (const ShortDataFile& file : files) {
    const QString name = QString::fromLatin1(dataFileName(file.file));
    if (!message.isEmpty()) message += QLatin1Char('\n');
    message += file.missing
                   ? QString::fromUtf8(kDataFileMissingMessage).arg(name)
                   : QString::fromUtf8(kDataFileShorterMessage)
                         .arg(name, recordsArgument(file.length), QString::number(file.length));
    message += QString::fromUtf8(kNewestBackupHoldsMessage)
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
  QString message = QString::fromUtf8(kReadOnlyStartMessage);
  runPress(nullptr, [&] {
    if (journalLeft(fileSystem, dataFolder))
      message += QLatin1Char('\n') + QString::fromUtf8(kReadOnlyPressLeft);
  });
  showMessage(nullptr, message);
}

}  // namespace

StartOutcome prepareDataFolder(FileSystem& fileSystem, const std::string& dataFolder) {
  StartOutcome outcome;
  if (!runPress(nullptr, [&] { fileSystem.createFolders(dataFolder); })) {
    outcome.mayRun = true;
    return outcome;
  }
  if (!fileSystem.canWriteIn(dataFolder)) {
    startReadOnly(fileSystem, dataFolder, outcome);
    return outcome;
  }

  bool heldElsewhere = false;
  const bool asked = runPress(nullptr, [&] {
    outcome.lock = fileSystem.tryLock(dataFolder + "/" + kLockFileName);
    heldElsewhere = !outcome.lock;
  });
  if (heldElsewhere) showMessage(nullptr, QString::fromUtf8(kAlreadyRunningMessage));
  if (!asked || heldElsewhere) return outcome;

  // Only the one Korvane holding the lock may undo what a cut-off press left.
  runPress(nullptr, [&] {
    const QString told = recoveryMessage(recoverInterruptedPress(fileSystem, dataFolder));
    if (!told.isEmpty()) showMessage(nullptr, told);
  });
  // Told before the day's backup is made; that backup keeps the copy the message names.
  runPress(nullptr, [&] {
    const QString told =
        shortDataFilesMessage(dataFilesShortOfNewestBackup(fileSystem, dataFolder));
    if (!told.isEmpty()) showMessage(nullptr, told);
  });
  outcome.mayRun = true;
  return outcome;
}

void applyStart(const StartOutcome& start, Store& store) {
  if (start.readOnly) store.makeReadOnly();
  if (start.lock) store.guardWith(*start.lock);
}

}  // namespace korvane
