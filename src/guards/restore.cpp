#include "guards/restore.h"

#include "base/calendar_day.h"
#include "base/store_error.h"
#include "disk/data_folder.h"
#include "guards/replace_plan.h"
#include "guards/verified_copy.h"
#include "records/goods_record.h"

namespace korvane {
namespace {

// Refuses a restore source that cannot hold a backup of the data files, before anything is written.
void checkRestoreSource(FileSystem& fileSystem, const std::string& source) {
  const PathKind kind = fileSystem.inspect(source).kind;
  if (kind == PathKind::Missing)
    throw StoreError(ErrorKind::PathNotFound, Message::verbatim(source),
                     Message::of(KORVANE_TEXT("korvane", "没有这个备份")));
  if (kind != PathKind::Folder && kind != PathKind::Link)
    throw StoreError(ErrorKind::Io, Message::verbatim(source), Message::of(kNotAFolder));
  // A copied data folder with a press's journal or a step's plan holds files that press or step
  // may have left half written; only a start on that folder could settle them.
  for (const std::string& left : {DataFolder(source).journal(), DataFolder(source).replacePlan()}) {
    if (fileSystem.inspect(left).kind != PathKind::Missing)
      throw StoreError(ErrorKind::Io, Message::verbatim(left),
                       Message::of(KORVANE_TEXT("korvane",
                                                "是上次被中断的操作留下的：这个文件夹中的数据文件"
                                                "可能只写了一半，不能用来恢复")));
  }
  for (const DataFile file : kDataFiles) {
    const std::string path = dataFileIn(source, file);
    const PathInfo info = fileSystem.inspect(path);
    if (info.kind == PathKind::Missing)
      throw StoreError(ErrorKind::PathNotFound, Message::verbatim(path),
                       Message::of(kMissingFromBackup));
    if (info.kind != PathKind::PlainFile)
      throw StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kNotAPlainFile));
    if (info.size > kMaxDataFileLength)
      throw StoreError(ErrorKind::Io, Message::verbatim(path),
                       Message::of(kLongerThanADataFile, info.size));
  }
}

// "backups/before-restore-<day>-<hhmmss>", with "-2", "-3", ... when that is taken.
std::string beforeRestoreFolder(FileSystem& fileSystem, const std::string& dataFolder,
                                const LocalTime& now) {
  return unusedTimedName(fileSystem, DataFolder(dataFolder).beforeRestoreBase(now), now);
}

// The plan that puts each staged copy in the place of its data file, the files as they are saved
// in savedTo.
ReplacePlan restorePlan(FileSystem& fileSystem, const std::string& dataFolder,
                        const std::vector<StagedFile>& staged, const std::vector<FileCopy>& saved) {
  ReplacePlan plan;
  plan.step = ReplaceStep::Restore;
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const std::string savedCopy = relativeTo(dataFolder, saved[i].path);
    plan.replacements.push_back({relativeTo(dataFolder, staged[i].target),
                                 relativeTo(dataFolder, staged[i].temporary),
                                 fileStateOf(fileSystem, staged[i].target),
                                 fileStateOf(fileSystem, staged[i].temporary), savedCopy});
    plan.copies.push_back({savedCopy, fileStateOf(fileSystem, saved[i].path)});
  }
  // The saved pair's manifest is the step's too: a step undone, or refused before its plan
  // reached the disk, leaves no folder behind that marks a restore.
  const std::string manifest = manifestIn(folderOf(saved.front().path));
  plan.copies.push_back({relativeTo(dataFolder, manifest), fileStateOf(fileSystem, manifest)});
  return plan;
}

}  // namespace

BackupPairCheck checkRestorable(FileSystem& fileSystem, const std::string& folder) {
  checkRestoreSource(fileSystem, folder);
  return checkBackupPair(fileSystem, folder);
}

bool restoreWouldTake(FileSystem& fileSystem, const std::string& folder) {
  try {
    checkRestorable(fileSystem, folder);
    return true;
  } catch (const StoreError&) {
    return false;
  }
}

std::string restoreSource(const std::string& dataFolder, const std::string& dayOrFolder) {
  return isDayName(dayOrFolder) ? DataFolder(dataFolder).backupOfDay(dayOrFolder) : dayOrFolder;
}

Restore restoreBackup(FileSystem& fileSystem, const std::string& dataFolder,
                      const std::string& source, const Clock& clock) {
  Restore restore;
  restore.source = source;
  requireOwnFolders(fileSystem, dataFolder);
  restore.unchecked = !checkRestorable(fileSystem, source).checked;

  const std::vector<StagedFile> staged = stageBoth(fileSystem, source, dataFolder);
  ReplacePlan plan;
  try {
    // One moment names the saved files' folder and goes in their manifest.
    const LocalTime now = clock();
    restore.savedTo = beforeRestoreFolder(fileSystem, dataFolder, now);
    restore.saved = copyDataFiles(fileSystem, dataFolder, restore.savedTo, [now] { return now; });
    plan = restorePlan(fileSystem, dataFolder, staged, restore.saved);
  } catch (...) {
    removeStaged(fileSystem, staged);
    // What the saved pair had of its folder goes with it, so that no restore is marked.
    if (!restore.savedTo.empty() && fileSystem.inspect(restore.savedTo).kind == PathKind::Folder &&
        removePairFolder(fileSystem, restore.savedTo))
      fileSystem.syncFolder(folderOf(restore.savedTo));
    throw;
  }
  replaceAsOneStep(fileSystem, dataFolder, plan);
  restore.restored = copiesOf(staged);
  return restore;
}

}  // namespace korvane
