#include "shell/start.h"

#include <QString>

#include "shell/messages.h"
#include "shell/press.h"
#include "store/journal.h"

namespace korvane {

StartOutcome prepareDataFolder(FileSystem& fileSystem, const std::string& dataFolder) {
  StartOutcome outcome;
  if (!runPress(nullptr, [&] { fileSystem.createFolders(dataFolder); })) {
    outcome.mayRun = true;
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
    if (recoverInterruptedPress(fileSystem, dataFolder))
      showMessage(nullptr, QString::fromUtf8(kPressUndoneMessage));
  });
  outcome.mayRun = true;
  return outcome;
}

}  // namespace korvane
