#include "readouts/csv_export.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "base/store_error.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "guards/verified_copy.h"
#include "readouts/takings.h"
#include "records/name_codec.h"

namespace korvane {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kLineEnd[] = "\r\n";

std::string quoted(const std::string& field) {
  std::string out = "\"";
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The name without the blanks that fill it up to its 10 bytes. A blank byte is never part of a
// two-byte GBK character nor of an escape, so each trailing blank of the text is a blank byte.
std::string withoutPaddingBlanks(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// 单价 × 数量, in 32 bits, which hold every product of two 16-bit numbers.
std::int32_t amount(const GoodsRecord& record) {
  static_assert(std::int64_t{INT16_MIN} * INT16_MIN <= INT32_MAX);
  return std::int32_t{record.unitPrice} * std::int32_t{record.quantity};
}

}  // namespace

const char* csvFileName(DataFile file) {
  return file == DataFile::Stock ? "stock.csv" : "sales.csv";
}

std::string csvHeader(DataFile file) {
  const char* const goodsNo = file == DataFile::Stock ? "进货号" : "销售号";
  const char* const day = file == DataFile::Stock ? "" : ",日期";
  return std::string("记录号,") + goodsNo + ",品名,净重,单价,数量,厂家代码,条码,金额" + day +
         kLineEnd;
}

std::string csvSaleRow(int recordNumber, const RecordBytes& bytes, const std::string& day) {
  std::string row = csvRow(recordNumber, bytes);
  row.insert(row.size() - std::string_view(kLineEnd).size(), "," + day);
  return row;
}

std::string csvRow(int recordNumber, const RecordBytes& bytes) {
  const GoodsRecord record = decodeRecord(bytes);
  NameBytes name;
  std::copy_n(bytes.begin() + kNameOffset, kNameBytes, name.begin());
  std::string row = std::to_string(recordNumber) + "," + std::to_string(record.goodsNo);
  row += "," + quoted(withoutPaddingBlanks(visibleName(name)));
  for (const std::int16_t number :
       {record.netWeight, record.unitPrice, record.quantity, record.makerCode, record.barcode})
    row += "," + std::to_string(number);
  return row + "," + std::to_string(amount(record)) + kLineEnd;
}

namespace {

// The CSV of the data file at dataPath, staged at done.path; done says what it holds. A sale's
// row ends with the day of `saleDays` (saleDaysOf) it is counted on.
StagedFile stageCsv(FileSystem& fileSystem, const std::string& dataPath, CsvExport& done,
                    const std::vector<std::string>& saleDays = {}) {
  std::string csv = std::string(kByteOrderMark) + csvHeader(done.file);
  const std::unique_ptr<File> data = fileSystem.openExisting(dataPath);
  done.sourceMissing = data == nullptr;
  if (data) {
    done.shape = walkRecords(*data, [&](int n, const RecordBytes& bytes) {
      const std::size_t at = static_cast<std::size_t>(n - 1);
      csv += done.file == DataFile::Stock
                 ? csvRow(n, bytes)
                 : csvSaleRow(n, bytes, at < saleDays.size() ? saleDays[at] : std::string());
      ++done.rows;
    });
  }
  return stageBytes(fileSystem, std::vector<std::uint8_t>(csv.begin(), csv.end()), done.path);
}

// Stages the CSV of each closed stock book's data1.dat, oldest first.
void stageStockBooks(FileSystem& fileSystem, const std::string& dataFolder,
                     const std::string& targetFolder, std::vector<CsvExport>& exports,
                     std::vector<StagedFile>& staged) {
  for (const ClosedBook& book : stockBooksOf(fileSystem, dataFolder)) {
    CsvExport& done = exports.emplace_back();
    done.file = DataFile::Stock;
    done.book = book.name;
    done.path = pathIn(targetFolder, stockBookCsvFileName(book.name));
    staged.push_back(stageCsv(fileSystem, dataFileIn(book.folder, DataFile::Stock), done));
  }
}

}  // namespace

std::string bookCsvFileName(const std::string& bookName) {
  return "sales-" + bookName + ".csv";
}

std::string stockBookCsvFileName(const std::string& bookName) {
  return "stock-" + bookName + ".csv";
}

std::vector<CsvExport> exportCsv(FileSystem& fileSystem, const std::string& dataFolder,
                                 const std::string& targetFolder, const Clock& clock) {
  const std::optional<CalendarDay> today = parseCalendarDay(dayName(clock()));
  std::map<std::string, std::vector<std::string>> saleDays;
  std::optional<Message> daysUnread;
  try {
    if (today) saleDays = saleDaysOf(fileSystem, dataFolder, *today);
  } catch (const StoreError& error) {
    daysUnread = error.message();
  }
  createFolderDurably(fileSystem, targetFolder);
  std::vector<CsvExport> exports;
  std::vector<StagedFile> staged;
  try {
    for (const DataFile file : kDataFiles) {
      CsvExport& done = exports.emplace_back();
      done.file = file;
      done.path = pathIn(targetFolder, csvFileName(file));
      if (file == DataFile::Sales) done.daysUnread = daysUnread;
      staged.push_back(
          stageCsv(fileSystem, DataFolder(dataFolder).dataFile(file), done, saleDays[""]));
    }
    for (const SalesBook& book : salesBooksOf(fileSystem, dataFolder)) {
      CsvExport& done = exports.emplace_back();
      done.file = DataFile::Sales;
      done.book = book.name;
      done.daysUnread = daysUnread;
      done.path = pathIn(targetFolder, bookCsvFileName(book.name));
      staged.push_back(stageCsv(fileSystem, dataFileIn(book.folder, DataFile::Sales), done,
                                saleDays[book.name]));
    }
    stageStockBooks(fileSystem, dataFolder, targetFolder, exports, staged);
  } catch (...) {
    removeStaged(fileSystem, staged);
    throw;
  }
  putInPlace(fileSystem, staged, targetFolder);
  return exports;
}

}  // namespace korvane
