#include "guards/backup.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "base/calendar_day.h"
#include "base/store_error.h"
#include "guards/backup_manifest.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "guards/verified_copy.h"
#include "press/journal.h"
#include "records/goods_record.h"
#include "records/record_walk.h"

namespace korvane {
namespace {

// More folders above one another than a path of the system's length can name.
constexpr int kMaxFolderDepth = 1000;

constexpr char kNotAFolder[] = KORVANE_TEXT("korvane", "不是文件夹");

// Why a copy over the copy of a data file that is not there is refused.
constexpr char kMissingWithCopy[] =
    KORVANE_TEXT("korvane", "数据文件不存在；%1 中的副本保持原样，没有改动");

std::vector<FileCopy> copiesOf(const std::vector<StagedFile>& staged) {
  std::vector<FileCopy> copies;
  for (std::size_t i = 0; i < staged.size(); ++i)
    copies.push_back({kDataFiles[i], staged[i].target, staged[i].length, staged[i].sourceMissing});
  return copies;
}

// Stages a copy of each data file from `from` to `to`; on an error nothing staged is left.
std::vector<StagedFile> stageBoth(FileSystem& fileSystem, const std::string& from,
                                  const std::string& to) {
  std::vector<StagedFile> staged;
  try {
    for (const DataFile file : kDataFiles)
      staged.push_back(stageCopy(fileSystem, dataFileIn(from, file), dataFileIn(to, file)));
  } catch (...) {
    removeStaged(fileSystem, staged);
    throw;
  }
  return staged;
}

bool holdsCopies(FileSystem& fileSystem, const std::string& dataFolder, const std::string& folder) {
  return std::all_of(kDataFiles.begin(), kDataFiles.end(), [&](DataFile file) {
    return sameContents(fileSystem, DataFolder(dataFolder).dataFile(file),
                        dataFileIn(folder, file));
  });
}

// Whether folder holds copies of the data files as they are now, vouched for by its manifest.
bool holdsVouchedCopies(FileSystem& fileSystem, const std::string& dataFolder,
                        const std::string& folder) {
  if (!holdsCopies(fileSystem, dataFolder, folder)) return false;
  try {
    return checkBackupPair(fileSystem, folder).checked;
  } catch (const StoreError&) {
    return false;  // a manifest that disagrees is written anew with the copies
  }
}

// Each data file's length in folder; a missing file counts as empty.
using PairLengths = std::array<std::uint64_t, 2>;

PairLengths lengthsIn(FileSystem& fileSystem, const std::string& folder) {
  PairLengths lengths{};
  for (const DataFile file : kDataFiles) {
    const PathInfo info = fileSystem.inspect(dataFileIn(folder, file));
    if (info.kind == PathKind::PlainFile) lengths[dataFileIndex(file)] = info.size;
  }
  return lengths;
}

// Whether the data files can have grown from the pair in `folder` by presses alone. A press
// never removes a record, and changes one that is there only in its quantity, or books one of
// zeros that a stock-in past the end left; so each file holds every other record of its copy in
// its place, the quantity apart. Files of another history (copied in by hand, say) that have
// grown to the copy's length are no later state of it.
bool isLaterState(FileSystem& fileSystem, const std::string& dataFolder,
                  const std::string& folder) {
  const PairLengths now = lengthsIn(fileSystem, dataFolder);
  const PairLengths earlier = lengthsIn(fileSystem, folder);
  if (now[0] < earlier[0] || now[1] < earlier[1]) return false;
  return std::all_of(kDataFiles.begin(), kDataFiles.end(), [&](DataFile file) {
    const std::vector<RecordBytes> copy = wholeRecordsOf(fileSystem, dataFileIn(folder, file));
    const std::vector<RecordBytes> current =
        wholeRecordsOf(fileSystem, DataFolder(dataFolder).dataFile(file));
    // Asked of the records read, not of the lengths seen before them: what is compared below is
    // always there to compare.
    if (current.size() < copy.size()) return false;
    for (std::size_t i = 0; i < copy.size(); ++i) {
      if (copy[i] != RecordBytes{} && !sameApartFromQuantity(copy[i], current[i])) return false;
    }
    return true;
  });
}

// The names of the day folders in backups, newest first.
std::vector<std::string> dayFoldersOf(FileSystem& fileSystem, const std::string& backups) {
  std::vector<std::string> days;
  if (fileSystem.inspect(backups).kind != PathKind::Folder) return days;
  for (const std::string& name : fileSystem.listFolder(backups)) {
    if (isDayName(name) && fileSystem.inspect(pathIn(backups, name)).kind == PathKind::Folder)
      days.push_back(name);
  }
  std::sort(days.begin(), days.end(), std::greater<>());
  return days;
}

// The "later-" folders of a day's folder, newest first.
std::vector<std::string> laterPairsOf(FileSystem& fileSystem, const std::string& dayFolder) {
  std::vector<std::string> names;
  for (const std::string& name : fileSystem.listFolder(dayFolder)) {
    if (name.starts_with(kLaterPairPrefix) && !name.ends_with(kTemporarySuffix) &&
        !name.ends_with(kSteppedAsideSuffix) &&
        fileSystem.inspect(pathIn(dayFolder, name)).kind == PathKind::Folder)
      names.push_back(name);
  }
  // By the time in the name, then "later-103005-2" after "later-103005" and "-10" after "-9".
  const auto newer = [](const std::string& a, const std::string& b) {
    const std::size_t timed = std::string_view(kLaterPairPrefix).size() + 6;
    const auto key = [&](const std::string& name) {
      return std::make_tuple(name.substr(0, timed), name.size(), name);
    };
    return key(a) > key(b);
  };
  std::sort(names.begin(), names.end(), newer);
  return names;
}

// "<base><hhmmss>", with "-2", "-3", ... when that is taken.
std::string unusedTimedName(FileSystem& fileSystem, const std::string& base, const LocalTime& now) {
  return firstFreePath(fileSystem, base + timeOfDayName(now));
}

// The names of the files a pair of copies is made of, and their temporaries.
bool isPairFileName(const std::string& name) {
  for (const char* own : kPairFileNames) {
    if (name == own || name == temporaryOf(own)) return true;
  }
  return false;
}

// Removes from folder the pair's files (and their temporaries, or links left at those names) and
// its "later-" folders, likewise; then the folder itself when nothing else is in it. Returns
// whether the folder is gone.
bool removePairFolder(FileSystem& fileSystem, const std::string& folder) {
  for (const std::string& name : fileSystem.listFolder(folder)) {
    const std::string path = pathIn(folder, name);
    const PathKind kind = fileSystem.inspect(path).kind;
    if (isPairFileName(name) && (kind == PathKind::PlainFile || kind == PathKind::Link))
      fileSystem.removeFile(path);
    else if (name.starts_with(kLaterPairPrefix) && kind == PathKind::Folder)
      removePairFolder(fileSystem, path);
  }
  if (!fileSystem.listFolder(folder).empty()) return false;
  fileSystem.removeFolder(folder);
  return true;
}

// Clears the folder a pair for `target` is gathered in, left by an earlier run or by the swap:
// what it holds that is not the pair's own goes (back) into target, the rest is removed. Raises
// the Io error when something stays.
void clearGathering(FileSystem& fileSystem, const std::string& gathering,
                    const std::string& target) {
  if (fileSystem.inspect(gathering).kind != PathKind::Folder) {
    if (fileSystem.inspect(gathering).kind != PathKind::Missing) fileSystem.removeFile(gathering);
    return;
  }
  const bool targetThere = fileSystem.inspect(target).kind == PathKind::Folder;
  for (const std::string& name : fileSystem.listFolder(gathering)) {
    if (isPairFileName(name) || name.starts_with(kLaterPairPrefix) || !targetThere) continue;
    // Never over what lies at the name in target: what cannot go back stays, and is told below;
    // unless it is there already, as a power loss after its return can leave it in both folders.
    const std::string from = pathIn(gathering, name);
    const std::string to = pathIn(target, name);
    if (!fileSystem.renameWithoutReplacing(from, to) &&
        fileSystem.inspect(from).kind == PathKind::PlainFile &&
        fileSystem.inspect(to).kind == PathKind::PlainFile && sameContents(fileSystem, from, to))
      fileSystem.removeFile(from);
  }
  if (targetThere) fileSystem.syncFolder(target);
  if (!removePairFolder(fileSystem, gathering))
    throw StoreError(
        ErrorKind::Io, Message::verbatim(gathering),
        Message::of(KORVANE_TEXT("korvane", "文件夹中有不是 Korvane 写的文件，请把它们移走")));
  fileSystem.syncFolder(folderOf(gathering));
}

// Stages both data files of `from` and their manifest into `folder` and puts them in place, the
// manifest last. Until it takes its name, a manifest already there disagrees with what has changed,
// so no manifest ever vouches for a pair half replaced. Returns the two copies.
std::vector<StagedFile> writePair(FileSystem& fileSystem, const std::string& from,
                                  const std::string& folder, const std::string& made) {
  std::vector<StagedFile> staged = stageBoth(fileSystem, from, folder);
  try {
    staged.push_back(stageManifest(fileSystem, folder, staged, made));
  } catch (...) {
    removeStaged(fileSystem, staged);
    throw;
  }
  putInPlace(fileSystem, staged, folder);
  staged.pop_back();
  return staged;
}

// A new folder, its entry synced into its parent.
void makeFolder(FileSystem& fileSystem, const std::string& folder) {
  fileSystem.createFolders(folder);
  fileSystem.syncFolder(folderOf(folder));
}

// Copies the pair's files that `from` holds, as they are, into the new folder `to`.
void copyPairFolder(FileSystem& fileSystem, const std::string& from, const std::string& to) {
  makeFolder(fileSystem, to);
  std::vector<StagedFile> staged;
  try {
    for (const char* name : kPairFileNames) {
      const std::string path = pathIn(from, name);
      if (fileSystem.inspect(path).kind == PathKind::PlainFile)
        staged.push_back(stageCopy(fileSystem, path, pathIn(to, name)));
    }
  } catch (...) {
    removeStaged(fileSystem, staged);
    throw;
  }
  putInPlace(fileSystem, staged, to);
}

// Puts a pair of the data files as they are now in `target`, gathered whole beside it and then
// swapped in (or renamed in, when target is new). Returns the copies as they lie in target.
std::vector<FileCopy> replacePair(FileSystem& fileSystem, const std::string& dataFolder,
                                  const std::string& target, const LocalTime& now) {
  const std::string gathering = temporaryOf(target);
  const std::string parent = folderOf(target);
  clearGathering(fileSystem, gathering, target);
  makeFolder(fileSystem, gathering);
  std::vector<StagedFile> staged = writePair(fileSystem, dataFolder, gathering, timeText(now));

  if (fileSystem.inspect(target).kind == PathKind::Folder) {
    for (const std::string& later : laterPairsOf(fileSystem, target))
      copyPairFolder(fileSystem, pathIn(target, later), pathIn(gathering, later));
    fileSystem.syncFolder(gathering);
    if (fileSystem.exchange(gathering, target)) {
      fileSystem.syncFolder(parent);
      clearGathering(fileSystem, gathering, target);  // the old pair, which the new one replaced
    } else {
      // A file system that cannot swap: the old folder steps aside first, so for a moment none is
      // at target; should the program stop there, the next backup puts the old one back.
      const std::string old = steppedAsideOf(target);
      fileSystem.rename(target, old);
      fileSystem.rename(gathering, target);
      fileSystem.syncFolder(parent);
      clearGathering(fileSystem, old, target);
    }
  } else {
    fileSystem.rename(gathering, target);
    fileSystem.syncFolder(parent);
  }
  for (StagedFile& file : staged) file.target = pathIn(target, relativeTo(gathering, file.target));
  return copiesOf(staged);
}

// Whether a day folder dated after today holds a later state of the day's pair, and not the same
// one: the clock is set back now, and the day's folder holds that day's real last state. A folder
// dated after today that holds no later state (a clock once set ahead) is no such sign.
bool builtOnLater(FileSystem& fileSystem, const std::string& dayFolder, const std::string& today) {
  for (const std::string& day : dayFoldersOf(fileSystem, folderOf(dayFolder))) {
    if (day <= today) break;
    const std::string later = pathIn(folderOf(dayFolder), day);
    if (isCompleteBackup(fileSystem, later) && isLaterState(fileSystem, later, dayFolder) &&
        !holdsCopies(fileSystem, later, dayFolder))
      return true;
  }
  return false;
}

// Where the backup of the files as they are now goes in a day's folder that holds another pair:
// the day's own place when they are a later state of its pair, unless the clock is set back
// (builtOnLater), else beside it. A folder dated after today that a clock once set ahead made does
// not stop it: the day's folder ends holding the day's last state.
std::string placeInDay(FileSystem& fileSystem, const std::string& dataFolder,
                       const std::string& dayFolder, const std::string& today,
                       const LocalTime& now) {
  if (isLaterState(fileSystem, dataFolder, dayFolder) &&
      !builtOnLater(fileSystem, dayFolder, today))
    return dayFolder;
  const std::vector<std::string> later = laterPairsOf(fileSystem, dayFolder);
  if (!later.empty()) {
    const std::string newest = pathIn(dayFolder, later.front());
    if (holdsVouchedCopies(fileSystem, dataFolder, newest) ||
        isLaterState(fileSystem, dataFolder, newest))
      return newest;
  }
  return unusedTimedName(fileSystem, laterPairBase(dayFolder), now);
}

// The folder's name without the suffix when it names a day's folder or a "later-" one with it;
// empty otherwise.
std::string pairFolderBase(const std::string& name, std::string_view suffix) {
  if (!name.ends_with(suffix)) return {};
  const std::string base = name.substr(0, name.size() - suffix.size());
  return isDayName(base) || base.starts_with(kLaterPairPrefix) ? base : std::string();
}

// Puts back the old pair of `target` that stepped aside (replacePair) when no new one took its
// place, else clears it.
void settleSteppedAside(FileSystem& fileSystem, const std::string& target) {
  const std::string old = steppedAsideOf(target);
  if (fileSystem.inspect(old).kind == PathKind::Missing) return;
  if (fileSystem.renameWithoutReplacing(old, target)) {
    fileSystem.syncFolder(folderOf(target));
  } else {
    clearGathering(fileSystem, old, target);
  }
}

// Clears what a cut-off backup left in folder (backups/ or a day's folder) beside a day's folder
// or a "later-" one: an old pair that stepped aside goes back when no new one took its place.
void clearGatheringsIn(FileSystem& fileSystem, const std::string& folder) {
  if (fileSystem.inspect(folder).kind != PathKind::Folder) return;
  for (const std::string& name : fileSystem.listFolder(folder)) {
    const std::string base = pairFolderBase(name, kSteppedAsideSuffix);
    if (!base.empty()) settleSteppedAside(fileSystem, pathIn(folder, base));
  }
  for (const std::string& name : fileSystem.listFolder(folder)) {
    const std::string base = pairFolderBase(name, kTemporarySuffix);
    if (!base.empty()) clearGathering(fileSystem, pathIn(folder, name), pathIn(folder, base));
  }
}

// Whether the folder at path is the top of its file system (a stick's own folder, say): nothing
// beside it lies on the same file system, so no pair gathered beside it can be swapped in.
bool topOfFileSystem(FileSystem& fileSystem, const std::string& path) {
  const PathInfo here = fileSystem.inspect(pathIn(path, "."));
  const PathInfo parent = fileSystem.inspect(pathIn(path, ".."));
  return here.identity == parent.identity || here.identity.device != parent.identity.device;
}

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
      throw StoreError(
          ErrorKind::Io, Message::verbatim(path),
          Message::of(KORVANE_TEXT("korvane", "长度 %1 字节，超出数据文件所能有的长度"),
                      info.size));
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

bool isDayName(std::string_view name) {
  return parseCalendarDay(name).has_value();
}

std::vector<DataFile> missingDataFiles(FileSystem& fileSystem, const std::string& dataFolder) {
  std::vector<DataFile> missing;
  // A link that leads nowhere opens as no file, and is copied as none.
  for (const DataFile file : kDataFiles)
    if (!fileSystem.identityAt(DataFolder(dataFolder).dataFile(file))) missing.push_back(file);
  return missing;
}

bool isCompleteBackup(FileSystem& fileSystem, const std::string& folder) {
  return std::all_of(kDataFiles.begin(), kDataFiles.end(), [&](DataFile file) {
    return fileSystem.inspect(dataFileIn(folder, file)).kind == PathKind::PlainFile;
  });
}

std::vector<FileCopy> copyDataFiles(FileSystem& fileSystem, const std::string& dataFolder,
                                    const std::string& targetFolder, const Clock& clock) {
  for (const DataFile file : missingDataFiles(fileSystem, dataFolder)) {
    if (fileSystem.inspect(dataFileIn(targetFolder, file)).kind != PathKind::Missing)
      throw StoreError(ErrorKind::PathNotFound,
                       Message::verbatim(DataFolder(dataFolder).dataFile(file)),
                       Message::of(kMissingWithCopy, targetFolder));
  }
  createFolderDurably(fileSystem, targetFolder);
  return copiesOf(writePair(fileSystem, dataFolder, targetFolder, timeText(clock())));
}

FolderBackup backUpToFolder(FileSystem& fileSystem, const std::string& dataFolder,
                            const std::string& folder, const Clock& clock) {
  const PathKind kind = fileSystem.inspect(folder).kind;
  const std::string parent = folderOf(folder);
  if (kind == PathKind::Missing && fileSystem.inspect(parent).kind != PathKind::Folder)
    throw StoreError(
        ErrorKind::PathNotFound, Message::verbatim(parent),
        Message::of(
            KORVANE_TEXT(
                "korvane",
                "没有这个文件夹，U 盘也许没有插上：只会新建最后一层文件夹 %1；什么也没有写"),
            folder));
  if (kind != PathKind::Missing && kind != PathKind::Folder)
    throw StoreError(ErrorKind::Io, Message::verbatim(folder), Message::of(kNotAFolder));
  if (kind == PathKind::Folder && topOfFileSystem(fileSystem, folder))
    throw StoreError(
        ErrorKind::Io, Message::verbatim(folder),
        Message::of(KORVANE_TEXT("korvane",
                                 "是一个文件系统的最上层（例如 U 盘本身），副本无法在它旁边备齐后"
                                 "整个换入；请给它里面的一个文件夹，例如 %1；什么也没有写"),
                    pathIn(folder, "korvane")));
  for (const DataFile file : missingDataFiles(fileSystem, dataFolder)) {
    if (fileSystem.inspect(dataFileIn(folder, file)).kind != PathKind::Missing)
      throw StoreError(ErrorKind::PathNotFound,
                       Message::verbatim(DataFolder(dataFolder).dataFile(file)),
                       Message::of(kMissingWithCopy, folder));
  }
  FolderBackup backup;
  backup.onTheDataFoldersFileSystem = fileSystem.inspect(pathIn(dataFolder, ".")).identity.device ==
                                      fileSystem.inspect(pathIn(parent, ".")).identity.device;
  settleSteppedAside(fileSystem, folder);
  backup.copies = replacePair(fileSystem, dataFolder, folder, clock());
  return backup;
}

bool writesIntoDataFolder(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& target) {
  // "x/." is the folder x is or leads to, ".." its parent: the walk follows links and mounts as
  // the copy would, and stops at the root, whose parent is itself.
  const PathInfo data = fileSystem.inspect(pathIn(dataFolder, "."));
  if (data.kind == PathKind::Missing) return false;
  for (const DataFile file : kDataFiles) {
    const PathInfo live = fileSystem.inspect(DataFolder(dataFolder).dataFile(file));
    const PathInfo copy = fileSystem.inspect(dataFileIn(target, file));
    if (live.kind != PathKind::Missing && copy.kind != PathKind::Missing &&
        live.identity == copy.identity)
      return true;
  }
  std::string at = target;
  while (fileSystem.inspect(at).kind == PathKind::Missing && folderOf(at) != at) at = folderOf(at);
  for (int depth = 0; depth < kMaxFolderDepth; ++depth) {
    const PathInfo here = fileSystem.inspect(pathIn(at, "."));
    if (here.kind == PathKind::Missing) return false;
    if (here.identity == data.identity) return true;
    if (fileSystem.inspect(pathIn(at, "..")).identity == here.identity) return false;
    at = pathIn(at, "..");
  }
  return true;  // deeper than any real folder: taken as the worst
}

DailyBackup backUpToday(FileSystem& fileSystem, const std::string& dataFolder, const Clock& clock) {
  const LocalTime now = clock();
  const std::string today = dayName(now);
  const DataFolder data(dataFolder);
  const std::string backups = data.backups();
  DailyBackup backup;
  backup.folder = data.backupOfDay(today);
  if (missingDataFiles(fileSystem, dataFolder).size() == kDataFiles.size()) return backup;

  requireOwnFolders(fileSystem, dataFolder);
  createFolderDurably(fileSystem, backups);
  const std::string dayFolder = backup.folder;
  clearGatheringsIn(fileSystem, backups);
  clearGatheringsIn(fileSystem, dayFolder);
  // The day's own pair is compared once; a pair beside it is compared only when one is chosen.
  bool held = holdsVouchedCopies(fileSystem, dataFolder, dayFolder);
  if (!held && fileSystem.inspect(dayFolder).kind == PathKind::Folder) {
    backup.folder = placeInDay(fileSystem, dataFolder, dayFolder, today, now);
    backup.besideTheDays = backup.folder != dayFolder;
    if (backup.besideTheDays) held = holdsVouchedCopies(fileSystem, dataFolder, backup.folder);
  }
  if (held) {
    backup.kind = DailyBackup::Kind::AlreadyHeld;
  } else {
    backup.copies = replacePair(fileSystem, dataFolder, backup.folder, now);
    backup.kind = DailyBackup::Kind::Made;
  }
  backup.removed = removeOldBackups(fileSystem, dataFolder, today);
  return backup;
}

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

std::vector<ShortDataFile> dataFilesShortOfBackups(FileSystem& fileSystem,
                                                   const std::string& dataFolder) {
  // Backups and books that are not Korvane's own are told as such, never read as none.
  if (!ownFoldersThatAreNot(fileSystem, dataFolder).empty()) return {};
  const DataFolder data(dataFolder);
  const std::string backups = data.backups();
  // A new sales book closed on a day emptied the sales file on purpose: the backups of that day
  // and before are no measure of it. Nor is a backup of a file that a restore made on that day or
  // since replaced when it held as much as that backup (its copy in "before-restore-...").
  struct Restored {
    std::string day;
    PairLengths before;
  };
  std::vector<Restored> restores;
  if (fileSystem.inspect(backups).kind == PathKind::Folder)
    for (const std::string& name : fileSystem.listFolder(backups))
      if (name.starts_with(kBeforeRestorePrefix))
        restores.push_back({name.substr(std::string_view(kBeforeRestorePrefix).size()),
                            lengthsIn(fileSystem, pathIn(backups, name))});
  const std::vector<SalesBook> books = salesBooksOf(fileSystem, dataFolder);
  const std::string newestBook = books.empty() ? std::string() : books.back().name;
  const auto onPurpose = [&](const std::string& day, DataFile file, std::uint64_t kept) {
    if (file == DataFile::Sales && newestBook.substr(0, day.size()) >= day) return true;
    return std::any_of(restores.begin(), restores.end(), [&](const Restored& restore) {
      return restore.day.substr(0, day.size()) >= day &&
             restore.before[dataFileIndex(file)] >= kept;
    });
  };

  std::array<PathInfo, 2> now;
  for (const DataFile file : kDataFiles)
    now[dataFileIndex(file)] = fileSystem.inspect(data.dataFile(file));
  std::array<bool, 2> told{};
  std::vector<ShortDataFile> short_;
  for (const std::string& day : dayFoldersOf(fileSystem, backups)) {
    const std::string folder = data.backupOfDay(day);
    if (!isCompleteBackup(fileSystem, folder)) continue;
    const PairLengths kept = lengthsIn(fileSystem, folder);
    std::vector<ShortDataFile> here;
    for (const DataFile file : kDataFiles) {
      const std::size_t i = dataFileIndex(file);
      if (told[i] || onPurpose(day, file, kept[i])) continue;
      const bool missing = now[i].kind == PathKind::Missing;
      const std::uint64_t length = now[i].kind == PathKind::PlainFile ? now[i].size : 0;
      if (kept[i] > 0 && (missing || length < kept[i]))
        here.push_back({file, missing, length, day, kept[i]});
    }
    // Named only when a restore would take it back; the copies are read only then.
    if (here.empty() || !restoreWouldTake(fileSystem, folder)) continue;
    for (const ShortDataFile& file : here) {
      told[dataFileIndex(file.file)] = true;
      short_.push_back(file);
    }
  }
  std::sort(short_.begin(), short_.end(), [](const ShortDataFile& a, const ShortDataFile& b) {
    return dataFileIndex(a.file) < dataFileIndex(b.file);
  });
  return short_;
}

std::vector<std::string> backupDaysAfter(FileSystem& fileSystem, const std::string& dataFolder,
                                         const std::string& today) {
  std::vector<std::string> later;
  for (const std::string& day : dayFoldersOf(fileSystem, DataFolder(dataFolder).backups()))
    if (day > today) later.push_back(day);
  std::reverse(later.begin(), later.end());
  return later;
}

std::vector<std::string> removeOldBackups(FileSystem& fileSystem, const std::string& dataFolder,
                                          const std::string& today) {
  const DataFolder data(dataFolder);
  const std::string backups = data.backups();
  std::vector<std::string> days;
  for (const std::string& day : dayFoldersOf(fileSystem, backups))
    if (day <= today) days.push_back(day);

  // Only complete backups count among the days kept; every day folder older than the last kept
  // goes, complete or not.
  std::size_t kept = 0;
  std::vector<std::string> removed;
  // A backup holding records the data files have lost is what a restore would bring them back
  // from: it stays while they are short of it.
  std::vector<std::string> holdingMore;
  for (const ShortDataFile& file : dataFilesShortOfBackups(fileSystem, dataFolder))
    holdingMore.push_back(file.day);
  for (const std::string& day : days) {
    const std::string folder = data.backupOfDay(day);
    if (kept < kBackupDaysKept) {
      if (isCompleteBackup(fileSystem, folder)) ++kept;
      continue;
    }
    if (std::find(holdingMore.begin(), holdingMore.end(), day) != holdingMore.end()) continue;
    if (removePairFolder(fileSystem, folder)) removed.push_back(day);
  }
  if (!removed.empty()) fileSystem.syncFolder(backups);
  return removed;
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
