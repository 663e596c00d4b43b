// The data files as CSV, for a spreadsheet: "stock.csv" and "sales.csv", one row per whole
// record, each closed sales book's sales as "sales-<date-time>.csv", and the table of product
// codes as "product-codes.csv", under a header row that names the columns as the screens' labels
// do:
//
//   记录号,进货号,品名,净重,单价,数量,厂家代码,条码,金额,商品条码
//   1,1,"可乐",500,3,24,88,1001,72,"6901234567892"
//
// The stock file's last column, 商品条码, holds the product codes the table gives the record's
// barcode (product_code_table.h), in the order of their digits with one blank between two, and is
// empty where it gives none; it comes last so that every other column keeps its place. The
// table's own CSV is one row a code, in the order the table lists them (its short barcodes):
//
//   商品条码,条码
//   "6901234567892",1001
//
// A code is quoted, as a name is, so that a spreadsheet told to take quoted fields as text keeps
// its leading zeros. A damaged table is left out rather than guessed at: its CSV is not written,
// stock.csv's 商品条码 column is empty, and the outcome says why (tableLeftOut). No table is no
// code: its CSV holds the header alone.
//
// The sales file's second column is its 销售号, and its rows end with a tenth column, 日期: the day
// the sale is counted on by the day's takings (takings.h: saleDaysOf), "2026-03-07", empty where
// the backups do not show it, so that a spreadsheet can sum a day or a month. 记录号 is the
// record's place in the file, which the stock file's 进货号 normally equals and a damaged or
// foreign file may not; 金额 is 单价 × 数量, worked out in 32 bits, which every product of two
// 16-bit fields fits.
//
// UTF-8 with a byte-order mark: spreadsheet programs read a CSV file without one in the desktop's
// own code page (GBK on a Chinese desktop), and with one as UTF-8, so the Chinese names come out
// right in LibreOffice Calc and in Excel alike, and the escapes below stay plain ASCII. RFC 4180:
// comma-separated, CRLF line ends, a field with a comma, quote or line break in quotes with its
// quotes doubled; the name is always quoted.
//
// The name is what the file's 10 bytes hold without the blanks that pad it at its end (so that
// a cell compares equal to the name as typed), written as visibleName (name_codec.h) does: a
// byte that is not GBK as \xFF, a zero byte as \0. The data files are opened read-only; a
// partial trailing record, and records past 32767, are left out and counted in the outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/message.h"
#include "disk/data_file.h"
#include "disk/file.h"
#include "records/goods_record.h"
#include "records/record_walk.h"

namespace korvane {

// "stock.csv" for the stock file, "sales.csv" for the sales file.
const char* csvFileName(DataFile file);

// "sales-<book>.csv" for the closed sales book of that name (sales_book.h).
std::string bookCsvFileName(const std::string& bookName);

// "stock-<book>.csv" for the closed stock book of that name (stock_book.h).
std::string stockBookCsvFileName(const std::string& bookName);

// The header row of the file's CSV and one record's row, each with its CRLF; a sale's row with
// its day (empty when not known).
std::string csvHeader(DataFile file);
std::string csvRow(int recordNumber, const RecordBytes& bytes);
std::string csvSaleRow(int recordNumber, const RecordBytes& bytes, const std::string& day);
// A stock record's row, its 商品条码 column `codes` (the codes' digits joined, or empty).
std::string csvStockRow(int recordNumber, const RecordBytes& bytes, const std::string& codes);

// "product-codes.csv", the table of product codes' CSV.
inline constexpr char kProductCodesCsvFileName[] = "product-codes.csv";
// Its header row, with its CRLF.
std::string productCodesCsvHeader();

struct CsvExport {
  DataFile file = DataFile::Stock;
  std::string path;            // the CSV file written
  std::uint64_t rows = 0;      // records written, the header apart
  bool sourceMissing = false;  // no data file: the CSV holds the header alone
  RecordShape shape;           // the data file's shape, for what was left out
  std::string book;  // the closed sales or stock book it comes from; empty for the data files
  // Of a sales CSV: why no sale has its day, when the backups that give the days could not be
  // read; the rows are written all the same, the days left empty.
  std::optional<Message> daysUnread;
  // Of the table of product codes' CSV: rows count its codes, sourceMissing says there is no
  // table, and `file` means nothing.
  bool productCodes = false;
  // Of that CSV and of stock.csv: why the table of product codes was left out (it is damaged);
  // its CSV is then not written, and stock.csv's 商品条码 column is empty.
  std::optional<Message> tableLeftOut;
};

// Writes both CSV files into targetFolder (created when missing), then one per closed sales book,
// oldest first (bookCsvFileName), then one per closed stock book (stockBookCsvFileName), then the
// table's, each verified as a backup copy is (verified_copy.h). Raises the error of a refused
// call; no CSV then takes its name. The sales' days are counted up to the clock's today; a backup
// the system will not read leaves them empty (daysUnread), since the books themselves are still
// there to export.
std::vector<CsvExport> exportCsv(FileSystem& fileSystem, const std::string& dataFolder,
                                 const std::string& targetFolder, const Clock& clock);

}  // namespace korvane
