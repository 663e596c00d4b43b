// Copies of the two data files that a shop can go back to: the backup of the day under
// "backups/YYYY-MM-DD/" in the data folder, kept for the newest kBackupDaysKept days; a copy into
// any folder (a USB stick); and the restore of a copy. Every copy is verified (verified_copy.h):
// created new at a temporary name, synced, read back from the disk and compared byte for byte,
// renamed into place, the folder synced. Each pair of copies gets a manifest (backup_manifest.h),
// written last. The data files themselves are only ever opened read-only here, except by the
// restore, which replaces both whole by rename, as one step (replace_plan.h).
//
// A data file that is not there is copied as an empty file, which the store reads as a file of
// no records, just as it would the missing file; what was missing is said in the outcome. It is
// never copied over a copy of that file that is already there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "disk/data_file.h"
#include "disk/data_folder.h"
#include "disk/file.h"
#include "guards/backup_manifest.h"

namespace korvane {

// Whether the name is a day of the calendar, YYYY-MM-DD: a month 01..12 and a day that month has
// ("2026-02-29" is none, "2028-02-29" is one). Only folders named so are ever removed as old
// backups or restored as a day's.
bool isDayName(std::string_view name);

// How many complete day folders the daily backup keeps; what the help text says too.
inline constexpr std::size_t kBackupDaysKept = 30;

// One data file copied.
struct FileCopy {
  DataFile file = DataFile::Stock;
  std::string path;  // where the copy now lies
  std::uint64_t length = 0;
  bool sourceMissing = false;  // there was no such data file: the copy is empty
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
std::vector<FileCopy> copyDataFiles(FileSystem& fileSystem, const std::string& dataFolder,
                                    const std::string& targetFolder, const Clock& clock);

// The copy of the data files into a folder of the shop's choosing, a USB stick's, say.
struct FolderBackup {
  std::vector<FileCopy> copies;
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
// top of a file system (no pair can be gathered beside it there), and a data file that is not
// there while `folder` holds a copy of it (PathNotFound naming the data file). Raises the error
// of a refused call; the folder then holds its old pair or the new one.
FolderBackup backUpToFolder(FileSystem& fileSystem, const std::string& dataFolder,
                            const std::string& folder, const Clock& clock);

// Whether copying the data files into `target` would write into the data folder itself: the
// target (or, while it does not exist, the folder it would be made in) is the data folder or
// lies inside it, however a link or a second mount leads there, or it holds a data file that is
// the data folder's own (the same device and inode).
bool writesIntoDataFolder(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& target);

struct DailyBackup {
  enum class Kind {
    Made,          // the folder did not hold the current files; now it does
    AlreadyHeld,   // the folder held them already: nothing was written
    NothingThere,  // neither data file exists: nothing to keep, and nothing was written
  };
  Kind kind = Kind::NothingThere;
  std::string folder;                // where the copies lie: today's folder, or a "later-" in it
  bool besideTheDays = false;        // folder is a "later-" one: today's own pair was kept
  std::vector<FileCopy> copies;      // for Made
  std::vector<std::string> removed;  // the old day folders removed
};

// Makes sure "backups/<today>/" holds copies of both data files as they are now, with their
// manifest, copying them when it does not, then removes old day folders (removeOldBackups).
//
// Today's pair is replaced only by files that are a later state of it: no file shorter than its
// copy there, and each holding the copy's records in their places, the quantity apart (a press
// never removes a record and changes one only in its quantity, so anything else means a restore,
// a copy by hand or damage), and no day folder dated after today holds a later state of that pair
// than the one it is (the clock is set back now, and today's folder holds that day's real last
// state). A folder dated after today that holds an earlier state (the clock was once set ahead)
// does not stop it, so the day's folder ends holding the day's last state; both are told at the
// start (backupDaysAfter). Other files go beside it, into the newest
// "later-<hhmmss>" folder of the day when they are a later state of that one, else into a new
// one, so a better copy is never replaced. The day's folder (or the "later-" one) is gathered
// whole beside itself and swapped in by one rename (FileSystem::exchange): at any moment it holds
// either its old complete pair or the new one with its manifest; the copies in it of the
// "later-" folders go with it. Where the file system cannot swap, the old folder steps aside
// (".korvane-old") just before the new one takes its name, and should the program stop between
// the two, the next backup puts it back first.
//
// Raises the error of any refused call; the data files are untouched whatever happens, and old
// backups are removed only once today's is there. Refuses, writing nothing, while "backups" is
// not Korvane's own folder (requireOwnFolders, data_folder.h).
DailyBackup backUpToday(FileSystem& fileSystem, const std::string& dataFolder, const Clock& clock);

// Refuses, as the restore does before anything is written, a folder it would not restore from
// (restoreBackup): the source's error, or the error of a manifest that disagrees with its copies
// (checkBackupPair). Otherwise says whether a manifest vouched for the pair. The one answer to
// whether a restore would take a folder, for the restore and for whatever advises one.
BackupPairCheck checkRestorable(FileSystem& fileSystem, const std::string& folder);

// Whether checkRestorable takes the folder.
bool restoreWouldTake(FileSystem& fileSystem, const std::string& folder);

// A data file that holds less than a kept backup's copy of it: what the clerk is told at every
// start while it does, before that day's backup is made.
struct ShortDataFile {
  DataFile file = DataFile::Stock;
  bool missing = false;      // there is no such data file
  std::uint64_t length = 0;  // the data file's length
  std::string day;           // the newest backup holding more, which a restore would take
  std::uint64_t backupLength = 0;
};

// Each data file, in data-file order, that is missing or shorter than its copy in a complete day
// folder that a restore would take (restoreWouldTake), when that copy is not empty, with the
// newest such folder. Both shorten the files on purpose, so no measure are: for the sales file,
// the folders of the day the newest sales book was closed (sales_book.h) and before; for either
// file, a folder of the day of a restore or before whose copy is no longer than the file the
// restore replaced (its copy in "before-restore-<day>-..."). The copies of a folder are read only
// when it would be named. None while "backups" or its books' folder is not Korvane's own
// (ownFoldersThatAreNot): that is told instead, and no warning read from it.
std::vector<ShortDataFile> dataFilesShortOfBackups(FileSystem& fileSystem,
                                                   const std::string& dataFolder);

// The day folders in "backups/" dated after today, oldest first: the clock was set ahead when
// they were made, or is set back now. Neither stops today's backup.
std::vector<std::string> backupDaysAfter(FileSystem& fileSystem, const std::string& dataFolder,
                                         const std::string& today);

// Keeps the newest kBackupDaysKept day folders in "backups/" up to today that are complete backups
// and removes the older day folders, with the copies, manifests and "later-" folders this file
// writes in them; a folder that holds anything else stays. A folder dated after today (the clock
// was once set wrong) is neither removed nor counted, nor is any folder not named as a day
// ("before-restore-...", "2026-02-30"), nor one that lacks a copy, nor one that a data file is
// short of (dataFilesShortOfBackups). Returns the names of the folders removed.
std::vector<std::string> removeOldBackups(FileSystem& fileSystem, const std::string& dataFolder,
                                          const std::string& today);

struct Restore {
  std::string source;              // the folder restored from
  std::string savedTo;             // where the files as they were before went
  std::vector<FileCopy> saved;     // the files as they were before
  std::vector<FileCopy> restored;  // the data files as they are now
  bool unchecked = false;          // the source had no manifest: nothing vouched for its pair
};

// The folder a restore argument names: "backups/<day>" for a day name, else the path itself.
std::string restoreSource(const std::string& dataFolder, const std::string& dayOrFolder);

// Puts the copies in `source` (restoreSource) in the place of the data files, both as one step
// (replace_plan.h). The caller holds the data folder's lock, so no Korvane runs on the files, has
// settled any step an earlier run left (settleReplacement), and has made sure no journal of a
// cut-off press is there: the next start would take it for a press on the restored files.
// Refuses, before anything is written, while "backups" is not Korvane's own folder
// (requireOwnFolders), and a source that is missing, holds a journal or a plan at
// their names in a data folder (a copied data folder whose press or step was cut off), lacks a
// data file, holds anything but plain files of at most kMaxDataFileLength bytes under the data
// files' names, or
// cannot be read whole, and one whose manifest disagrees with its copies or that was cut off
// before its manifest (checkBackupPair): PathNotFound or the Io error, naming what is wrong. A
// source without any manifest is restored unchecked. Then:
//   1. each copy is staged beside its data file and verified;
//   2. the data files as they are go to "backups/before-restore-<YYYY-MM-DD-hhmmss>/", verified;
//   3. a plan naming both is put on the disk, both staged copies are renamed into place, the
//      data folder synced and the plan removed.
// A refused call before step 3 leaves the data files as they were and no staged copy, nor any
// "before-restore-" folder, behind; one during step 3 has the step undone at once (the saved pair
// and its folder removed with it), or, as far as the system does not let it, by the
// next start or restore. Raises the error of the refused call.
Restore restoreBackup(FileSystem& fileSystem, const std::string& dataFolder,
                      const std::string& source, const Clock& clock);

}  // namespace korvane
