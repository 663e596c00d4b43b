// Copies of the two data files that a shop can go back to: the backup of the day under
// "backups/YYYY-MM-DD/" in the data folder, kept for the newest 30 days; a copy into any folder
// (a USB stick); and the restore of a copy. Every copy is verified (verified_copy.h): written to
// a temporary name, synced, read back and compared byte for byte, renamed into place, the folder
// synced. The data files themselves are only ever opened read-only here, except by the restore,
// which replaces both whole by rename, as one step (replace_plan.h).
//
// A data file that is not there is copied as an empty file, which the store reads as a file of
// no records, just as it would the missing file; what was missing is said in the outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_file.h"
#include "store/file.h"
#include "store/store_error.h"

namespace korvane {

// A moment in local time.
struct LocalTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// What time it is; tests pass their own to choose "today".
using Clock = std::function<LocalTime()>;

// The system's clock in local time.
LocalTime localTimeNow();

// "2026-03-07".
std::string dayName(const LocalTime& time);

// Whether the name reads as a day: YYYY-MM-DD with a month 01..12 and a day 01..31. Only folders
// named so are ever removed as old backups.
bool isDayName(std::string_view name);

inline constexpr char kBackupsFolderName[] = "backups";
inline constexpr std::size_t kBackupDaysKept = 30;

// "<dataFolder>/backups".
std::string backupsFolder(const std::string& dataFolder);

// One data file copied.
struct FileCopy {
  DataFile file = DataFile::Stock;
  std::string path;  // where the copy now lies
  std::uint64_t length = 0;
  bool sourceMissing = false;  // there was no such data file: the copy is empty
};

// Copies both data files of dataFolder into targetFolder (created when missing), verified, and
// says what it wrote. Raises the error of a refused call or of a copy that reads back wrong;
// neither copy has then taken its name (unless the second rename was the refused call).
std::vector<FileCopy> copyDataFiles(FileSystem& fileSystem, const std::string& dataFolder,
                                    const std::string& targetFolder);

// Whether either data file is there.
bool anyDataFileIn(FileSystem& fileSystem, const std::string& dataFolder);

// Whether copying the data files into `target` would write into the data folder itself: the
// target (or, while it does not exist, the folder it would be made in) is the data folder or
// lies inside it, however a link or a second mount leads there, or it holds a data file that is
// the data folder's own (the same device and inode).
bool writesIntoDataFolder(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& target);

struct DailyBackup {
  enum class Kind {
    Made,          // today's folder did not hold the current files; now it does
    AlreadyHeld,   // today's folder held them already: nothing was written
    NothingThere,  // neither data file exists: nothing to keep, and nothing was written
  };
  Kind kind = Kind::NothingThere;
  std::string folder;                // today's folder
  std::vector<FileCopy> copies;      // for Made
  std::vector<std::string> removed;  // the old day folders removed
};

// Makes sure "backups/<today>/" holds copies of both data files as they are now, copying them
// when it does not, then removes old day folders (removeOldBackups). Raises the error of any
// refused call; the data files are untouched whatever happens, and old backups are removed only
// once today's is there.
DailyBackup backUpToday(FileSystem& fileSystem, const std::string& dataFolder, const Clock& clock);

// Keeps the newest 30 day folders in "backups/" up to today and removes the older ones, with the
// copies this file writes in them; a folder that holds anything else stays. A folder dated after
// today (the clock was once set wrong) is neither removed nor counted, nor is any folder not
// named as a day ("before-restore-..."). Returns the names of the folders removed.
std::vector<std::string> removeOldBackups(FileSystem& fileSystem, const std::string& dataFolder,
                                          const std::string& today);

struct Restore {
  std::string source;              // the folder restored from
  std::string savedTo;             // where the files as they were before went
  std::vector<FileCopy> saved;     // the files as they were before
  std::vector<FileCopy> restored;  // the data files as they are now
};

// The folder a restore argument names: "backups/<day>" for a day name, else the path itself.
std::string restoreSource(const std::string& dataFolder, const std::string& dayOrFolder);

// Puts the copies in `source` (restoreSource) in the place of the data files, both as one step
// (replace_plan.h). The caller holds the data folder's lock, so no Korvane runs on the files, has
// settled any step an earlier run left (settleReplacement), and has made sure no journal of a
// cut-off press is there: the next start would take it for a press on the restored files.
// Refuses, before anything is written, a source that is missing, lacks a data file, holds
// anything but plain files of at most kMaxDataFileLength bytes under the data files' names, or
// cannot be read whole: PathNotFound or the Io error, naming what is wrong. Then:
//   1. each copy is staged beside its data file and verified;
//   2. the data files as they are go to "backups/before-restore-<YYYY-MM-DD-hhmmss>/", verified;
//   3. a plan naming both is put on the disk, both staged copies are renamed into place, the
//      data folder synced and the plan removed.
// A refused call before step 3 leaves the data files as they were and no staged copy behind; one
// during step 3 has the step undone at once, or, as far as the system does not let it, by the
// next start or restore. Raises the error of the refused call.
Restore restoreBackup(FileSystem& fileSystem, const std::string& dataFolder,
                      const std::string& source, const Clock& clock);

}  // namespace korvane
