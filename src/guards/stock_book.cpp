#include "guards/stock_book.h"

#include <algorithm>
#include <set>

#include "base/store_error.h"
#include "disk/data_file.h"
#include "guards/replace_plan.h"
#include "guards/verified_copy.h"
#include "records/record_walk.h"

namespace korvane {
namespace {

constexpr char kNothingFreed[] =
    KORVANE_TEXT("korvane",
                 "库存文件的每条记录都还要保留（全部 %1 "
                 "条），开始新的库存账本不会空出任何进货号：什么也没有改动");
constexpr char kNoStockFile[] = KORVANE_TEXT("korvane", "没有库存文件，不需要开始新的库存账本");
constexpr char kCopyChanged[] = KORVANE_TEXT("korvane", "库存账本的副本与库存文件不一致");

// What the book keeps besides the pair (the table of product codes among it): the purchase
// numbers' CSV.
const std::vector<std::string>& ownNames() {
  static const std::vector<std::string> names = {kPurchaseNumbersFileName};
  return names;
}

bool isPlainFile(FileSystem& fileSystem, const std::string& path) {
  return fileSystem.inspect(path).kind == PathKind::PlainFile;
}

bool isZeros(const RecordBytes& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string stagedStockOf(const std::string& dataFolder) {
  return temporaryOf(DataFolder(dataFolder).dataFile(DataFile::Stock));
}

std::vector<std::uint8_t> bytesOfText(const std::string& text) {
  return {text.begin(), text.end()};
}

// Whether the stock file holds exactly what the step makes of the book's copy.
bool replacedByTheStep(FileSystem& fileSystem, const std::string& stock,
                       const std::string& bookStock) {
  const PathInfo now = fileSystem.inspect(stock);
  if (now.kind != PathKind::PlainFile) return false;
  const NewStockFile made = contentsOfNewStockBook(wholeRecordsOf(fileSystem, bookStock));
  if (now.size != made.records.size() * kRecordSize) return false;
  return wholeRecordsOf(fileSystem, stock) == made.records;
}

StockBookSettlement::Outcome outcomeFor(FileSystem& fileSystem, const std::string& dataFolder,
                                        const std::string& folder) {
  const std::string bookStock = dataFileIn(folder, DataFile::Stock);
  const std::string stock = DataFolder(dataFolder).dataFile(DataFile::Stock);
  if (!isPlainFile(fileSystem, bookStock) || sameContents(fileSystem, stock, bookStock))
    return StockBookSettlement::Outcome::Dropped;
  if (isPlainFile(fileSystem, dataFileIn(folder, DataFile::Sales)) &&
      isPlainFile(fileSystem, pathIn(folder, kPurchaseNumbersFileName)) &&
      replacedByTheStep(fileSystem, stock, bookStock))
    return StockBookSettlement::Outcome::Closed;
  return StockBookSettlement::Outcome::Kept;
}

StockBookSettlement settleOne(FileSystem& fileSystem, const std::string& dataFolder,
                              const std::string& folder) {
  const StockBookSettlement::Outcome outcome = outcomeFor(fileSystem, dataFolder, folder);
  if (outcome == StockBookSettlement::Outcome::Dropped)
    removeUnfinishedBook(fileSystem, dataFolder, folder, ownNames(), stagedStockOf(dataFolder));
  if (outcome == StockBookSettlement::Outcome::Closed) markBookFinished(fileSystem, folder);
  return {outcome, folder};
}

}  // namespace

NewStockFile contentsOfNewStockBook(const std::vector<RecordBytes>& records) {
  // The barcodes some record with stock carries; of the others, the last record of each.
  std::set<std::int16_t> withStock;
  std::vector<std::size_t> lastOfBarcode(65536, records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (isZeros(records[i])) continue;
    const std::int16_t barcode = numberAt(records[i], kBarcodeOffset);
    if (numberAt(records[i], kQuantityOffset) != 0)
      withStock.insert(barcode);
    else
      lastOfBarcode[static_cast<std::uint16_t>(barcode)] = i;
  }
  NewStockFile made;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const RecordBytes& bytes = records[i];
    if (isZeros(bytes)) {
      ++made.zeros;
      continue;
    }
    const std::int16_t barcode = numberAt(bytes, kBarcodeOffset);
    const bool live = numberAt(bytes, kQuantityOffset) != 0;
    if (!live && (withStock.count(barcode) != 0 ||
                  lastOfBarcode[static_cast<std::uint16_t>(barcode)] != i)) {
      ++made.dropped;
      continue;
    }
    ++(live ? made.withStock : made.soldOut);
    const int oldRecord = static_cast<int>(i) + 1;
    const KeptStockRecord kept{oldRecord, numberAt(bytes, kGoodsNoOffset),
                               static_cast<int>(made.records.size()) + 1};
    RecordBytes renumbered = bytes;
    setNumberAt(renumbered, kGoodsNoOffset, static_cast<std::int16_t>(kept.newPurchaseNumber));
    made.records.push_back(renumbered);
    made.kept.push_back(kept);
    if (kept.oldPurchaseNumber != oldRecord) made.renumberedOddly.push_back(kept);
  }
  return made;
}

std::vector<std::uint8_t> bytesOf(const NewStockFile& file) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(file.records.size() * kRecordSize);
  for (const RecordBytes& record : file.records)
    bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

std::string purchaseNumbersCsv(const NewStockFile& file) {
  std::string csv = std::string(kUtf8ByteOrderMark) + "原记录号,原进货号,新进货号\r\n";
  for (const KeptStockRecord& kept : file.kept)
    csv += std::to_string(kept.oldRecord) + "," + std::to_string(kept.oldPurchaseNumber) + "," +
           std::to_string(kept.newPurchaseNumber) + "\r\n";
  return csv;
}

std::vector<ClosedBook> stockBooksOf(FileSystem& fileSystem, const std::string& dataFolder) {
  return closedBooksIn(fileSystem, dataFolder, DataFolder(dataFolder).stockBooks(),
                       DataFile::Stock);
}

std::vector<UnfinishedStockBook> unfinishedStockBooksOf(FileSystem& fileSystem,
                                                        const std::string& dataFolder) {
  const DataFolder data(dataFolder);
  std::vector<UnfinishedStockBook> found;
  for (const std::string& name : unfinishedBookNamesIn(fileSystem, dataFolder, data.stockBooks())) {
    const std::string folder = data.stockBook(name);
    UnfinishedStockBook book{name, folder};
    if (outcomeFor(fileSystem, dataFolder, folder) == StockBookSettlement::Outcome::Kept)
      book.left = UnfinishedStockBook::Left::NoStartCanTell;
    else if (!bookFoldersWritable(fileSystem, dataFolder, data.stockBooks(), folder))
      book.left = UnfinishedStockBook::Left::FolderNotWritable;
    found.push_back(book);
  }
  return found;
}

bool unfinishedStockBookLeft(FileSystem& fileSystem, const std::string& dataFolder) {
  return unfinishedBookLeftIn(fileSystem, dataFolder, DataFolder(dataFolder).stockBooks());
}

Message adviceOn(const UnfinishedStockBook& book) {
  return adviceOnBook(
      book.left, book.folder,
      KORVANE_TEXT("korvane",
                   "the stock file has changed since, so no start can tell whether the book "
                   "was closed: if the purchase numbers began again at 1 then, remove %1 from "
                   "%2 to keep it as a book; if not, its records are still in data1.dat and %2 "
                   "can be removed"));
}

StockBookSettlement settleStockBook(FileSystem& fileSystem, const std::string& dataFolder) {
  StockBookSettlement settled;
  settleBooksIn(
      fileSystem, dataFolder, DataFolder(dataFolder).stockBooks(),
      [&](const std::string& folder) { settled = settleOne(fileSystem, dataFolder, folder); },
      [&](const std::string& folder) {
        settled = {StockBookSettlement::Outcome::Dropped, folder};
      });
  return settled;
}

NewStockBook startNewStockBook(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock) {
  const DataFolder data(dataFolder);
  const std::string stock = data.dataFile(DataFile::Stock);
  const PathInfo info = fileSystem.inspect(stock);
  if (info.kind == PathKind::Missing)
    throw StoreError(ErrorKind::PathNotFound, Message::verbatim(stock), Message::of(kNoStockFile));
  if (info.kind != PathKind::PlainFile)
    throw StoreError(ErrorKind::Io, Message::verbatim(stock), Message::of(kNotAPlainFile));
  if (info.size > kMaxDataFileLength)
    throw StoreError(ErrorKind::Io, Message::verbatim(stock),
                     Message::of(kLongerThanADataFile, info.size));
  NewStockBook done;
  done.now = contentsOfNewStockBook(wholeRecordsOf(fileSystem, stock));
  done.oldRecords = info.size / kRecordSize;
  done.partialBytes = info.size % kRecordSize;
  if (done.now.records.size() == done.oldRecords)
    throw StoreError(ErrorKind::Io, Message::verbatim(stock),
                     Message::of(kNothingFreed, done.oldRecords));

  ReplacePlan plan;
  const OpenedBook opened = openBook(
      fileSystem, dataFolder, data.stockBooks(), clock, ownNames(), stagedStockOf(dataFolder),
      [&](OpenedBook& book) {
        const std::string& folder = book.book.folder;
        const std::string bookStock = dataFileIn(folder, DataFile::Stock);
        const FileState before = fileStateOf(fileSystem, stock);
        // The records worked out above must be those of the copy the book keeps.
        if (before != fileStateOf(fileSystem, bookStock) ||
            contentsOfNewStockBook(wholeRecordsOf(fileSystem, bookStock)).records !=
                done.now.records)
          throw StoreError(ErrorKind::Io, Message::verbatim(bookStock), Message::of(kCopyChanged));
        done.table = book.table;
        const std::vector<StagedFile> own = {stageBytes(fileSystem,
                                                        bytesOfText(purchaseNumbersCsv(done.now)),
                                                        pathIn(folder, kPurchaseNumbersFileName))};
        putInPlace(fileSystem, own, folder);
        done.purchaseNumbers = pathIn(folder, kPurchaseNumbersFileName);
        const StagedFile newStock = stageBytes(fileSystem, bytesOf(done.now), stock);
        plan.step = ReplaceStep::NewStockBook;
        plan.replacements.push_back(
            {dataFileName(DataFile::Stock), relativeTo(dataFolder, newStock.temporary), before,
             fileStateOf(fileSystem, newStock.temporary), relativeTo(dataFolder, bookStock)});
        std::vector<std::string> copies;
        for (const FileCopy& copy : book.copies) copies.push_back(copy.path);
        if (book.table) copies.push_back(book.table->path);
        for (const StagedFile& file : own) copies.push_back(file.target);
        for (const std::string& copy : copies)
          plan.copies.push_back({relativeTo(dataFolder, copy), fileStateOf(fileSystem, copy)});
      });
  done.closed = opened.book;
  done.copies = opened.copies;
  done.markerLeft = replaceAndMarkBookFinished(fileSystem, dataFolder, plan, done.closed.folder);
  return done;
}

}  // namespace korvane
