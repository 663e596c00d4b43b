// readouts/: facts read from the files: the check, the takings, the CSV, the stock's worth, each
// a struct; the command line lays out their text (app/readout_texts.h).
//
// The check of a data folder: what each data file holds that the program cannot use as it
// stands, a journal that a cut-off press left, and a restore left half done. It opens the data
// files read-only, reads every record once, and writes nothing anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "disk/data_file.h"
#include "disk/file.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "records/product_code_table.h"
#include "records/record_walk.h"

namespace korvane {

struct DataFileCheck {
  DataFile file = DataFile::Stock;
  std::string salesBook;  // the closed sales book it is the dat2.dat of; empty for the data files
  std::string stockBook;  // the closed stock book it is the data1.dat of; empty for the data files
  bool there = false;     // something lies at the data file's path
  // Why it could not be read (a folder, a FIFO, a link to nothing, an I/O error); or nothing.
  std::optional<StoreError> unreadable;
  RecordShape shape;

  struct GoodsNoMismatch {
    int recordNumber;
    std::int16_t goodsNo;
  };
  // Stock records whose goodsNo is not their record number; records of 22 zero bytes apart,
  // which are the gaps that writing past the end leaves.
  std::vector<GoodsNoMismatch> goodsNoMismatches;

  struct UndecodableName {
    int recordNumber;
    std::string shown;  // visibleName of the field
  };
  std::vector<UndecodableName> undecodableNames;  // names holding a byte that is not GBK
};

// The table of product codes (DataFolder::productCodes), read once as the store reads it: never
// through a link, never more than the longest table, and where the store would refuse it, every
// fault it holds (readProductCodeTableLeniently), so that it can be mended in one go.
struct ProductCodesCheck {
  bool there = false;  // something lies at the table's path; no table is no fault
  enum class Damage {
    None,
    NotAPlainFile,  // a link, a folder or anything else: never read
    TooLong,        // longer than any table (kMaxProductCodeTableLength): never read
    Faults,         // read, and refused for `faults`
    Unreadable,     // the system would not read it: `unreadable`
  };
  Damage damage = Damage::None;
  std::optional<StoreError> unreadable;
  std::uint64_t length = 0;            // in bytes, of a plain file
  std::vector<TableLineFault> faults;  // of Damage::Faults, in the order the store looks
  std::size_t codes = 0;               // the lines of codes that hold

  // A short barcode of the table that no stock record carries, and its codes: what a restore
  // of an older backup leaves (the table stays as it was). A sale of such a code finds no goods
  // and a stock-in of it books its goods under the same short barcode again, so it is a warning,
  // no fault. Left empty when the stock file cannot be read or the table is damaged.
  struct NotCarried {
    std::int16_t shortBarcode;
    std::vector<std::string> codes;  // their digits, in order
  };
  std::vector<NotCarried> notCarried;

  bool damaged() const { return damage != Damage::None; }
};

struct DataFolderCheck {
  std::string folder;
  bool folderThere = false;
  DataFileCheck stock;
  DataFileCheck sales;
  bool journalLeft = false;      // something lies at "korvane.journal"
  bool replacementLeft = false;  // something lies at "korvane.replace-plan": a restore cut off
  ProductCodesCheck productCodes;
  std::vector<DataFileCheck> salesBooks;  // each closed sales book's dat2.dat, oldest first
  // Books whose closing was cut off and is not yet settled (sales_book.h): their sales are in
  // no book a reader takes until the next start settles them.
  std::vector<UnfinishedSalesBook> unfinishedSalesBooks;
  // The same of the stock books (stock_book.h): each closed one's data1.dat, and those left half
  // done.
  std::vector<DataFileCheck> stockBooks;
  std::vector<UnfinishedStockBook> unfinishedStockBooks;
  // Journals and plans a start set aside (set_aside.h): a press that was not undone, or a
  // restore or new sales book neither finished nor undone, so the data files may be half done.
  std::vector<std::string> setAsideJournals;
  std::vector<std::string> setAsidePlans;
  // Korvane's own folders at which a link or anything but a folder lies (ownFoldersThatAreNot):
  // the backups and books in them are not read, so none of them is listed above.
  std::vector<std::string> notOwnFolders;

  // Whether anything at all was found: no data folder, an unreadable file, a partial trailing
  // record, records past 32767, a mismatched goodsNo, a name that is not GBK, a damaged table
  // of product codes (a short barcode no stock record carries is no fault), a journal, a
  // restore left half done, a sales or stock book left half done, a journal or plan set aside,
  // an own folder that is not Korvane's own; any of the file's findings in a closed sales or
  // stock book. A data file that is not there is
  // no fault: the store reads it as a file of no records.
  bool anythingFound() const;
};

DataFolderCheck checkDataFolder(FileSystem& fileSystem, const std::string& dataFolder);

}  // namespace korvane
