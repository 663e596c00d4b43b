// Sales books: sale numbers stop at 32767, so when the sales file fills up the shop closes it and
// starts an empty one, and the sales are numbered from 1 again. Each closed book is kept for good,
// never pruned, in "backups/sales-books/<YYYY-MM-DD-hhmmss>/": its dat2.dat, verified, with the
// stock file of that moment beside it, and the table of product codes when the shop has one.
//
// Closing a book is one step that a kill or a power loss at any point leaves done or not done.
// The book's folder first gets the marker kUnfinishedBookMarker, and no reader takes a folder
// with the marker for a book; then the copies go in; then the empty sales file replaces dat2.dat
// as one step (replace_plan.h), whose plan names the copies, so a step cut off after the plan
// reached the disk is finished or undone with them; last the marker goes. What a cut-off step
// leaves marked is settled at the next start or the next new book (settleSalesBook).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "disk/file.h"
#include "guards/backup_pair.h"
#include "guards/book_shelf.h"
#include "guards/replace_plan.h"

namespace korvane {

// How the clerk starts a new book, for the messages that say the sale numbers run out.
inline constexpr char kHowToStartNewSalesBook[] =
    "请退出 Korvane，在桌面菜单中选“开始新的销售账本”（或运行 korvane --new-sales-book）："
    "旧的销售账本会完整保留，销售号从 1 重新开始。";

// A closed sales book: its name, when it was closed, and the folder its dat2.dat and data1.dat
// lie in.
using SalesBook = ClosedBook;

// The closed books, oldest first: the folders of DataFolder::salesBooks named "<day>-..." for a
// real calendar day, without the marker, that hold a dat2.dat as a plain file. None while the
// books' folder or "backups" is not Korvane's own (ownFoldersThatAreNot), which is told instead;
// nor are unfinished books listed or settled then.
std::vector<SalesBook> salesBooksOf(FileSystem& fileSystem, const std::string& dataFolder);

// A book whose step was cut off and is not yet settled (settleSalesBook), which no reader takes
// for a book, and what the next start can do with it, so that nothing promises the shop what no
// start will do.
struct UnfinishedSalesBook {
  using Left = BookLeft;  // NoStartCanTell: the sales file changed since
  std::string name;
  std::string folder;
  Left left = Left::TheNextStartSettlesIt;
};

// The folders of DataFolder::salesBooks that hold the marker, by name, each judged without
// writing anything.
std::vector<UnfinishedSalesBook> unfinishedSalesBooksOf(FileSystem& fileSystem,
                                                        const std::string& dataFolder);

// Whether any folder of DataFolder::salesBooks holds the marker, judged by nothing else, so that
// it reads no book: the question halfDone (settle.h) asks. False while the books' folder or
// "backups" is not Korvane's own, as unfinishedSalesBooksOf lists none then.
bool unfinishedSalesBookLeft(FileSystem& fileSystem, const std::string& dataFolder);

// What the shop is to do about the book (adviceOnBook): when no start can tell, what to remove
// once the shop knows whether the sales file was emptied.
Message adviceOn(const UnfinishedSalesBook& book);

struct NewSalesBook {
  SalesBook closed;                // the book just closed
  std::vector<FileCopy> copies;    // its dat2.dat and data1.dat
  std::optional<TableCopy> table;  // its copy of the table, when the data folder has one
  // The marker could not be removed: the book is closed, but is taken for one only once the
  // next start or new book has settled it (settleSalesBook).
  bool markerLeft = false;
};

// Closes the sales file as a book and starts an empty one, as one step (above). The caller holds
// the data folder's lock, so no Korvane runs on the files, and has made sure that no journal of
// a cut-off press and no plan of a cut-off step is there, and settled any book left under the
// marker (settleSalesBook). Refuses, before anything is written, while "backups" or the books'
// folder is not Korvane's own (requireOwnFolders), a sales file that holds
// no whole sale record (PathNotFound when there is none; the Io error otherwise): nothing to
// close; and a damaged table (copyPairFiles, backup_pair.h), which no book keeps. Raises the error
// of any refused call: before the plan reaches the disk the data files are untouched and the copies
// removed as far as the system lets; after it, the step is finished or undone at once, or by the
// next start. Once the step is done nothing is raised.
NewSalesBook startNewSalesBook(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock);

struct SalesBookSettlement {
  enum class Outcome {
    NothingLeft,  // no book with the marker
    Closed,       // the step had emptied dat2.dat: the marker removed
    Dropped,      // the step had not: its copies are removed, the sales file is as it was
    Kept,         // neither can be told (the files were changed since): left as it lies
  };
  Outcome outcome = Outcome::NothingLeft;
  std::string folder;  // the book's folder
};

// Settles a book that a cut-off step left with the marker, after any plan of that step
// is settled (settleReplacement; while a plan is left nothing is done): Closed when the book
// holds both copies and dat2.dat is there and empty, or, sales made since, shorter than the
// book's copy and not its beginning (no press shortens it, so only the step's emptying explains
// it); Dropped when the book holds no whole dat2.dat
// yet, or one equal to the sales file (the step stopped before it emptied it: the copies, the
// marker and the staged empty sales file are removed; so is an empty folder, a step cut off before
// it made the marker); otherwise Kept and nothing is written. Raises the error of a refused call;
// the marker then stays for the next try.
SalesBookSettlement settleSalesBook(FileSystem& fileSystem, const std::string& dataFolder);

}  // namespace korvane
