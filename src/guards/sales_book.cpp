#include "guards/sales_book.h"

#include <algorithm>

#include "base/calendar_day.h"
#include "base/store_error.h"
#include "disk/data_file.h"
#include "guards/backup_manifest.h"
#include "guards/replace_plan.h"
#include "guards/verified_copy.h"
#include "press/journal.h"
#include "records/goods_record.h"
#include "records/record_walk.h"

namespace korvane {
namespace {

constexpr char kNothingToClose[] =
    KORVANE_TEXT("korvane", "销售文件中还没有销售，不需要开始新的销售账本");

constexpr char kCopyChanged[] = KORVANE_TEXT("korvane", "销售账本的副本与销售文件不一致");

// Whether the name is one a book's folder can have: "<day>-..." for a calendar day.
bool isBookName(const std::string& name) {
  return name.size() > 11 && name[10] == '-' &&
         parseCalendarDay(std::string_view(name).substr(0, 10)).has_value();
}

bool isPlainFile(FileSystem& fileSystem, const std::string& path) {
  return fileSystem.inspect(path).kind == PathKind::PlainFile;
}

// Whether the folder is a book still being closed: it holds the marker, or the marker's temporary
// file that a step cut off while it made the marker leaves.
bool isUnfinished(FileSystem& fileSystem, const std::string& folder) {
  return fileSystem.inspect(unfinishedMarkerIn(folder)).kind != PathKind::Missing ||
         fileSystem.inspect(temporaryOf(unfinishedMarkerIn(folder))).kind != PathKind::Missing;
}

// "<YYYY-MM-DD-hhmmss>", with "-2", "-3", ... when a book has that name.
std::string newBookName(FileSystem& fileSystem, const std::string& books, const LocalTime& now) {
  const std::string base = pathIn(books, dayName(now) + "-" + timeOfDayName(now));
  return relativeTo(books, firstFreePath(fileSystem, base));
}

// Removes what a step that never emptied the sales file left: the unfinished book's copies and
// their manifest, its marker and its folder (when nothing else is in it), and the empty sales file
// it staged.
void removeUnfinishedBook(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& folder) {
  for (const DataFile file : kDataFiles) {
    for (const std::string& path :
         {dataFileIn(folder, file), temporaryOf(dataFileIn(folder, file))}) {
      if (isPlainFile(fileSystem, path)) fileSystem.removeFile(path);
    }
  }
  for (const std::string& copy : {productCodesIn(folder), manifestIn(folder)})
    for (const std::string& path : {copy, temporaryOf(copy)})
      if (isPlainFile(fileSystem, path)) fileSystem.removeFile(path);
  const std::string stagedSales = temporaryOf(DataFolder(dataFolder).dataFile(DataFile::Sales));
  if (isPlainFile(fileSystem, stagedSales)) fileSystem.removeFile(stagedSales);
  fileSystem.syncFolder(dataFolder);
  // The marker goes last, so a book whose copies are not all gone is still taken for unfinished.
  fileSystem.syncFolder(folder);
  for (const std::string& path :
       {unfinishedMarkerIn(folder), temporaryOf(unfinishedMarkerIn(folder))})
    if (isPlainFile(fileSystem, path)) fileSystem.removeFile(path);
  if (fileSystem.listFolder(folder).empty()) fileSystem.removeFolder(folder);
  fileSystem.syncFolder(folderOf(folder));
}

// The marker removed: the book is closed.
void markFinished(FileSystem& fileSystem, const std::string& folder) {
  for (const std::string& path :
       {temporaryOf(unfinishedMarkerIn(folder)), unfinishedMarkerIn(folder)})
    if (fileSystem.inspect(path).kind != PathKind::Missing) fileSystem.removeFile(path);
  fileSystem.syncFolder(folder);
}

// Whether the sales file can only have come from the step's empty one: it is empty, or shorter
// than the book's copy and not the beginning of it (a press never shortens the sales file, so a
// step that did not empty it left it at least as long as the copy; one cut back to part of the
// copy, by hand or from an older backup, may never have been emptied).
bool emptiedByTheStep(FileSystem& fileSystem, const std::string& sales,
                      const std::string& bookSales) {
  const PathInfo now = fileSystem.inspect(sales);
  if (now.kind != PathKind::PlainFile) return false;
  if (now.size == 0) return true;
  if (now.size >= fileSystem.inspect(bookSales).size) return false;
  const std::vector<RecordBytes> current = wholeRecordsOf(fileSystem, sales);
  const std::vector<RecordBytes> copy = wholeRecordsOf(fileSystem, bookSales);
  return !std::equal(current.begin(), current.end(), copy.begin());
}

// What settling the unfinished book in folder does, judged from the files alone (above).
SalesBookSettlement::Outcome outcomeFor(FileSystem& fileSystem, const std::string& dataFolder,
                                        const std::string& folder) {
  const std::string bookSales = dataFileIn(folder, DataFile::Sales);
  const std::string sales = DataFolder(dataFolder).dataFile(DataFile::Sales);
  if (!isPlainFile(fileSystem, bookSales) || sameContents(fileSystem, sales, bookSales))
    return SalesBookSettlement::Outcome::Dropped;
  if (isPlainFile(fileSystem, dataFileIn(folder, DataFile::Stock)) &&
      emptiedByTheStep(fileSystem, sales, bookSales))
    return SalesBookSettlement::Outcome::Closed;
  return SalesBookSettlement::Outcome::Kept;
}

SalesBookSettlement settleOne(FileSystem& fileSystem, const std::string& dataFolder,
                              const std::string& folder) {
  const SalesBookSettlement::Outcome outcome = outcomeFor(fileSystem, dataFolder, folder);
  if (outcome == SalesBookSettlement::Outcome::Dropped)
    removeUnfinishedBook(fileSystem, dataFolder, folder);
  if (outcome == SalesBookSettlement::Outcome::Closed) markFinished(fileSystem, folder);
  return {outcome, folder};
}

UnfinishedSalesBook::Left whatAStartDoesWith(FileSystem& fileSystem, const std::string& dataFolder,
                                             const std::string& name) {
  const DataFolder data(dataFolder);
  const std::string folder = data.salesBook(name);
  if (outcomeFor(fileSystem, dataFolder, folder) == SalesBookSettlement::Outcome::Kept)
    return UnfinishedSalesBook::Left::NoStartCanTell;
  for (const std::string& written : {folder, data.salesBooks(), dataFolder})
    if (!fileSystem.canWriteIn(written)) return UnfinishedSalesBook::Left::FolderNotWritable;
  return UnfinishedSalesBook::Left::TheNextStartSettlesIt;
}

}  // namespace

std::vector<SalesBook> salesBooksOf(FileSystem& fileSystem, const std::string& dataFolder) {
  const DataFolder data(dataFolder);
  const std::string books = data.salesBooks();
  std::vector<SalesBook> found;
  if (!ownFoldersThatAreNot(fileSystem, dataFolder).empty()) return found;  // told, not read
  if (fileSystem.inspect(books).kind != PathKind::Folder) return found;
  for (const std::string& name : fileSystem.listFolder(books)) {
    const std::string folder = data.salesBook(name);
    if (!isBookName(name) || fileSystem.inspect(folder).kind != PathKind::Folder ||
        isUnfinished(fileSystem, folder) ||
        !isPlainFile(fileSystem, dataFileIn(folder, DataFile::Sales)))
      continue;
    found.push_back({name, folder});
  }
  std::sort(found.begin(), found.end(),
            [](const SalesBook& a, const SalesBook& b) { return a.name < b.name; });
  return found;
}

std::vector<UnfinishedSalesBook> unfinishedSalesBooksOf(FileSystem& fileSystem,
                                                        const std::string& dataFolder) {
  const std::string books = DataFolder(dataFolder).salesBooks();
  std::vector<std::string> names;
  if (!ownFoldersThatAreNot(fileSystem, dataFolder).empty()) return {};
  if (fileSystem.inspect(books).kind != PathKind::Folder) return {};
  for (const std::string& name : fileSystem.listFolder(books)) {
    const std::string folder = pathIn(books, name);
    if (fileSystem.inspect(folder).kind == PathKind::Folder && isUnfinished(fileSystem, folder))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<UnfinishedSalesBook> found;
  for (const std::string& name : names)
    found.push_back({name, DataFolder(dataFolder).salesBook(name),
                     whatAStartDoesWith(fileSystem, dataFolder, name)});
  return found;
}

bool unfinishedSalesBookLeft(FileSystem& fileSystem, const std::string& dataFolder) {
  const std::string books = DataFolder(dataFolder).salesBooks();
  if (!ownFoldersThatAreNot(fileSystem, dataFolder).empty()) return false;
  if (fileSystem.inspect(books).kind != PathKind::Folder) return false;
  const std::vector<std::string> names = fileSystem.listFolder(books);
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    const std::string folder = pathIn(books, name);
    return fileSystem.inspect(folder).kind == PathKind::Folder && isUnfinished(fileSystem, folder);
  });
}

