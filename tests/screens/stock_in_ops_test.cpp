// Booking goods in (Form1's "录入") over a real stock file: where a new record lands, which
// purchase numbers are refused, and that a failing press leaves every byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/store_error.h"
#include "disk/data_folder.h"
#include "press/product_codes_file.h"
#include "records/product_code.h"
#include "records/product_code_table.h"
#include "screens/box_names.h"
#include "screens/stock_in.h"
#include "support/data_folder.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::record;
using testing::toHex;

// Each test starts with a data folder, store and screen state of its own, so a record booked in
// one test cannot turn up in another. Presses within one test share all three, which is how a
// later press meets the records of an earlier one.
class StockInTest : public ::testing::Test {
 protected:
  // bookEntry is given no channel to open, so the stock channel has to be open before the first
  // press.
  StockInTest() { store.openChannel(kStockInStockChannel, DataFile::Stock); }

  // One press of the button. The default format serves every test but the one that passes a
  // decimal comma.
  PressOutcome book(const StockInEntry& typed, const NumberFormat& format = {}) {
    return bookEntry(store, typed, state, format);
  }

  // The order of these members matters: the store is built from the folder's path, so the folder
  // must come first, and on destruction the store goes before the folder.
  testing::DataFolder folder;
  Store store{folder.path()};
  StockInState state;
};

// A press with this purchase number and an otherwise valid entry.
StockInEntry entry(const Text& purchaseNumber) {
  // Every number differs from the others, so two fields swapped on their way to the disk would
  // show in the bytes.
  return {.purchaseNumber = purchaseNumber,
          .name = U"abc",
          .netWeight = U"12",
          .unitPrice = U"30",
          .quantity = U"7",
          .makerCode = U"9",
          .barcode = U"1234"};
}

// A successful booking is silent: no report line, no message and no refusal.
void expectBooked(const PressOutcome& outcome) {
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_EQ(outcome.message, "");
  EXPECT_FALSE(outcome.refused);
}

// A taken number is an ordinary outcome with a message and the refused flag, not a raised
// StoreError as for bad numbers.
void expectTaken(const PressOutcome& outcome) {
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_EQ(outcome.message, kPurchaseNumberTakenMessage);
  EXPECT_TRUE(outcome.refused);
}

TEST_F(StockInTest, NewPurchaseNumberIsWrittenAtThatRecordNumber) {
  expectBooked(book(entry(U"5")));

  const Bytes bytes = readBytes(folder.stockPath());
  // A record is 22 bytes, so booking number 5 into an empty file makes it 5 * 22 = 110 bytes long,
  // with the new record starting at byte 4 * 22 = 88.
  ASSERT_EQ(bytes.size(), 110u);
  EXPECT_EQ(toHex(Bytes(bytes.begin(), bytes.begin() + 88)), toHex(Bytes(88, 0)))
      << "records 1 to 4 were never written";
  // Numbers are two bytes, low byte first: barcode 1234 is 0x04D2 and so ends the record as D2 04.
  // The name takes ten bytes, abc followed by seven blanks (20).
  EXPECT_EQ(toHex(Bytes(bytes.begin() + 88, bytes.end())),
            "05 00 61 62 63 20 20 20 20 20 20 20 0C 00 1E 00 07 00 09 00 D2 04");
}

// Every record is checked, the last one too, and on a match no other box is read: an empty net
// weight and an overflowing unit price raise nothing there.
TEST_F(StockInTest, PurchaseNumberInTheFileWritesNothingAndReadsNoOtherBox) {
  folder.writeStock({record(1, U"a", 1, 1, 1, 1, 1), record(2, U"b", 2, 2, 2, 2, 2),
                     record(3, U"c", 3, 3, 3, 3, 3)});
  const Bytes before = readBytes(folder.stockPath());

  for (const Text purchaseNumber : {U"1", U"2", U"3"}) {
    SCOPED_TRACE(toUtf8(purchaseNumber));
    // With a new purchase number these boxes would raise a type mismatch for the net weight, so a
    // refusal here proves that the search comes before the other boxes are converted.
    expectTaken(book({purchaseNumber, U"new", U"", U"40000", U"", U"", U""}));
    EXPECT_EQ(readBytes(folder.stockPath()), before);
  }
}

