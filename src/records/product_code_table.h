// The table of product codes: which short barcode (the number the records carry) each maker's
// code stands for, and its text as it lies in the data folder (DataFolder::productCodes). The
// records stay as they are; a code is looked up here and the records are found by its short
// barcode. Pure functions and a value: reading and writing the file is the press's.
//
//   korvane product codes 1
//   6901234567892 1
//   0036000291452 2
//   12345670 3
//   check 5e6f7a8b
//
// Plain ASCII (and so UTF-8) text, every line ended by a line feed. The first line names the
// format and its version. Then one line a code: the code (13 or 8 digits, its check digit
// holding; a UPC-A as its EAN-13), one blank, and its short barcode in decimal, 1 to 32767, without
// sign or leading zeros; Korvane writes them in the order of their short barcodes. Last, "check"
// and the CRC-32 (base/byte_fields.h) of every byte before its line, as eight lower-case
// hexadecimal digits, so a table damaged anywhere is seen as damaged. A code stands on one line
// only; a short barcode may stand on several (one item sold under more than one code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/goods_record.h"
#include "records/product_code.h"

namespace korvane {

// The table's first line, without its line feed.
inline constexpr char kProductCodeTableFirstLine[] = "korvane product codes 1";

// The short barcodes a code can be given: a record's barcode is a signed 16-bit number, and 0 and
// below are left to the shop's own labels.
inline constexpr std::int16_t kFirstShortBarcode = 1;
inline constexpr std::int16_t kLastShortBarcode = 32767;

// The most codes a table holds: as many as there are short barcodes, so every code can have its
// own. A file of more is refused, so a reader needs no more than kMaxProductCodeTableLength bytes
// of it.
inline constexpr std::size_t kMaxProductCodes = kMaxRecordNumber;

// The longest table decodeProductCodeTable takes: its first line, kMaxProductCodes lines of a
// 13-digit code and a five-digit short barcode, and its check line.
inline constexpr std::size_t kMaxProductCodeTableLength =
    sizeof kProductCodeTableFirstLine + kMaxProductCodes * (13 + 1 + 5 + 1) + 15;

// Told to the clerk at a stock-in of a new code when every short barcode from 1 to 32767 is
// carried by a stock record or a line of the table.
inline constexpr const char* kNoShortBarcodeFreeMessage =
    "条码 1 到 32767 都已用完，无法再为新的商品条码编号";

struct DecodedTable;

class ProductCodeTable {
 public:
  // The short barcode the code stands for; nullopt when the table does not hold it.
  std::optional<std::int16_t> shortBarcodeOf(const ProductCode& code) const;

  // Adds the code under shortBarcode. False, and the table unchanged, when the table holds the
  // code already, when shortBarcode lies outside kFirstShortBarcode..kLastShortBarcode or when
  // the table holds kMaxProductCodes codes.
  bool add(const ProductCode& code, std::int16_t shortBarcode);

  // Each code and its short barcode, in the order of the codes' digits.
  const std::map<ProductCode, std::int16_t>& codes() const { return codes_; }
  std::size_t size() const { return codes_.size(); }

  friend bool operator==(const ProductCodeTable&, const ProductCodeTable&) = default;

 private:
  // Fills the table from its codes in their order, each in constant time.
  friend DecodedTable decodeProductCodeTable(std::string_view text);

  std::map<ProductCode, std::int16_t> codes_;
};

// Why a text is not a table, in the order decodeProductCodeTable looks.
enum class TableFault {
  NotATable,            // the first line is not one of a table of product codes
  OtherVersion,         // "korvane product codes <n>" for a version this Korvane does not know
  NoChecksum,           // no last line "check <eight hexadecimal digits>": the file is cut short
  ChecksumDisagrees,    // the bytes are not those the check was made of: damage
  LineOfAnotherShape,   // a line that is not "<8 or 13 digits> <decimal number>"
  WrongCheckDigit,      // a code whose check digit does not hold
  ShortBarcodeOutside,  // a short barcode outside 1..32767
  CodeTwice,            // a code that an earlier line holds already
  TooManyCodes,         // more than kMaxProductCodes lines of codes
};

// What a decode gives: the table, or the fault and the line it was seen on (the first line is 1;
// 0 for the checksum's faults, which are about the whole file).
struct DecodedTable {
  std::optional<ProductCodeTable> table;
  TableFault fault = TableFault::NotATable;  // when table is nullopt
  std::size_t line = 0;
};

// A fault and the line it is on, as DecodedTable gives the first.
struct TableLineFault {
  TableFault fault = TableFault::NotATable;
  std::size_t line = 0;
};

// What a text holds when every fault is looked for, where decodeProductCodeTable stops at the
// first: for the check, so that a person mending a table by hand sees all of it at once.
struct TableReading {
  ProductCodeTable table;              // the lines of codes that hold
  std::vector<TableLineFault> faults;  // in the order decode looks; empty when it takes the text
};

// The table's text as the file header lays it out.
std::string encodeProductCodeTable(const ProductCodeTable& table);

// The table the text holds; refused, with the first fault and its line, for anything but exactly
// the layout above: the first line, then the checksum, then every line of a code in turn.
DecodedTable decodeProductCodeTable(std::string_view text);

// Every fault of the text, the first being the one decodeProductCodeTable refuses it for. A first
// line that is not the table's (or names another version) is the one fault: what follows it is
// no table's. Otherwise the checksum's fault, if any, and then every line of a code that does not
// hold, each judged against the lines before it that do; when no check line ends the text, its
// lines are those whole ones (ended by a line feed) before the last that begins "check", or before
// its end.
TableReading readProductCodeTableLeniently(std::string_view text);

// The fault in the clerk's words, Chinese ("第 3 行：同一个商品条码出现了两次" is the line and
// this).
const char* tableFaultText(TableFault fault);

// The smallest short barcode from kFirstShortBarcode to kLastShortBarcode that neither a stock
// record (stockBarcodes, each record's barcode, any number) nor a line of the table carries;
// nullopt when none is free (kNoShortBarcodeFreeMessage).
std::optional<std::int16_t> smallestFreeShortBarcode(std::span<const std::int16_t> stockBarcodes,
                                                     const ProductCodeTable& table);

}  // namespace korvane