Message adviceOn(const UnfinishedSalesBook& book) {
  switch (book.left) {
    case UnfinishedSalesBook::Left::TheNextStartSettlesIt:
      break;
    case UnfinishedSalesBook::Left::FolderNotWritable:
      return Message::of(KORVANE_TEXT("korvane",
                                      "Korvane cannot write in %1 or the folders above it, so no "
                                      "start can settle it: make them writable, then start "
                                      "Korvane once"),
                         book.folder);
    case UnfinishedSalesBook::Left::NoStartCanTell:
      return Message::of(
          KORVANE_TEXT("korvane",
                       "the sales file has changed since, so no start can tell whether the book "
                       "was closed: if the sales numbers began again at 1 then, remove %1 from "
                       "%2 to keep it as a book; if not, its sales are still in dat2.dat and %2 "
                       "can be removed"),
          kUnfinishedBookMarker, book.folder);
  }
  return Message::of(KORVANE_TEXT("korvane", "the next start of Korvane finishes or undoes it"));
}

SalesBookSettlement settleSalesBook(FileSystem& fileSystem, const std::string& dataFolder) {
  const DataFolder data(dataFolder);
  const std::string books = data.salesBooks();
  SalesBookSettlement settled;
  // While a plan is left, its step's copies are the plan's to keep or remove.
  if (replacementLeft(fileSystem, dataFolder)) return settled;
  // Nothing is removed through a link: the start tells of it.
  if (!ownFoldersThatAreNot(fileSystem, dataFolder).empty()) return settled;
  if (fileSystem.inspect(books).kind != PathKind::Folder) return settled;
  for (const std::string& name : fileSystem.listFolder(books)) {
    const std::string folder = data.salesBook(name);
    if (!isBookName(name) || fileSystem.inspect(folder).kind != PathKind::Folder) continue;
    if (isUnfinished(fileSystem, folder)) {
      settled = settleOne(fileSystem, dataFolder, folder);
    } else if (fileSystem.listFolder(folder).empty()) {
      // A step cut off between making the folder and its marker.
      fileSystem.removeFolder(folder);
      fileSystem.syncFolder(books);
      settled = {SalesBookSettlement::Outcome::Dropped, folder};
    }
  }
  return settled;
}

