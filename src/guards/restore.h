// The restore: a day's or a folder's pair (backup_pair.h) put in the place of both data files and
// the table of product codes as one step (replace_plan.h), the files as they were saved first;
// and whether it would take one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "disk/file.h"
#include "guards/backup_manifest.h"
#include "guards/backup_pair.h"

namespace korvane {

// Refuses, as the restore does before anything is written, a folder it would not restore from
// (restoreBackup): the source's error, or the error of a manifest that disagrees with its copies
// (checkBackupPair), and a table it would restore (restoreBackup) that is no plain file or no
// table (the Io error naming it). Otherwise says whether a manifest vouched for the pair. The one
// answer to whether a restore would take a folder, for the restore and for whatever advises one.
BackupPairCheck checkRestorable(FileSystem& fileSystem, const std::string& folder);

// Whether checkRestorable takes the folder.
bool restoreWouldTake(FileSystem& fileSystem, const std::string& folder);

struct Restore {
  std::string source;              // the folder restored from
  std::string savedTo;             // where the files as they were before went
  std::vector<FileCopy> saved;     // the files as they were before
  std::vector<FileCopy> restored;  // the data files as they are now
  bool unchecked = false;          // the source had no manifest: nothing vouched for its pair
  // The data folder's table as it was, saved with the files; none when it had none.
  std::optional<TableCopy> tableSaved;
  // The backup's table, now the data folder's. None when the backup has none (an older backup, or
  // a shop that had no table then): the data folder's table, or none, stays as it was, so no code
  // the shop booked in since is lost (the check tells codes that no record carries).
  std::optional<TableCopy> tableRestored;
};

// The folder a restore argument names: "backups/<day>" for a day name, else the path itself.
std::string restoreSource(const std::string& dataFolder, const std::string& dayOrFolder);

// Puts the copies in `source` (restoreSource) in the place of the data files, both as one step
// (replace_plan.h). The caller holds the data folder's lock, so no Korvane runs on the files, has
// settled what an earlier run left half done and made sure no journal of a cut-off press is
// there (takeLockAndSettle, settle.h, refusing the press): the next start would take it for a
// press on the restored files.
// Refuses, before anything is written, while "backups" is not Korvane's own folder
// (requireOwnFolders), and a source that is missing, holds a journal or a plan at
// their names in a data folder (a copied data folder whose press or step was cut off), lacks a
// data file, holds anything but plain files of at most kMaxDataFileLength bytes under the data
// files' names, or
// cannot be read whole, and one whose manifest disagrees with its copies or that was cut off
// before its manifest (checkBackupPair): PathNotFound or the Io error, naming what is wrong.
// The source's table is restored when its manifest vouches for it, or, in a source without any
// manifest, when one lies there; one that is then no plain file (a link is never followed) or no
// table is refused, as is anything but a plain file at the data folder's own table. A source
// without any manifest is restored unchecked. Then:
//   1. each copy, and the table's, is staged beside its data file and verified;
//   2. the data files and the table as they are go to
//      "backups/before-restore-<YYYY-MM-DD-hhmmss>/", verified, the table as it is even when it
//      is damaged;
//   3. a plan naming all of them is put on the disk, the staged copies are renamed into place,
//      the data folder synced and the plan removed.
// A refused call before step 3 leaves the data files as they were and no staged copy, nor any
// "before-restore-" folder, behind; one during step 3 has the step undone at once (the saved pair
// and its folder removed with it), or, as far as the system does not let it, by the
// next start or restore. Raises the error of the refused call.
Restore restoreBackup(FileSystem& fileSystem, const std::string& dataFolder,
                      const std::string& source, const Clock& clock);

}  // namespace korvane
