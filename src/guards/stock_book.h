// Stock books: a purchase number is a record number and is booked once, so the stock file takes
// 32767 deliveries in its whole life. When its numbers run low the shop closes it as a book, kept
// for good, never pruned, in "backups/stock-books/<YYYY-MM-DD-hhmmss>/": the stock file as it is,
// verified, with the sales file of that moment and the table of product codes (when there is one)
// beside it, and a CSV of each kept record's old and new purchase number. In its place comes a
// stock file of the records the shop still needs, renumbered 1, 2, 3 ... (contentsOfNewStockBook),
// so the next free purchase number is their count plus one. The sales file does not change: sale
// records carry no purchase number.
//
// One step, as the new sales book's (book_shelf.h): the marker, the copies, then the new stock
// file put in place under a plan (replace_plan.h), then the marker removed. What a cut-off step
// leaves marked is settled at the next start or the next new book (settleStockBook).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/message.h"
#include "disk/file.h"
#include "guards/backup_pair.h"
#include "guards/book_shelf.h"
#include "guards/sales_book.h"
#include "records/goods_record.h"

namespace korvane {

// How the clerk starts a new stock book, for the message that says the purchase numbers run out.
inline constexpr char kHowToStartNewStockBook[] =
    "请退出 Korvane，在桌面菜单中选“开始新的库存账本”（或运行 korvane --new-stock-book）："
    "旧的库存文件会完整保留，还有库存的商品和卖完的商品的最后一条记录重新编号为 1、2、3……，"
    "进货号从它们的数目加 1 接着用。";

// One record the new stock file keeps: where it was, the purchase number it bore, and its new
// one, which is its record number in the new file.
struct KeptStockRecord {
  int oldRecord = 0;
  std::int16_t oldPurchaseNumber = 0;  // its goodsNo in the closed book
  int newPurchaseNumber = 0;
  bool operator==(const KeptStockRecord&) const = default;
};

// What the new stock file holds, worked out from the records of the stock file, in order:
//   - every record with a quantity other than 0 (negative ones too);
//   - for each barcode no such record carries, its last record (quantity 0), so that a counter
//     return of goods sold before still finds a record to put them back into;
//   - no record of zeros (never written), no other record of quantity 0.
// Each kept record is renumbered: its goodsNo becomes its record number in the new file, the rest
// of its 22 bytes stays.
struct NewStockFile {
  std::vector<RecordBytes> records;   // the new file's, record 1 first
  std::vector<KeptStockRecord> kept;  // one a record, in the same order
  std::uint64_t withStock = 0;        // kept for a quantity other than 0
  std::uint64_t soldOut = 0;          // kept as the last record of its barcode
  std::uint64_t dropped = 0;          // records of quantity 0 left out, records of zeros apart
  std::uint64_t zeros = 0;            // records of zeros left out
  // Kept records whose purchase number was not their record number (another program wrote them).
  std::vector<KeptStockRecord> renumberedOddly;
};
NewStockFile contentsOfNewStockBook(const std::vector<RecordBytes>& records);

// The new stock file's bytes.
std::vector<std::uint8_t> bytesOf(const NewStockFile& file);

// The CSV of kPurchaseNumbersFileName: UTF-8 with a byte order mark, CRLF, a header row
// "原记录号,原进货号,新进货号" and one row a kept record, in the new file's order.
std::string purchaseNumbersCsv(const NewStockFile& file);
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The closed stock books, oldest first: the folders of DataFolder::stockBooks named "<day>-..."
// for a real calendar day, without the marker, that hold a data1.dat as a plain file. None while
// the books' folder or "backups" is not Korvane's own, which is told instead.
std::vector<ClosedBook> stockBooksOf(FileSystem& fileSystem, const std::string& dataFolder);

// A stock book whose step was cut off and is not yet settled, and what the next start does with
// it (as an unfinished sales book's, sales_book.h).
struct UnfinishedStockBook {
  std::string name;
  std::string folder;
  using Left = BookLeft;  // NoStartCanTell: the stock file changed since
  Left left = Left::TheNextStartSettlesIt;
};

std::vector<UnfinishedStockBook> unfinishedStockBooksOf(FileSystem& fileSystem,
                                                        const std::string& dataFolder);

// Whether any folder of DataFolder::stockBooks holds the marker: the question halfDone asks.
bool unfinishedStockBookLeft(FileSystem& fileSystem, const std::string& dataFolder);

// What the shop is to do about the book, or what the next start does with it, as the end of a
// sentence.
Message adviceOn(const UnfinishedStockBook& book);

struct NewStockBook {
  ClosedBook closed;
  std::vector<FileCopy> copies;    // its data1.dat and dat2.dat
  std::optional<TableCopy> table;  // the table of product codes, when there was one
  std::string purchaseNumbers;     // the CSV's path
  std::uint64_t oldRecords = 0;    // the whole records of the closed stock file
  // The bytes of a partial record after them, which belong to no record: the book keeps them,
  // the new stock file does not.
  std::uint64_t partialBytes = 0;
  NewStockFile now;         // what the stock file holds now
  bool markerLeft = false;  // as NewSalesBook's
};

// Closes the stock file as a book and puts its new one in place, as one step (above). The caller
// holds the lock and has settled what was left half done, as for startNewSalesBook. Refuses,
// before anything is written, while "backups" or a books' folder is not Korvane's own, a stock
// file that is missing or no plain file, one longer than record 32767, and one of which nothing
// would be freed: every whole record would be kept. Raises the error of any refused call: before
// the plan reaches the disk the stock file is untouched and the copies removed as far as the
// system lets; after it, the step is finished or undone at once, or by the next start.
NewStockBook startNewStockBook(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock);

struct StockBookSettlement {
  enum class Outcome {
    NothingLeft,  // no book with the marker
    Closed,       // the stock file is what the step makes of the book's copy: the marker removed
    Dropped,      // the stock file is the book's copy, or the book holds none: the book removed
    Kept,         // neither (the stock file changed since): left as it lies
  };
  Outcome outcome = Outcome::NothingLeft;
  std::string folder;
};

// Settles a stock book a cut-off step left with the marker, after any plan is settled (while one
// is left nothing is done), as above. Raises the error of a refused call; the marker then stays.
StockBookSettlement settleStockBook(FileSystem& fileSystem, const std::string& dataFolder);

}  // namespace korvane
