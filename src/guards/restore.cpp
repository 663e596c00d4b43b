#include "guards/restore.h"

#include "base/calendar_day.h"
#include "base/store_error.h"
#include "disk/data_folder.h"
#include "guards/replace_plan.h"
#include "guards/verified_copy.h"
#include "press/product_codes_file.h"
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

constexpr char kDamagedTableInBackup[] =
    KORVANE_TEXT("korvane", "商品条码表已损坏（%1），这个备份不能用来恢复");
constexpr char kTableChangedWhileRestoring[] =
    KORVANE_TEXT("korvane", "商品条码表在恢复时变了，与核对过的不一致");

// Whether the restore takes the source's table: its manifest vouches for one, or it has no
// manifest and a table lies there. A manifest that says nothing of one, or that there is none,
// leaves the data folder's table as it is.
bool restoresTable(FileSystem& fileSystem, const std::string& source,
                   const BackupPairCheck& check) {
  if (check.checked) return check.table == TableInManifest::Held;
  return fileSystem.inspect(productCodesIn(source)).kind != PathKind::Missing;
}

// Refuses a table at path that is no plain file or no table.
void requireWholeTable(FileSystem& fileSystem, const std::string& path) {
  const ProductCodesFile read = readProductCodesFile(fileSystem, path);
  if (read.state != ProductCodesFile::State::Whole)
    throw StoreError(ErrorKind::Io, Message::verbatim(path),
                     Message::of(kDamagedTableInBackup, read.fault));
}

// Stages the source's table beside the data folder's, verified, and refuses it when the copy is
// not the table that was checked: no table, or not what the manifest vouches for.
StagedFile stageTable(FileSystem& fileSystem, const std::string& dataFolder,
                      const std::string& source, const BackupPairCheck& check) {
  const std::string path = productCodesIn(source);
  StagedFile staged = stageCopy(fileSystem, path, DataFolder(dataFolder).productCodes());
  try {
    if (staged.sourceMissing ||
        (check.checked && FileSum{staged.length, staged.checksum} != check.tableSum))
      throw StoreError(ErrorKind::Io, Message::verbatim(path),
                       Message::of(kTableChangedWhileRestoring));
    requireWholeTable(fileSystem, staged.temporary);
  } catch (...) {
    removeStaged(fileSystem, {staged});
    throw;
  }
  return staged;
}

// "backups/before-restore-<day>-<hhmmss>", with "-2", "-3", ... when that is taken.
std::string beforeRestoreFolder(FileSystem& fileSystem, const std::string& dataFolder,
                                const LocalTime& now) {
  return unusedTimedName(fileSystem, DataFolder(dataFolder).beforeRestoreBase(now), now);
}

// The plan that puts each staged copy in the place of its data file, and the staged table in the
// place of the table, the files as they are saved in savedTo.
ReplacePlan restorePlan(FileSystem& fileSystem, const std::string& dataFolder,
                        const std::vector<StagedFile>& staged,
                        const std::optional<StagedFile>& stagedTable, const PairCopies& saved) {
  ReplacePlan plan;
  plan.step = ReplaceStep::Restore;
  const auto replace = [&](const StagedFile& file, const std::string& savedPath) {
    const std::string savedCopy =
        savedPath.empty() ? std::string() : relativeTo(dataFolder, savedPath);
    plan.replacements.push_back(
        {relativeTo(dataFolder, file.target), relativeTo(dataFolder, file.temporary),
         fileStateOf(fileSystem, file.target), fileStateOf(fileSystem, file.temporary), savedCopy});
  };
  for (std::size_t i = 0; i < staged.size(); ++i) replace(staged[i], saved.files[i].path);
  if (stagedTable) replace(*stagedTable, saved.table ? saved.table->path : std::string());
  // The saved copies and their manifest are the step's too: a step undone, or refused before its
  // plan reached the disk, leaves no folder behind that marks a restore.
  std::vector<std::string> copies;
  for (const FileCopy& copy : saved.files) copies.push_back(copy.path);
  if (saved.table) copies.push_back(saved.table->path);
  copies.push_back(manifestIn(folderOf(saved.files.front().path)));
  for (const std::string& copy : copies)
    plan.copies.push_back({relativeTo(dataFolder, copy), fileStateOf(fileSystem, copy)});
  return plan;
}

}  // namespace

BackupPairCheck checkRestorable(FileSystem& fileSystem, const std::string& folder) {
  checkRestoreSource(fileSystem, folder);
  const BackupPairCheck check = checkBackupPair(fileSystem, folder);
  if (restoresTable(fileSystem, folder, check))
    requireWholeTable(fileSystem, productCodesIn(folder));
  return check;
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
  const BackupPairCheck check = checkRestorable(fileSystem, source);
  restore.unchecked = !check.checked;
  // The data folder's table is only ever renamed over, never read or saved through a link.
  const std::string table = DataFolder(dataFolder).productCodes();
  const PathKind tableKind = fileSystem.inspect(table).kind;
  if (tableKind != PathKind::Missing && tableKind != PathKind::PlainFile)
    throw StoreError(ErrorKind::Io, Message::verbatim(table), Message::of(kNotAPlainFile));

  std::vector<StagedFile> staged = stageBoth(fileSystem, source, dataFolder);
  std::optional<StagedFile> stagedTable;
  ReplacePlan plan;
  PairCopies saved;
  try {
    if (restoresTable(fileSystem, source, check))
      stagedTable = stageTable(fileSystem, dataFolder, source, check);
    // One moment names the saved files' folder and goes in their manifest.
    const LocalTime now = clock();
    restore.savedTo = beforeRestoreFolder(fileSystem, dataFolder, now);
    saved = copyPairFiles(
        fileSystem, dataFolder, restore.savedTo, [now] { return now; }, DamagedTable::CopiedAsItIs);
    plan = restorePlan(fileSystem, dataFolder, staged, stagedTable, saved);
  } catch (...) {
    if (stagedTable) staged.push_back(*stagedTable);
    removeStaged(fileSystem, staged);
    // What the saved pair had of its folder goes with it, so that no restore is marked.
    if (!restore.savedTo.empty() && fileSystem.inspect(restore.savedTo).kind == PathKind::Folder &&
        removePairFolder(fileSystem, restore.savedTo))
      fileSystem.syncFolder(folderOf(restore.savedTo));
    throw;
  }
  replaceAsOneStep(fileSystem, dataFolder, plan);
  restore.saved = saved.files;
  restore.tableSaved = saved.table;
  restore.restored = copiesOf(staged);
  if (stagedTable)
    restore.tableRestored = TableCopy{table, stagedTable->length, stagedTable->checksum};
  return restore;
}

}  // namespace korvane
