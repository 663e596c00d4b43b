#include "store/sales_book.h"

#include <algorithm>

#include "store/backup_manifest.h"
#include "store/calendar_day.h"
#include "store/data_file.h"
#include "store/goods_record.h"
#include "store/journal.h"
#include "store/replace_plan.h"
#include "store/store.h"
#include "store/store_error.h"
#include "store/verified_copy.h"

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
  for (const std::string& path : {manifestIn(folder), temporaryOf(manifestIn(folder))})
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

SalesBookSettlement settleOne(FileSystem& fileSystem, const std::string& dataFolder,
                              const std::string& folder) {
  const std::string bookSales = dataFileIn(folder, DataFile::Sales);
  const std::string sales = DataFolder(dataFolder).dataFile(DataFile::Sales);
  if (!isPlainFile(fileSystem, bookSales) || sameContents(fileSystem, sales, bookSales)) {
    removeUnfinishedBook(fileSystem, dataFolder, folder);
    return {SalesBookSettlement::Outcome::Dropped, folder};
  }
  const PathInfo now = fileSystem.inspect(sales);
  if (now.kind == PathKind::PlainFile && now.size == 0 &&
      isPlainFile(fileSystem, dataFileIn(folder, DataFile::Stock))) {
    markFinished(fileSystem, folder);
    return {SalesBookSettlement::Outcome::Closed, folder};
  }
  return {SalesBookSettlement::Outcome::Kept, folder};
}

}  // namespace

std::vector<SalesBook> salesBooksOf(FileSystem& fileSystem, const std::string& dataFolder) {
  const DataFolder data(dataFolder);
  const std::string books = data.salesBooks();
  std::vector<SalesBook> found;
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

std::vector<std::string> unfinishedSalesBooksOf(FileSystem& fileSystem,
                                                const std::string& dataFolder) {
  const std::string books = DataFolder(dataFolder).salesBooks();
  std::vector<std::string> found;
  if (fileSystem.inspect(books).kind != PathKind::Folder) return found;
  for (const std::string& name : fileSystem.listFolder(books)) {
    const std::string folder = pathIn(books, name);
    if (fileSystem.inspect(folder).kind == PathKind::Folder && isUnfinished(fileSystem, folder))
      found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

SalesBookSettlement settleSalesBook(FileSystem& fileSystem, const std::string& dataFolder) {
  const DataFolder data(dataFolder);
  const std::string books = data.salesBooks();
  SalesBookSettlement settled;
  // While a plan is left, its step's copies are the plan's to keep or remove.
  if (replacementLeft(fileSystem, dataFolder)) return settled;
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
    done.copies = copyDataFiles(fileSystem, dataFolder, folder, clock);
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

NewSalesBookRun runNewSalesBook(FileSystem& fileSystem, const std::string& dataFolder,
                                const Clock& clock) {
  NewSalesBookRun run;
  try {
    if (fileSystem.inspect(dataFolder).kind != PathKind::Folder) {
      run.refused = NewSalesBookRun::Refused::NoDataFolder;
      return run;
    }
    const std::unique_ptr<FileLock> lock = fileSystem.tryLock(DataFolder(dataFolder).lock());
    if (!lock) {
      run.refused = NewSalesBookRun::Refused::Running;
      return run;
    }
    run.settledStep = settleReplacement(fileSystem, dataFolder);
    if (run.settledStep.outcome == Settlement::Outcome::SetAside ||
        replacementLeft(fileSystem, dataFolder)) {
      run.refused = NewSalesBookRun::Refused::StepLeft;
      return run;
    }
    if (journalLeft(fileSystem, dataFolder)) {
      run.refused = NewSalesBookRun::Refused::PressLeft;
      return run;
    }
    run.settledBook = settleSalesBook(fileSystem, dataFolder);
    run.done = startNewSalesBook(fileSystem, dataFolder, clock);
    for (const FileCopy& copy : run.done.copies)
      if (copy.file == DataFile::Sales) run.sales = copy.length / kRecordSize;
  } catch (const StoreError& error) {
    run.refused = NewSalesBookRun::Refused::Failed;
    run.error = error;
  }
  return run;
}

}  // namespace korvane