NewSalesBook startNewSalesBook(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock) {
  const std::string sales = DataFolder(dataFolder).dataFile(DataFile::Sales);
  const PathInfo info = fileSystem.inspect(sales);
  if (info.kind == PathKind::Missing)
    throw StoreError(ErrorKind::PathNotFound, Message::verbatim(sales),
                     Message::of(kNothingToClose));
  if (info.kind != PathKind::PlainFile)
    throw StoreError(ErrorKind::Io, Message::verbatim(sales), Message::of(kNotAPlainFile));
  if (info.size < kRecordSize)
    throw StoreError(ErrorKind::Io, Message::verbatim(sales), Message::of(kNothingToClose));

  const DataFolder data(dataFolder);
  const std::string books = data.salesBooks();
  requireOwnFolders(fileSystem, dataFolder);
  refuseADamagedTable(fileSystem, dataFolder);
  createFolderDurably(fileSystem, books);
  const std::string name = newBookName(fileSystem, books, clock());
  const std::string folder = data.salesBook(name);

  NewSalesBook done;
  done.closed = {name, folder};
  StagedFile emptySales;
  ReplacePlan plan;
  try {
    // The marker is on the disk before the folder holds anything a reader could take for a book.
    createFolderDurably(fileSystem, folder);
    putInPlace(fileSystem, {stageBytes(fileSystem, {}, unfinishedMarkerIn(folder))}, folder);
    const PairCopies copies = copyPairFiles(fileSystem, dataFolder, folder, clock);
    done.copies = copies.files;
    done.table = copies.table;
    const std::string bookSales = dataFileIn(folder, DataFile::Sales);
    const FileState before = fileStateOf(fileSystem, sales);
    if (before != fileStateOf(fileSystem, bookSales))
      throw StoreError(ErrorKind::Io, Message::verbatim(bookSales), Message::of(kCopyChanged));
    emptySales = stageBytes(fileSystem, {}, sales);
    plan.step = ReplaceStep::NewSalesBook;
    plan.replacements.push_back(
        {dataFileName(DataFile::Sales), relativeTo(dataFolder, emptySales.temporary), before,
         fileStateOf(fileSystem, emptySales.temporary), relativeTo(dataFolder, bookSales)});
    for (const FileCopy& copy : done.copies)
      plan.copies.push_back(
          {relativeTo(dataFolder, copy.path), fileStateOf(fileSystem, copy.path)});
    if (done.table)
      plan.copies.push_back(
          {relativeTo(dataFolder, done.table->path), fileStateOf(fileSystem, done.table->path)});
  } catch (const StoreError&) {
    try {
      removeUnfinishedBook(fileSystem, dataFolder, folder);
    } catch (const StoreError&) {
      // What stays is marked unfinished: no book, and the next new book or start drops it.
    }
    throw;
  }
  replaceAsOneStep(fileSystem, dataFolder, plan);

  // The step is done: the book is closed, whether or not its marker goes now.
  try {
    markFinished(fileSystem, folder);
  } catch (const StoreError&) {
    done.markerLeft = true;
  }
  return done;
}

}  // namespace korvane
