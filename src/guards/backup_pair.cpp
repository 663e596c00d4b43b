#include "guards/backup_pair.h"

#include <algorithm>
#include <tuple>

#include "base/calendar_day.h"
#include "base/store_error.h"
#include "disk/data_folder.h"
#include "guards/backup_manifest.h"
#include "press/product_codes_file.h"

namespace korvane {
namespace {

// More folders above one another than a path of the system's length can name.
constexpr int kMaxFolderDepth = 1000;

// Why a copy over the copy of a data file that is not there is refused.
constexpr char kMissingWithCopy[] =
    KORVANE_TEXT("korvane", "数据文件不存在；%1 中的副本保持原样，没有改动");
constexpr char kTableMissingWithCopy[] =
    KORVANE_TEXT("korvane", "商品条码表不存在；%1 中的副本保持原样，没有改动");

// Refuses, before anything is written, a copy into `target` that would leave out a file of the
// data folder that is not there while target holds a copy of it: the copy there is the better one.
void refuseOverACopyOfWhatIsMissing(FileSystem& fileSystem, const std::string& dataFolder,
                                    const std::string& target) {
  for (const DataFile file : missingDataFiles(fileSystem, dataFolder)) {
    if (fileSystem.inspect(dataFileIn(target, file)).kind != PathKind::Missing)
      throw StoreError(ErrorKind::PathNotFound,
                       Message::verbatim(DataFolder(dataFolder).dataFile(file)),
                       Message::of(kMissingWithCopy, target));
  }
  const std::string table = DataFolder(dataFolder).productCodes();
  if (fileSystem.inspect(table).kind == PathKind::Missing &&
      fileSystem.inspect(productCodesIn(target)).kind != PathKind::Missing)
    throw StoreError(ErrorKind::PathNotFound, Message::verbatim(table),
                     Message::of(kTableMissingWithCopy, target));
}

constexpr char kDamagedTableRefusal[] = KORVANE_TEXT(
    "korvane",
    "%1，商品条码表已损坏，备份没有写入：请关闭 Korvane 后重新启动，损坏的条码表会被移开并保留");

// The error of a table that is no table: its path and why, and what the clerk is to do.
StoreError damagedTable(const std::string& path, const std::string& fault) {
  return StoreError(ErrorKind::Io, Message::verbatim(path),
                    Message::of(kDamagedTableRefusal, fault));
}

// Stages a copy of the table of `from` into `to`, verified; none when `from` has no table. What
// lies at the table's name is never read through a link, and, unless `damaged` lets it, a copy
// that is no table is removed and refused.
std::optional<StagedFile> stageTable(FileSystem& fileSystem, const std::string& from,
                                     const std::string& to, DamagedTable damaged) {
  const std::string source = productCodesIn(from);
  const PathKind kind = fileSystem.inspect(source).kind;
  if (kind == PathKind::Missing) return std::nullopt;
  if (kind != PathKind::PlainFile)
    throw StoreError(ErrorKind::Io, Message::verbatim(source), Message::of(kNotAPlainFile));
  StagedFile staged = stageCopy(fileSystem, source, productCodesIn(to));
  if (damaged == DamagedTable::CopiedAsItIs) return staged;
  // Judged on the copy as it was read back: what goes in the pair is what was judged.
  const ProductCodesFile read = readProductCodesFile(fileSystem, staged.temporary);
  if (read.state != ProductCodesFile::State::Whole) {
    removeStaged(fileSystem, {staged});
    throw damagedTable(source, read.fault);
  }
  return staged;
}

// The names of the files a pair of copies is made of, and their temporaries.
bool isPairFileName(const std::string& name) {
  for (const char* own : kPairFileNames) {
    if (name == own || name == temporaryOf(own)) return true;
  }
  return false;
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

// A pair as staged: the two copies, and the table's when there is one.
struct StagedPair {
  std::vector<StagedFile> files;
  std::optional<StagedFile> table;

  PairCopies copies() const {
    PairCopies copies{copiesOf(files), std::nullopt};
    if (table) copies.table = TableCopy{table->target, table->length, table->checksum};
    return copies;
  }
};

// Stages both data files of `from`, its table and their manifest into `folder` and puts them in
// place, the manifest last. Until it takes its name, a manifest already there disagrees with what
// has changed, so no manifest ever vouches for a pair half replaced. Returns the copies.
StagedPair writePair(FileSystem& fileSystem, const std::string& from, const std::string& folder,
                     const std::string& made, DamagedTable damaged) {
  StagedPair pair{stageBoth(fileSystem, from, folder), std::nullopt};
  std::vector<StagedFile> all = pair.files;
  try {
    pair.table = stageTable(fileSystem, from, folder, damaged);
    if (pair.table) all.push_back(*pair.table);
    all.push_back(stageManifest(fileSystem, folder, pair.files, pair.table, made));
  } catch (...) {
    removeStaged(fileSystem, all);
    throw;
  }
  putInPlace(fileSystem, all, folder);
  return pair;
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

// The folder's name without the suffix when it names a day's folder or a "later-" one with it;
// empty otherwise.
std::string pairFolderBase(const std::string& name, std::string_view suffix) {
  if (!name.ends_with(suffix)) return {};
  const std::string base = name.substr(0, name.size() - suffix.size());
  return isDayName(base) || base.starts_with(kLaterPairPrefix) ? base : std::string();
}

// Puts back the old pair of `target` that stepped aside (replacePairFiles) when no new one took its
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

// Whether the folder at path is the top of its file system (a stick's own folder, say): nothing
// beside it lies on the same file system, so no pair gathered beside it can be swapped in.
bool topOfFileSystem(FileSystem& fileSystem, const std::string& path) {
  const PathInfo here = fileSystem.inspect(pathIn(path, "."));
  const PathInfo parent = fileSystem.inspect(pathIn(path, ".."));
  return here.identity == parent.identity || here.identity.device != parent.identity.device;
}

}  // namespace

std::vector<FileCopy> copiesOf(const std::vector<StagedFile>& staged) {
  std::vector<FileCopy> copies;
  for (std::size_t i = 0; i < staged.size(); ++i)
    copies.push_back({kDataFiles[i], staged[i].target, staged[i].length, staged[i].sourceMissing});
  return copies;
}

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

std::string unusedTimedName(FileSystem& fileSystem, const std::string& base, const LocalTime& now) {
  return firstFreePath(fileSystem, base + timeOfDayName(now));
}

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

PairCopies replacePairFiles(FileSystem& fileSystem, const std::string& dataFolder,
                            const std::string& target, const LocalTime& now) {
  const std::string gathering = temporaryOf(target);
  const std::string parent = folderOf(target);
  refuseADamagedTable(fileSystem, dataFolder);
  clearGathering(fileSystem, gathering, target);
  makeFolder(fileSystem, gathering);
  StagedPair staged =
      writePair(fileSystem, dataFolder, gathering, timeText(now), DamagedTable::Refused);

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
  for (StagedFile& file : staged.files)
    file.target = pathIn(target, relativeTo(gathering, file.target));
  if (staged.table)
    staged.table->target = pathIn(target, relativeTo(gathering, staged.table->target));
  return staged.copies();
}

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

PairCopies copyPairFiles(FileSystem& fileSystem, const std::string& dataFolder,
                         const std::string& targetFolder, const Clock& clock,
                         DamagedTable damaged) {
  refuseOverACopyOfWhatIsMissing(fileSystem, dataFolder, targetFolder);
  if (damaged == DamagedTable::Refused) refuseADamagedTable(fileSystem, dataFolder);
  createFolderDurably(fileSystem, targetFolder);
  return writePair(fileSystem, dataFolder, targetFolder, timeText(clock()), damaged).copies();
}

void refuseADamagedTable(FileSystem& fileSystem, const std::string& dataFolder) {
  const std::string path = DataFolder(dataFolder).productCodes();
  const ProductCodesFile read = readProductCodesFile(fileSystem, path);
  if (read.state == ProductCodesFile::State::Damaged) throw damagedTable(path, read.fault);
}

bool holdsTable(FileSystem& fileSystem, const std::string& folder) {
  return fileSystem.inspect(productCodesIn(folder)).kind == PathKind::PlainFile;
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
  refuseOverACopyOfWhatIsMissing(fileSystem, dataFolder, folder);
  FolderBackup backup;
  backup.onTheDataFoldersFileSystem = fileSystem.inspect(pathIn(dataFolder, ".")).identity.device ==
                                      fileSystem.inspect(pathIn(parent, ".")).identity.device;
  settleSteppedAside(fileSystem, folder);
  PairCopies copies = replacePairFiles(fileSystem, dataFolder, folder, clock());
  backup.copies = std::move(copies.files);
  backup.table = std::move(copies.table);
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

}  // namespace korvane
