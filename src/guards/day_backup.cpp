#include "guards/day_backup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "base/calendar_day.h"
#include "base/store_error.h"
#include "disk/data_folder.h"
#include "guards/backup_manifest.h"
#include "guards/restore.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "guards/verified_copy.h"
#include "records/goods_record.h"
#include "records/record_walk.h"

namespace korvane {
namespace {

// Whether folder holds copies of the data files and of the table as they are now (no table when
// the data folder has none).
bool holdsCopies(FileSystem& fileSystem, const std::string& dataFolder, const std::string& folder) {
  const std::string table = DataFolder(dataFolder).productCodes();
  const bool sameTable = fileSystem.inspect(table).kind == PathKind::Missing
                             ? fileSystem.inspect(productCodesIn(folder)).kind == PathKind::Missing
                             : holdsTable(fileSystem, folder) &&
                                   sameContents(fileSystem, table, productCodesIn(folder));
  return sameTable && std::all_of(kDataFiles.begin(), kDataFiles.end(), [&](DataFile file) {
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
// grown to the copy's length are no later state of it. Nor are files without a table where the
// pair has one: no press removes the table, and the pair's is then the better copy of it.
bool isLaterState(FileSystem& fileSystem, const std::string& dataFolder,
                  const std::string& folder) {
  if (holdsTable(fileSystem, folder) && !holdsTable(fileSystem, dataFolder)) return false;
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

}  // namespace

DailyBackup backUpToday(FileSystem& fileSystem, const std::string& dataFolder, const Clock& clock) {
  const LocalTime now = clock();
  const std::string today = dayName(now);
  const DataFolder data(dataFolder);
  const std::string backups = data.backups();
  DailyBackup backup;
  backup.folder = data.backupOfDay(today);
  if (missingDataFiles(fileSystem, dataFolder).size() == kDataFiles.size()) return backup;

  requireOwnFolders(fileSystem, dataFolder);
  refuseADamagedTable(fileSystem, dataFolder);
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
    PairCopies copies = replacePairFiles(fileSystem, dataFolder, backup.folder, now);
    backup.copies = std::move(copies.files);
    backup.table = std::move(copies.table);
    backup.kind = DailyBackup::Kind::Made;
  }
  backup.removed = removeOldBackups(fileSystem, dataFolder, today);
  return backup;
}

namespace {

// The length of the data file at path as the store opens it, through a link there: none when
// nothing is there or a link leads nowhere (a missing file, as a copy takes it too). Whatever
// else stands at the path holds no records the store could use.
std::optional<std::uint64_t> dataFileLength(FileSystem& fileSystem, const std::string& path) {
  const PathInfo info = fileSystem.inspect(path);
  if (info.kind == PathKind::PlainFile) return info.size;
  if (info.kind == PathKind::Missing || !fileSystem.identityAt(path)) return std::nullopt;
  if (info.kind != PathKind::Link) return 0;
  try {
    const std::unique_ptr<File> file = fileSystem.openExisting(path);
    return file ? std::optional<std::uint64_t>(file->size()) : std::nullopt;
  } catch (const StoreError&) {
    return 0;  // a link to a folder or a FIFO: no records the store could read
  }
}

}  // namespace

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
  // So did a new stock book the stock file, to what the shop still needs.
  const std::vector<ClosedBook> stockBooks = stockBooksOf(fileSystem, dataFolder);
  const std::string newestStockBook = stockBooks.empty() ? std::string() : stockBooks.back().name;
  const auto onPurpose = [&](const std::string& day, DataFile file, std::uint64_t kept) {
    if (file == DataFile::Sales && newestBook.substr(0, day.size()) >= day) return true;
    if (file == DataFile::Stock && newestStockBook.substr(0, day.size()) >= day) return true;
    return std::any_of(restores.begin(), restores.end(), [&](const Restored& restore) {
      return restore.day.substr(0, day.size()) >= day &&
             restore.before[dataFileIndex(file)] >= kept;
    });
  };

  std::array<std::optional<std::uint64_t>, 2> now;  // each data file's length; none when missing
  for (const DataFile file : kDataFiles)
    now[dataFileIndex(file)] = dataFileLength(fileSystem, data.dataFile(file));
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
      const bool missing = !now[i];
      const std::uint64_t length = now[i].value_or(0);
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

}  // namespace korvane
