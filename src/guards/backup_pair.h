// A pair: copies of both data files, each verified (verified_copy.h), with the table of product
// codes when the data folder has one, and their manifest (backup_manifest.h): copied into a
// folder, gathered whole beside it and swapped in, checked.
//
// A data file that is not there is copied as an empty file, which the store reads as a file of
// no records, just as it would the missing file; what was missing is said in the outcome. It is
// never copied over a copy of that file that is already there. The table goes with the data
// files as one unit: copied and read back like them, vouched for by the manifest of version 2
// (which says "none" when the data folder has no table), and never copied through a link. A
// backup takes only a table that reads as one: a damaged table is refused, since no restore would
// take a pair that holds it. The data files and the table are only ever opened read-only here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/message.h"
#include "disk/data_file.h"
#include "disk/file.h"
#include "guards/verified_copy.h"

namespace korvane {

// One data file copied.
struct FileCopy {
  DataFile file = DataFile::Stock;
  std::string path;  // where the copy now lies
  std::uint64_t length = 0;
  bool sourceMissing = false;  // there was no such data file: the copy is empty
};

// The table of product codes copied with a pair.
struct TableCopy {
  std::string path;  // where the copy now lies
  std::uint64_t length = 0;
  std::uint32_t checksum = 0;  // CRC-32, as the manifest says it
};

// What a pair's copy wrote: the data files in data-file order, and the table when there was one.
struct PairCopies {
  std::vector<FileCopy> files;
  std::optional<TableCopy> table;
};

// What a copy does with a table in the data folder that is no table (damaged, cut short).
enum class DamagedTable {
  Refused,       // a backup: the Io error naming the table, why, and what the clerk is to do
  CopiedAsItIs,  // the files as they were before a restore: kept byte for byte, whatever they hold
};

// The data files that are not in dataFolder, or are a link that leads nowhere, in data-file order
// (both when the folder itself is missing).
std::vector<DataFile> missingDataFiles(FileSystem& fileSystem, const std::string& dataFolder);

// Whether folder holds a copy of each data file (a plain file under its name): a folder lacking
// one of the two is no complete backup.
bool isCompleteBackup(FileSystem& fileSystem, const std::string& folder);

// Copies both data files of dataFolder into targetFolder (created when missing), verified, with
// their manifest made at clock(), and says what it wrote. The manifest takes its name last; until
// then a manifest already there disagrees with a pair that is half replaced, so none vouches for
// it. Refuses, before anything is written, a data file that is missing while targetFolder holds a
// copy of it (PathNotFound naming the data file). Raises the error of a refused call or of a
// copy that reads back wrong; neither copy has then taken its name (unless a later rename was the
// refused call), and nothing is said to be made.
// The table is copied with them, and, unless `damaged` says it is copied as it is, refused when
// it is no table or anything but a plain file at its name (a link there is never followed); it is
// refused too when missing while targetFolder holds a copy of one (PathNotFound naming it), before
// anything is written. Says what it wrote of the table too.
PairCopies copyPairFiles(FileSystem& fileSystem, const std::string& dataFolder,
                         const std::string& targetFolder, const Clock& clock,
                         DamagedTable damaged = DamagedTable::Refused);

// The copy of the data files into a folder of the shop's choosing, a USB stick's, say.
struct FolderBackup {
  std::vector<FileCopy> copies;
  std::optional<TableCopy> table;  // the table, when the data folder has one
  // The folder lies on the file system the data folder lies on: the copy is lost with that disk
  // (a stick that is not mounted leaves its mount point a folder of the computer's own).
  bool onTheDataFoldersFileSystem = false;
};

// Puts a pair of both data files of dataFolder, verified, with their manifest made at clock(),
// into `folder`, creating at most that last folder. The pair is gathered whole beside the folder
// and swapped in, as the day's backup is (backUpToday): at any moment the folder holds either its
// old pair or the new one with its manifest, and whatever else it holds stays; a pair a cut-off
// run left stepped aside is put back first. Refuses, before anything is written: a folder whose
// parent is no folder (PathNotFound naming the parent), anything but a folder at `folder`, the
// top of a file system (no pair can be gathered beside it there), a data file or the table that is
// not there while `folder` holds a copy of it (PathNotFound naming it), and a table that is
// damaged or no plain file (copyPairFiles). Raises the error of a refused call; the folder then
// holds its old pair or the new one, each with its own table or none.
FolderBackup backUpToFolder(FileSystem& fileSystem, const std::string& dataFolder,
                            const std::string& folder, const Clock& clock);

// Whether copying the data files into `target` would write into the data folder itself: the
// target (or, while it does not exist, the folder it would be made in) is the data folder or
// lies inside it, however a link or a second mount leads there, or it holds a data file that is
// the data folder's own (the same device and inode).
bool writesIntoDataFolder(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& target);

// ---- For the day's backup and the restore, which put pairs in folders of their own ----

inline constexpr char kNotAFolder[] = KORVANE_TEXT("korvane", "不是文件夹");

// What each staged copy of a data file is as it lies once in place.
std::vector<FileCopy> copiesOf(const std::vector<StagedFile>& staged);

// Stages a copy of each data file from `from` to `to`; on an error nothing staged is left.
std::vector<StagedFile> stageBoth(FileSystem& fileSystem, const std::string& from,
                                  const std::string& to);

// The "later-" folders of a day's folder, newest first.
std::vector<std::string> laterPairsOf(FileSystem& fileSystem, const std::string& dayFolder);

// "<base><hhmmss>", with "-2", "-3", ... when that is taken.
std::string unusedTimedName(FileSystem& fileSystem, const std::string& base, const LocalTime& now);

// Removes from folder the pair's files (and their temporaries, or links left at those names) and
// its "later-" folders, likewise; then the folder itself when nothing else is in it. Returns
// whether the folder is gone.
bool removePairFolder(FileSystem& fileSystem, const std::string& folder);

// Puts a pair of the data files as they are now, with the table, in `target`, gathered whole
// beside it and then swapped in (or renamed in, when target is new). Returns the copies as they
// lie in target. Refuses a damaged table as copyPairFiles does.
PairCopies replacePairFiles(FileSystem& fileSystem, const std::string& dataFolder,
                            const std::string& target, const LocalTime& now);

// Refuses, with the Io error naming it and why, in the words of kDamagedProductCodesRefusal, a
// table in the data folder that no backup takes: no plain file at its name (never read through a
// link), or no table; for a step that would copy it, before it writes anything.
void refuseADamagedTable(FileSystem& fileSystem, const std::string& dataFolder);

// Whether a plain file lies at the table's name in folder: a copy of a table, or the data folder's
// table.
bool holdsTable(FileSystem& fileSystem, const std::string& folder);

// Clears what a cut-off backup left in folder (backups/ or a day's folder) beside a day's folder
// or a "later-" one: an old pair that stepped aside goes back when no new one took its place.
void clearGatheringsIn(FileSystem& fileSystem, const std::string& folder);

}  // namespace korvane
