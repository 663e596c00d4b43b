// Every path Korvane uses, in one place. The data folder holds the two data files, the lock, the
// journal of a press, the plan of a replacing step, the table of product codes, and "backups/": a
// folder per day ("backups/2026-03-07/", with its "later-<hhmmss>" pairs), the files as they were
// before each restore ("backups/before-restore-..."), the closed sales books
// ("backups/sales-books/...") and the closed stock books ("backups/stock-books/...").
// A folder that holds a pair of data files (the data folder, a day's backup, a book, a copy on a
// stick) holds them under the data files' own names, with the pair's manifest beside them.
//
// pathIn is the one way a folder and a name in it are joined, for folders outside the data folder
// (a USB stick, an export folder) too; the names of the entries are the constants below.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "disk/data_file.h"

namespace korvane {

class FileSystem;

// The entries of the data folder. The lock keeps a second Korvane away from the data files.
inline constexpr char kLockFileName[] = "korvane.lock";
inline constexpr char kJournalFileName[] = "korvane.journal";
inline constexpr char kReplacePlanFileName[] = "korvane.replace-plan";
inline constexpr char kBackupsFolderName[] = "backups";
// Which short barcode each maker's code stands for (records/product_code_table.h).
inline constexpr char kProductCodesFileName[] = "korvane-product-codes.txt";

// The entries of "backups/" besides the days.
inline constexpr char kSalesBooksFolderName[] = "sales-books";
inline constexpr char kStockBooksFolderName[] = "stock-books";
inline constexpr char kBeforeRestorePrefix[] = "before-restore-";

// In a day's folder: the folder a pair goes to when it is no later state of the day's own,
// "later-<hhmmss>".
inline constexpr char kLaterPairPrefix[] = "later-";

// In a book's folder while the book is being closed.
inline constexpr char kUnfinishedBookMarker[] = "unfinished.korvane";

// Beside a pair of data files.
inline constexpr char kManifestFileName[] = "korvane-manifest.txt";

// In a stock book's folder: each kept record's purchase number in the closed book and in the new
// stock file.
inline constexpr char kPurchaseNumbersFileName[] = "purchase-numbers.csv";

// The files a pair of copies is made of, in data-file order, the table of product codes when the
// pair has one, and its manifest last.
inline constexpr std::array<const char*, 4> kPairFileNames = {
    dataFileName(DataFile::Stock), dataFileName(DataFile::Sales), kProductCodesFileName,
    kManifestFileName};

// Appended to a target's name for its temporary file (and to a folder's for the folder a day's
// backup is gathered in); a crash can leave one behind, which the next copy to that target
// removes before it creates its own.
inline constexpr char kTemporarySuffix[] = ".korvane-new";

// Appended to a day's folder (or a "later-" one) that steps aside for its new pair where the file
// system cannot swap the two.
inline constexpr char kSteppedAsideSuffix[] = ".korvane-old";

// Appended, with the time, to a journal or a plan that is put out of the way.
inline constexpr char kSetAsideInfix[] = ".set-aside-";

// "<folder>/<name>"; "/<name>" in the root.
std::string pathIn(std::string_view folder, std::string_view name);

// `path` relative to `folder`, which it lies in: "backups/x/data1.dat" for "<folder>/backups/...".
std::string relativeTo(const std::string& folder, const std::string& path);

// `base` when nothing lies there, else the first of "<base>-2", "<base>-3", ... that is free: the
// name of a new timed folder ("later-103005-2").
std::string firstFreePath(FileSystem& fileSystem, const std::string& base);

// "<path>.korvane-new": where a file or folder is made before it takes its name.
std::string temporaryOf(const std::string& path);

// "<path>.korvane-old": where a day's folder or a "later-" one steps aside for its new pair.
std::string steppedAsideOf(const std::string& path);

// "<path>.set-aside-YYYYMMDD-HHMMSS".
std::string setAsideBase(const std::string& path, const LocalTime& now);

// The files of a pair in `folder`: "<folder>/data1.dat", "<folder>/dat2.dat" and the manifest.
std::string dataFileIn(const std::string& folder, DataFile file);
std::string manifestIn(const std::string& folder);
// "<folder>/korvane-product-codes.txt": the table of product codes of a pair.
std::string productCodesIn(const std::string& folder);

// "<dayFolder>/later-": the "later-" pairs' names begin so.
std::string laterPairBase(const std::string& dayFolder);

// "<bookFolder>/unfinished.korvane".
std::string unfinishedMarkerIn(const std::string& bookFolder);

// Korvane's own folders in the data folder, "backups", "backups/sales-books" and
// "backups/stock-books", at which something other than a folder lies: a link above all, even one
// to a folder. What such a path leads to is not Korvane's own, so nothing is read from it, written
// into it or removed from it as if it were, and no figure or warning is worked out as if it were
// empty; it is told instead. Empty when each is a real folder or not there yet; the books'
// folders are not looked at when "backups" is one. The one place that asks whether such a folder is
// Korvane's own.
std::vector<std::string> ownFoldersThatAreNot(FileSystem& fileSystem,
                                              const std::string& dataFolder);

// Raises the Io error naming the first of ownFoldersThatAreNot, with kNotKorvanesOwnFolder; for
// a step that would write in them.
void requireOwnFolders(FileSystem& fileSystem, const std::string& dataFolder);

// The data folder at a path, and the paths in it.
class DataFolder {
 public:
  explicit DataFolder(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  std::string dataFile(DataFile file) const { return dataFileIn(path_, file); }
  std::string lock() const { return pathIn(path_, kLockFileName); }
  std::string journal() const { return pathIn(path_, kJournalFileName); }
  std::string replacePlan() const { return pathIn(path_, kReplacePlanFileName); }
  std::string productCodes() const { return pathIn(path_, kProductCodesFileName); }

  // "backups" and "backups/<day>".
  std::string backups() const { return pathIn(path_, kBackupsFolderName); }
  std::string backupOfDay(std::string_view day) const { return pathIn(backups(), day); }

  // "backups/before-restore-<YYYY-MM-DD>-": a restore's saved files go to this and the time.
  std::string beforeRestoreBase(const LocalTime& now) const;

  // "backups/sales-books" and "backups/sales-books/<name>".
  std::string salesBooks() const { return pathIn(backups(), kSalesBooksFolderName); }
  std::string salesBook(std::string_view name) const { return pathIn(salesBooks(), name); }

  // "backups/stock-books" and "backups/stock-books/<name>".
  std::string stockBooks() const { return pathIn(backups(), kStockBooksFolderName); }
  std::string stockBook(std::string_view name) const { return pathIn(stockBooks(), name); }

 private:
  std::string path_;
};

}  // namespace korvane
