#include "guards/sales_book.h"

#include <algorithm>

#include "base/calendar_day.h"
#include "base/store_error.h"
#include "disk/data_file.h"
#include "guards/backup_manifest.h"
#include "guards/book_shelf.h"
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

bool isPlainFile(FileSystem& fileSystem, const std::string& path) {
  return fileSystem.inspect(path).kind == PathKind::PlainFile;
}

// The empty sales file the step stages beside dat2.dat.
std::string stagedSalesOf(const std::string& dataFolder) {
  return temporaryOf(DataFolder(dataFolder).dataFile(DataFile::Sales));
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
    removeUnfinishedBook(fileSystem, dataFolder, folder, {}, stagedSalesOf(dataFolder));
  if (outcome == SalesBookSettlement::Outcome::Closed) markBookFinished(fileSystem, folder);
  return {outcome, folder};
}

UnfinishedSalesBook::Left whatAStartDoesWith(FileSystem& fileSystem, const std::string& dataFolder,
                                             const std::string& name) {
  const DataFolder data(dataFolder);
  const std::string folder = data.salesBook(name);
  if (outcomeFor(fileSystem, dataFolder, folder) == SalesBookSettlement::Outcome::Kept)
    return UnfinishedSalesBook::Left::NoStartCanTell;
  if (!bookFoldersWritable(fileSystem, dataFolder, data.salesBooks(), folder))
    return UnfinishedSalesBook::Left::FolderNotWritable;
  return UnfinishedSalesBook::Left::TheNextStartSettlesIt;
}

}  // namespace

std::vector<SalesBook> salesBooksOf(FileSystem& fileSystem, const std::string& dataFolder) {
  return closedBooksIn(fileSystem, dataFolder, DataFolder(dataFolder).salesBooks(),
                       DataFile::Sales);
}

std::vector<UnfinishedSalesBook> unfinishedSalesBooksOf(FileSystem& fileSystem,
                                                        const std::string& dataFolder) {
  const DataFolder data(dataFolder);
  std::vector<UnfinishedSalesBook> found;
  for (const std::string& name : unfinishedBookNamesIn(fileSystem, dataFolder, data.salesBooks()))
    found.push_back({name, data.salesBook(name), whatAStartDoesWith(fileSystem, dataFolder, name)});
  return found;
}

bool unfinishedSalesBookLeft(FileSystem& fileSystem, const std::string& dataFolder) {
  return unfinishedBookLeftIn(fileSystem, dataFolder, DataFolder(dataFolder).salesBooks());
}

Message adviceOn(const UnfinishedSalesBook& book) {
  return adviceOnBook(
      book.left, book.folder,
      KORVANE_TEXT("korvane",
                   "the sales file has changed since, so no start can tell whether the book "
                   "was closed: if the sales numbers began again at 1 then, remove %1 from "
                   "%2 to keep it as a book; if not, its sales are still in dat2.dat and %2 "
                   "can be removed"));
}

SalesBookSettlement settleSalesBook(FileSystem& fileSystem, const std::string& dataFolder) {
  SalesBookSettlement settled;
  settleBooksIn(
      fileSystem, dataFolder, DataFolder(dataFolder).salesBooks(),
      [&](const std::string& folder) { settled = settleOne(fileSystem, dataFolder, folder); },
      [&](const std::string& folder) {
        settled = {SalesBookSettlement::Outcome::Dropped, folder};
      });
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

  NewSalesBook done;
  StagedFile emptySales;
  ReplacePlan plan;
  const OpenedBook opened = openBook(
      fileSystem, dataFolder, DataFolder(dataFolder).salesBooks(), clock, {},
      stagedSalesOf(dataFolder), [&](OpenedBook& book) {
        const std::string bookSales = dataFileIn(book.book.folder, DataFile::Sales);
        const FileState before = fileStateOf(fileSystem, sales);
        if (before != fileStateOf(fileSystem, bookSales))
          throw StoreError(ErrorKind::Io, Message::verbatim(bookSales), Message::of(kCopyChanged));
        emptySales = stageBytes(fileSystem, {}, sales);
        plan.step = ReplaceStep::NewSalesBook;
        plan.replacements.push_back(
            {dataFileName(DataFile::Sales), relativeTo(dataFolder, emptySales.temporary), before,
             fileStateOf(fileSystem, emptySales.temporary), relativeTo(dataFolder, bookSales)});
        for (const FileCopy& copy : book.copies)
          plan.copies.push_back(
              {relativeTo(dataFolder, copy.path), fileStateOf(fileSystem, copy.path)});
        if (book.table)
          plan.copies.push_back({relativeTo(dataFolder, book.table->path),
                                 fileStateOf(fileSystem, book.table->path)});
      });
  done.closed = opened.book;
  done.copies = opened.copies;
  done.table = opened.table;
  done.markerLeft = replaceAndMarkBookFinished(fileSystem, dataFolder, plan, done.closed.folder);
  return done;
}

}  // namespace korvane
