// The backup of the day under "backups/YYYY-MM-DD/" in the data folder, a pair (backup_pair.h),
// kept for the newest kBackupDaysKept days; and what the start tells of the days kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "disk/data_file.h"
#include "disk/file.h"
#include "guards/backup_pair.h"

namespace korvane {

// How many complete day folders the daily backup keeps; what the help text says too.
inline constexpr std::size_t kBackupDaysKept = 30;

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
  std::optional<TableCopy> table;    // for Made, when the data folder has a table
  std::vector<std::string> removed;  // the old day folders removed
};

// Makes sure "backups/<today>/" holds copies of both data files and the table as they are now,
// with their manifest, copying them when it does not, then removes old day folders
// (removeOldBackups). A damaged table refuses it (backup_pair.h), writing nothing.
//
// Today's pair is replaced only by files that are a later state of it: no file shorter than its
// copy there, and each holding the copy's records in their places, the quantity apart (a press
// never removes a record and changes one only in its quantity, so anything else means a restore,
// a copy by hand or damage), a table there unless the pair has none (no press removes it), and no
// day folder dated after today holds a later state of that pair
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

// A data file that holds less than a kept backup's copy of it: what the clerk is told at every
// start while it does, before that day's backup is made.
struct ShortDataFile {
  DataFile file = DataFile::Stock;
  bool missing = false;      // no such data file, or a link there that leads nowhere
  std::uint64_t length = 0;  // the data file's length
  std::string day;           // the newest backup holding more, which a restore would take
  std::uint64_t backupLength = 0;
};

// Each data file, in data-file order, that is missing or shorter than its copy in a complete day
// folder that a restore would take (restoreWouldTake), when that copy is not empty, with the
// newest such folder. These shorten the files on purpose, so no measure are: for the sales file,
// the folders of the day the newest sales book was closed (sales_book.h) and before; for the
// stock file, those of the day the newest stock book was closed (stock_book.h) and before; for
// either file, a folder of the day of a restore or before whose copy is no longer than the file the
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

}  // namespace korvane