// Records never written read as goodsNo 0: a free number is booked into such a gap, and 0 itself,
// which would match the gaps, is the record-number error before any record is read.
TEST_F(StockInTest, GapsBeforeAWrittenRecordHoldPurchaseNumberZero) {
  // This leaves records 1 to 4 as zeros, the gap the next press books into.
  book(entry(U"5"));

  // Empty boxes after the net weight count as 0; the net weight itself must be filled in.
  expectBooked(book({U"3", U"gap", U"4", U"", U"", U"", U""}));
  // Record 3 lies inside the file, so it is written in place and the length stays at five records.
  EXPECT_EQ(readBytes(folder.stockPath()).size(), 110u);
  EXPECT_EQ(folder.stockRecord(3), record(3, U"gap", 4, 0, 0, 0, 0));
  for (const int untouched : {1, 2, 4}) EXPECT_EQ(folder.stockRecord(untouched), GoodsRecord{});

  const Bytes before = readBytes(folder.stockPath());
  for (const Text purchaseNumber : {U"0", U"-3"}) {
    // The other boxes are valid, so the purchase number alone can be the cause of the error.
    const StoreError error = testing::raisedError([&] { book(entry(purchaseNumber)); });
    EXPECT_EQ(error.kind(), ErrorKind::BadRecordNumber) << error.what();
    EXPECT_EQ(error.context(), purchaseNumberContext(numberEntry(purchaseNumber)));
  }
  EXPECT_EQ(readBytes(folder.stockPath()), before);
}

// One set of typed boxes and the record they must become. The expected record number is kept apart
// because it also gives the expected file length.
struct ReadingRow {
  const char* name;
  StockInEntry typed;
  NumberFormat format;
  int recordNumber;
  GoodsRecord expected;
  // Makes a failing test print the row's name instead of the raw bytes of the struct.
  friend std::ostream& operator<<(std::ostream& out, const ReadingRow& row) {
    return out << row.name;
  }
};

class StockInReadingTest : public StockInTest, public ::testing::WithParamInterface<ReadingRow> {};

TEST_P(StockInReadingTest, BoxesBecomeTheRecord) {
  const ReadingRow& row = GetParam();
  expectBooked(book(row.typed, row.format));
  // The file starts empty, so its length tells where the record landed: number 7 gives 7 * 22 =
  // 154 bytes. A record written further on would make it longer.
  EXPECT_EQ(readBytes(folder.stockPath()).size(), row.recordNumber * kRecordSize);
  EXPECT_EQ(folder.stockRecord(row.recordNumber), row.expected);
}

// The comma is the decimal sign and the point groups thousands, so 1.500 reads as 1500 and not as
// 1.5 rounded to 2.
const NumberFormat kCommaDecimal{U',', U'.'};

// Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 13.5 becomes 14. The purchase
// number and the boxes after the net weight are read leniently: blanks are skipped, reading stops
// at the first character that does not fit, and &H10 is hexadecimal 16. Row names become test
// names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Rows, StockInReadingTest,
    ::testing::Values(ReadingRow{"HalfwayPurchaseNumberDown",
                                 {U"2.5", U"x", U"1", U"", U"", U"", U""},
                                 {},
                                 2,
                                 record(2, U"x", 1, 0, 0, 0, 0)},
                      ReadingRow{"HalfwayPurchaseNumberUp",
                                 {U"3.5", U"x", U"1", U"", U"", U"", U""},
                                 {},
                                 4,
                                 record(4, U"x", 1, 0, 0, 0, 0)},
                      ReadingRow{"LeadingDigitsAndBlanksInNumberBoxes",
                                 {U" 7abc", U"x", U"1", U"2.5", U"1 0", U"-3", U"&H10"},
                                 {},
                                 7,
                                 record(7, U"x", 1, 2, 10, -3, 16)},
                      ReadingRow{"TwelveLettersCutToTen",
                                 {U"1", U"abcdefghijkl", U"1", U"", U"", U"", U""},
                                 {},
                                 1,
                                 record(1, U"abcdefghij", 1, 0, 0, 0, 0)},
                      ReadingRow{"NetWeightInTheSystemsFormat",
                                 {U"1", U"x", U" 1.500 ", U"", U"", U"", U""},
                                 kCommaDecimal,
                                 1,
                                 record(1, U"x", 1500, 0, 0, 0, 0)},
                      ReadingRow{"NetWeightHalfwayToEven",
                                 {U"1", U"x", U"13.5", U"", U"", U"", U""},
                                 {},
                                 1,
                                 record(1, U"x", 14, 0, 0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed boxes that must raise an error, with its kind and the context that says which box or
// record number caused it.
struct FailureRow {
  const char* name;
  StockInEntry typed;
  ErrorKind kind;
  std::string context;  // empty: not checked
  friend std::ostream& operator<<(std::ostream& out, const FailureRow& row) {
    return out << row.name;
  }
};

// A fixture of its own, since a parameterised fixture takes rows of one type.
class StockInFailureTest : public StockInTest, public ::testing::WithParamInterface<FailureRow> {};

// The file holds purchase numbers 1 and 2, so every row's purchase number is new (or never read).
TEST_P(StockInFailureTest, RaisesAndChangesNoByte) {
  const FailureRow& row = GetParam();
  folder.writeStock({record(1, U"a", 1, 1, 1, 1, 1), record(2, U"b", 2, 2, 2, 2, 2)});
  const Bytes before = readBytes(folder.stockPath());

  // The outcome of the press is dropped, because the row passes only if the call raises.
  const StoreError error = testing::raisedError([&] { book(row.typed); });
  EXPECT_EQ(error.kind(), row.kind) << error.what();
  if (!row.context.empty()) {
    EXPECT_EQ(error.context(), row.context) << error.what();
  }
  // A record 3 written before the error would lengthen the file from 44 to 66 bytes, so this also
  // catches a write made too early.
  EXPECT_EQ(readBytes(folder.stockPath()), before);
}

// The rows fix the order of conversion: with both net weight and unit price bad, the net weight is
// reported, and an overflowing purchase number comes before the empty net weight. The net weight
// is read strictly, so 12abc is a mismatch although 7abc passes as a purchase number. The barcode
// is the last box, and -32769 is one below the 16-bit minimum, so the other boxes have already
// been converted when it fails.
INSTANTIATE_TEST_SUITE_P(
    Rows, StockInFailureTest,
    ::testing::Values(FailureRow{"EmptyNetWeight",
                                 {U"3", U"x", U"", U"", U"", U"", U""},
                                 ErrorKind::TypeMismatch,
                                 typeMismatchContext(kNetWeightBox)},
                      FailureRow{"NetWeightNotANumber",
                                 {U"3", U"x", U"12abc", U"", U"", U"", U""},
                                 ErrorKind::TypeMismatch,
                                 typeMismatchContext(kNetWeightBox)},
                      FailureRow{"NetWeightBeforeUnitPrice",
                                 {U"3", U"x", U"abc", U"40000", U"", U"", U""},
                                 ErrorKind::TypeMismatch,
                                 typeMismatchContext(kNetWeightBox)},
                      FailureRow{"UnitPriceOverflow",
                                 {U"3", U"x", U"1", U"40000", U"", U"", U""},
                                 ErrorKind::Overflow,
                                 overflowContext(kUnitPriceBox)},
                      FailureRow{"BarcodeOverflow",
                                 {U"3", U"x", U"1", U"", U"", U"", U"-32769"},
                                 ErrorKind::Overflow,
                                 overflowContext(kBarcodeBox)},
                      FailureRow{"PurchaseNumberOverflowBeforeAnyOtherBox",
                                 {U"40000", U"x", U"", U"", U"", U"", U""},
                                 ErrorKind::Overflow,
                                 overflowContext(kPurchaseNumberBox)},
                      FailureRow{"NewPurchaseNumberZero", entry(U"0"), ErrorKind::BadRecordNumber,
                                 purchaseNumberContext(0)},
                      FailureRow{"NewPurchaseNumberNegative", entry(U"-1"),
                                 ErrorKind::BadRecordNumber, purchaseNumberContext(-1)}),
    [](const auto& info) { return std::string(info.param.name); });

// The product codes of these tests, and a code made from any 12 digits by its check digit.
const char* const kEan13 = "6901234567892";
const char* const kEan8 = "96385074";

ProductCode codeOf(const std::string& digits) {
  return *ProductCode::fromDigits(digits);
}

ProductCode ean13From(long long twelveDigits) {
  std::string digits = std::to_string(twelveDigits);
  for (char check = '0'; check <= '9'; ++check)
    if (checkDigitHolds(digits + check)) return codeOf(digits + check);
  throw std::logic_error("no check digit");
}

class StockInByCodeTest : public StockInTest {
 protected:
  std::string tablePath() const { return folder.file(kProductCodesFileName); }
  void writeTable(const ProductCodeTable& table) const {
    const std::string text = encodeProductCodeTable(table);
    testing::writeBytes(tablePath(), Bytes(text.begin(), text.end()));
  }
  ProductCodeTable tableOnDisk() const {
    const Bytes bytes = readBytes(tablePath());
    const DecodedTable decoded = decodeProductCodeTable(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(decoded.table) << tableFaultText(decoded.fault);
    return decoded.table.value_or(ProductCodeTable{});
  }
  PressOutcome bookCode(const Text& purchaseNumber, const Text& barcode) {
    StockInEntry typed = entry(purchaseNumber);
    typed.barcode = barcode;
    return book(typed);
  }
};

// The short barcode a new code is given is the smallest that neither a stock record (whatever its
// purchase number, a negative barcode aside) nor a line of the table carries.
TEST_F(StockInByCodeTest, ANewCodeIsGivenTheSmallestShortBarcodeNoRecordOrLineCarries) {
  folder.writeStock({record(1, U"a", 1, 1, 1, 1, 1), record(2, U"b", 2, 2, 2, 2, 2),
                     record(3, U"c", 3, 3, 3, 3, -5), record(0, U"d", 4, 4, 4, 4, 4)});
  ProductCodeTable table;
  table.add(codeOf(kEan8), 3);
  writeTable(table);

  const PressOutcome outcome = bookCode(U"6", fromUtf8(kEan13));
  EXPECT_EQ(outcome.message, "条码 6901234567892 记作短条码 5");
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(folder.stockRecord(6), record(6, U"abc", 12, 30, 7, 9, 5));
  table.add(codeOf(kEan13), 5);
  EXPECT_EQ(tableOnDisk(), table);

  // Booked again under a new purchase number: the short barcode it has, the table as it was.
  const Bytes tableBytes = readBytes(tablePath());
  expectBooked(bookCode(U"7", U"6 901234 567892"));
  EXPECT_EQ(folder.stockRecord(7), record(7, U"abc", 12, 30, 7, 9, 5));
  EXPECT_EQ(readBytes(tablePath()), tableBytes);
}

// Digits that fit a short barcode are one, code-shaped or not; no table is written.
TEST_F(StockInByCodeTest, DigitsThatFitAShortBarcodeStayShort) {
  for (const auto& [typed, purchaseNumber, barcode] :
       {std::tuple{U"00001007", 1, 1007}, std::tuple{U"000000032767", 2, 32767},
        std::tuple{U"01001", 3, 1001}}) {
    expectBooked(bookCode(fromUtf8(std::to_string(purchaseNumber)), typed));
    EXPECT_EQ(folder.stockRecord(purchaseNumber).barcode, barcode);
  }
  EXPECT_FALSE(testing::fileExists(tablePath()));
}

// Nothing is written when the code cannot be booked: a misread, no short barcode left, a table
// that holds every code it may, a damaged table (raised, and left as it lies).
TEST_F(StockInByCodeTest, ACodeThatCannotBeBookedWritesNothing) {
  std::vector<GoodsRecord> everyBarcode;
  for (int n = 1; n <= kMaxRecordNumber; ++n)
    everyBarcode.push_back(record(0, U"x", 1, 1, 1, 1, std::int16_t(n)));
  ProductCodeTable full;
  for (int n = 0; n < int(kMaxProductCodes); ++n) full.add(ean13From(690000000000LL + n), 1);
  const std::string fullText = encodeProductCodeTable(full);

  const struct {
    const char* name;
    std::vector<GoodsRecord> stock;
    std::optional<std::string> table;
    const char* barcode;
    std::string told;  // empty: raises
  } kRows[] = {
      {"Misread", {}, std::nullopt, "6901234567893", kMisreadScanMessage},
      {"EveryShortBarcodeCarried", everyBarcode, std::nullopt, kEan13, kNoShortBarcodeFreeMessage},
      {"TableFull", {}, fullText, kEan8, kNoShortBarcodeFreeMessage},
      {"TableDamaged", {}, std::string("korvane product codes 1\n6901234567892 1\n"), kEan8, ""},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    folder.writeRecords(folder.stockPath(), row.stock);
    std::filesystem::remove(tablePath());
    if (row.table) testing::writeBytes(tablePath(), Bytes(row.table->begin(), row.table->end()));
    const Bytes stockBefore = readBytes(folder.stockPath());
    const Bytes tableBefore = readBytes(tablePath());

    if (row.told.empty()) {
      const StoreError error = testing::raisedError([&] { bookCode(U"1", fromUtf8(row.barcode)); });
      EXPECT_EQ(error.kind(), ErrorKind::Io);
      EXPECT_TRUE(error.context().find(kDamagedProductCodesRefusal) != std::string::npos)
          << error.what();
    } else {
      const PressOutcome outcome = bookCode(U"1", fromUtf8(row.barcode));
      EXPECT_TRUE(outcome.refused);
      EXPECT_EQ(outcome.message, row.told);
      EXPECT_EQ(outcome.box, kBarcodeBox);
    }
    EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
    EXPECT_EQ(readBytes(tablePath()), tableBefore);
    EXPECT_EQ(testing::fileExists(tablePath()), row.table.has_value());
  }
}

}  // namespace
}  // namespace korvane
