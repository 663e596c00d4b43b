#include "readouts/csv_export.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "base/store_error.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "guards/verified_copy.h"
#include "press/product_codes_file.h"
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
  const char* const codes = file == DataFile::Stock ? ",商品条码" : "";
  return std::string("记录号,") + goodsNo + ",品名,净重,单价,数量,厂家代码,条码,金额" + day +
         codes + kLineEnd;
}

std::string productCodesCsvHeader() {
  return std::string("商品条码,条码") + kLineEnd;
}

namespace {

// The record's row with `last` as one more column.
std::string rowWith(int recordNumber, const RecordBytes& bytes, const std::string& last) {
  std::string row = csvRow(recordNumber, bytes);
  row.insert(row.size() - std::string_view(kLineEnd).size(), "," + last);
  return row;
}

}  // namespace

std::string csvSaleRow(int recordNumber, const RecordBytes& bytes, const std::string& day) {
  return rowWith(recordNumber, bytes, day);
}

std::string csvStockRow(int recordNumber, const RecordBytes& bytes, const std::string& codes) {
  return rowWith(recordNumber, bytes, codes.empty() ? codes : quoted(codes));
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

// Each short barcode's 商品条码 column: its codes' digits, in their order, one blank between two.
using CodesColumn = std::map<std::int16_t, std::string>;

CodesColumn codesColumnOf(const ProductCodeTable& table) {
  CodesColumn column;
  for (const auto& [code, shortBarcode] : table.codes()) {
    std::string& codes = column[shortBarcode];
    codes += (codes.empty() ? "" : " ") + code.digits();
  }
  return column;
}

// The table's CSV, in the order the table's text lists its codes.
std::string productCodesCsv(const ProductCodeTable& table) {
  std::vector<std::pair<std::int16_t, const ProductCode*>> rows;
  for (const auto& [code, shortBarcode] : table.codes()) rows.emplace_back(shortBarcode, &code);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string csv = std::string(kByteOrderMark) + productCodesCsvHeader();
  for (const auto& [shortBarcode, code] : rows)
    csv += quoted(code->digits()) + "," + std::to_string(shortBarcode) + kLineEnd;
  return csv;
}

// The CSV of the data file at dataPath, staged at done.path; done says what it holds. A sale's
// row ends with the day of `saleDays` (saleDaysOf) it is counted on, a stock record's with its
// codes of `codes`.
StagedFile stageCsv(FileSystem& fileSystem, const std::string& dataPath, CsvExport& done,
                    const std::vector<std::string>& saleDays = {}, const CodesColumn& codes = {}) {
  std::string csv = std::string(kByteOrderMark) + csvHeader(done.file);
  const std::unique_ptr<File> data = fileSystem.openExisting(dataPath);
  done.sourceMissing = data == nullptr;
  if (data) {
    done.shape = walkRecords(*data, [&](int n, const RecordBytes& bytes) {
      const std::size_t at = static_cast<std::size_t>(n - 1);
      if (done.file == DataFile::Stock) {
        const auto found = codes.find(decodeRecord(bytes).barcode);
        csv += csvStockRow(n, bytes, found == codes.end() ? std::string() : found->second);
      } else {
        csv += csvSaleRow(n, bytes, at < saleDays.size() ? saleDays[at] : std::string());
      }
      ++done.rows;
    });
  }
  return stageBytes(fileSystem, std::vector<std::uint8_t>(csv.begin(), csv.end()), done.path);
}

// Why the codes of a table read from path are left out of a CSV: it is damaged. nullopt for a
// whole table or none.
std::optional<Message> whyTableLeftOut(const ProductCodesFile& table, const std::string& path) {
  if (table.state != ProductCodesFile::State::Damaged) return std::nullopt;
  return Message::of(
      KORVANE_TEXT("korvane", "the table of product codes %1 is damaged (--check tells why)"),
      path);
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
    // The book's records carry the short barcodes of its own table, kept beside them.
    const ProductCodesFile table =
        readProductCodesFile(fileSystem, pathIn(book.folder, kProductCodesFileName));
    done.tableLeftOut = whyTableLeftOut(table, pathIn(book.folder, kProductCodesFileName));
    staged.push_back(stageCsv(fileSystem, dataFileIn(book.folder, DataFile::Stock), done, {},
                              codesColumnOf(table.table)));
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
  const ProductCodesFile table =
      readProductCodesFile(fileSystem, DataFolder(dataFolder).productCodes());
  const std::optional<Message> tableLeftOut =
      whyTableLeftOut(table, DataFolder(dataFolder).productCodes());
  const CodesColumn codes = codesColumnOf(table.table);
  createFolderDurably(fileSystem, targetFolder);
  std::vector<CsvExport> exports;
  std::vector<StagedFile> staged;
  try {
    for (const DataFile file : kDataFiles) {
      CsvExport& done = exports.emplace_back();
      done.file = file;
      done.path = pathIn(targetFolder, csvFileName(file));
      if (file == DataFile::Sales) done.daysUnread = daysUnread;
      if (file == DataFile::Stock) done.tableLeftOut = tableLeftOut;
      staged.push_back(
          stageCsv(fileSystem, DataFolder(dataFolder).dataFile(file), done, saleDays[""], codes));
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
    CsvExport& ofTable = exports.emplace_back();
    ofTable.productCodes = true;
    ofTable.path = pathIn(targetFolder, kProductCodesCsvFileName);
    ofTable.sourceMissing = table.state == ProductCodesFile::State::Missing;
    ofTable.tableLeftOut = tableLeftOut;
    if (!tableLeftOut) {
      ofTable.rows = table.table.size();
      const std::string csv = productCodesCsv(table.table);
      staged.push_back(
          stageBytes(fileSystem, std::vector<std::uint8_t>(csv.begin(), csv.end()), ofTable.path));
    }
  } catch (...) {
    removeStaged(fileSystem, staged);
    throw;
  }
  putInPlace(fileSystem, staged, targetFolder);
  return exports;
}

}  // namespace korvane
