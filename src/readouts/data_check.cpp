#include "readouts/data_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "base/store_error.h"
#include "disk/framed_file.h"
#include "disk/set_aside.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "guards/settle.h"
#include "press/journal.h"
#include "records/name_codec.h"

namespace korvane {
namespace {

bool isZeroRecord(const RecordBytes& bytes) {
  for (const std::uint8_t byte : bytes)
    if (byte != 0) return false;
  return true;
}

bool hasFindings(const DataFileCheck& check) {
  return check.unreadable.has_value() || check.shape.partialBytes != 0 ||
         check.shape.beyondLastRecord() || !check.goodsNoMismatches.empty() ||
         !check.undecodableNames.empty();
}

// The check of `file`; each record's barcode put in `barcodes` when given.
DataFileCheck checkFile(FileSystem& fileSystem, const std::string& dataFolder, DataFile file,
                        std::vector<std::int16_t>* barcodes = nullptr) {
  DataFileCheck check;
  check.file = file;
  const std::string path = DataFolder(dataFolder).dataFile(file);
  try {
    check.there = fileSystem.inspect(path).kind != PathKind::Missing;
    if (!check.there) return check;
    const std::unique_ptr<File> opened = fileSystem.openExisting(path);
    if (!opened) {
      check.unreadable =
          StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kLinkToNothing));
      return check;
    }
    check.shape = walkRecords(*opened, [&](int n, const RecordBytes& bytes) {
      const GoodsRecord record = decodeRecord(bytes);
      if (barcodes) barcodes->push_back(record.barcode);
      if (file == DataFile::Stock && record.goodsNo != n && !isZeroRecord(bytes))
        check.goodsNoMismatches.push_back({n, record.goodsNo});
      NameBytes name;
      std::copy_n(bytes.begin() + kNameOffset, kNameBytes, name.begin());
      if (holdsRawBytes(name)) check.undecodableNames.push_back({n, visibleName(name)});
    });
  } catch (const StoreError& error) {
    check.unreadable = error;
  }
  return check;
}

ProductCodesCheck checkProductCodes(FileSystem& fileSystem, const std::string& path,
                                    const std::optional<std::vector<std::int16_t>>& stockBarcodes) {
  ProductCodesCheck check;
  const PathInfo info = fileSystem.inspect(path);
  check.there = info.kind != PathKind::Missing;
  if (!check.there) return check;
  if (info.kind != PathKind::PlainFile) {
    check.damage = ProductCodesCheck::Damage::NotAPlainFile;
    return check;
  }
  check.length = info.size;
  const auto bytes = readFramedFile(fileSystem, path, info, kMaxProductCodeTableLength);
  if (!bytes) {
    check.damage = ProductCodesCheck::Damage::TooLong;
    return check;
  }
  TableReading reading = readProductCodeTableLeniently(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  check.length = bytes->size();
  check.codes = reading.table.size();
  check.faults = std::move(reading.faults);
  if (!check.faults.empty()) {
    check.damage = ProductCodesCheck::Damage::Faults;
    return check;
  }
  if (!stockBarcodes) return check;
  const std::set<std::int16_t> carried(stockBarcodes->begin(), stockBarcodes->end());
  std::map<std::int16_t, std::vector<std::string>> notCarried;
  for (const auto& [code, shortBarcode] : reading.table.codes())
    if (!carried.contains(shortBarcode)) notCarried[shortBarcode].push_back(code.digits());
  for (auto& [shortBarcode, codes] : notCarried)
    check.notCarried.push_back({shortBarcode, std::move(codes)});
  return check;
}

// Each closed stock book's data1.dat, and the stock books left half done.
void checkStockBooks(FileSystem& fileSystem, const std::string& dataFolder,
                     DataFolderCheck& check) {
  for (const ClosedBook& book : stockBooksOf(fileSystem, dataFolder)) {
    check.stockBooks.push_back(checkFile(fileSystem, book.folder, DataFile::Stock));
    check.stockBooks.back().stockBook = book.name;
  }
  check.unfinishedStockBooks = unfinishedStockBooksOf(fileSystem, dataFolder);
}

}  // namespace

bool DataFolderCheck::anythingFound() const {
  return !folderThere || hasFindings(stock) || hasFindings(sales) || productCodes.damaged() ||
         journalLeft || replacementLeft ||
         std::any_of(salesBooks.begin(), salesBooks.end(), hasFindings) ||
         !unfinishedSalesBooks.empty() || !setAsideJournals.empty() || !setAsidePlans.empty() ||
         !notOwnFolders.empty() || std::any_of(stockBooks.begin(), stockBooks.end(), hasFindings) ||
         !unfinishedStockBooks.empty();
}

DataFolderCheck checkDataFolder(FileSystem& fileSystem, const std::string& dataFolder) {
  DataFolderCheck check;
  check.folder = dataFolder;
  check.folderThere = fileSystem.inspect(dataFolder).kind != PathKind::Missing;
  std::vector<std::int16_t> barcodes;
  check.stock = checkFile(fileSystem, dataFolder, DataFile::Stock, &barcodes);
  check.sales = checkFile(fileSystem, dataFolder, DataFile::Sales);
  try {
    check.productCodes = checkProductCodes(
        fileSystem, DataFolder(dataFolder).productCodes(),
        check.stock.unreadable ? std::nullopt : std::optional(std::move(barcodes)));
  } catch (const StoreError& error) {
    check.productCodes = ProductCodesCheck{};
    check.productCodes.there = true;
    check.productCodes.damage = ProductCodesCheck::Damage::Unreadable;
    check.productCodes.unreadable = error;
  }
  const HalfDone left = halfDone(fileSystem, dataFolder);
  check.journalLeft = left.press;
  check.replacementLeft = left.step;
  for (const SalesBook& book : salesBooksOf(fileSystem, dataFolder)) {
    check.salesBooks.push_back(checkFile(fileSystem, book.folder, DataFile::Sales));
    check.salesBooks.back().salesBook = book.name;
  }
  check.unfinishedSalesBooks = unfinishedSalesBooksOf(fileSystem, dataFolder);
  checkStockBooks(fileSystem, dataFolder, check);
  check.setAsideJournals = setAsideFilesOf(fileSystem, dataFolder, kJournalFileName);
  check.setAsidePlans = setAsideFilesOf(fileSystem, dataFolder, kReplacePlanFileName);
  check.notOwnFolders = ownFoldersThatAreNot(fileSystem, dataFolder);
  return check;
}

}  // namespace korvane
