// The table of product codes and its text: the bytes it is written as, a table read back whole,
// every kind of damage refused with its reason, and the short barcode a new code is given.
#include "records/product_code_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/byte_fields.h"

namespace korvane {
namespace {

ProductCode code(std::string_view digits) {
  const std::optional<ProductCode> read = ProductCode::fromDigits(digits);
  EXPECT_TRUE(read) << digits;
  return *read;
}

// The n-th (0-based) of 32768 distinct EAN-13 codes: "690", n in nine digits, its check digit.
ProductCode nthCode(int n) {
  char data[16];
  std::snprintf(data, sizeof data, "690%09d", n);
  for (char check = '0'; check <= '9'; ++check) {
    const std::string digits = std::string(data) + check;
    if (checkDigitHolds(digits)) return code(digits);
  }
  ADD_FAILURE() << "no check digit for " << data;
  return code("6901234567892");
}

// A text of a table whose check line agrees with what comes before it, whatever that is.
std::string sealed(const std::string& body) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x",
                crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  return body + "check " + hex + "\n";
}

const std::string kFirst = std::string(kProductCodeTableFirstLine) + "\n";

ProductCodeTable shopTable() {
  ProductCodeTable table;
  EXPECT_TRUE(table.add(code("6901234567892"), 1));
  EXPECT_TRUE(table.add(code("12345670"), 2));
  EXPECT_TRUE(table.add(code("036000291452"), 32767));
  // One item sold under two codes.
  EXPECT_TRUE(table.add(code("4006381333931"), 2));
  return table;
}

// The bytes other programs read: written in the order of the short barcodes, with the CRC-32 of
// all before the check line.
TEST(ProductCodeTableText, IsTheDocumentedLayout) {
  EXPECT_EQ(encodeProductCodeTable(shopTable()),
            "korvane product codes 1\n"
            "6901234567892 1\n"
            "12345670 2\n"
            "4006381333931 2\n"
            "0036000291452 32767\n"
            "check dbf0e0c2\n");
  EXPECT_EQ(encodeProductCodeTable({}), "korvane product codes 1\ncheck e8207f97\n");
}

TEST(ProductCodeTableText, ReadsBackTheSameTable) {
  for (const ProductCodeTable& table : {ProductCodeTable{}, shopTable()}) {
    const std::string text = encodeProductCodeTable(table);
    const DecodedTable decoded = decodeProductCodeTable(text);
    ASSERT_TRUE(decoded.table) << tableFaultText(decoded.fault) << " on line " << decoded.line;
    EXPECT_EQ(*decoded.table, table);
    EXPECT_EQ(encodeProductCodeTable(*decoded.table), text);
  }
  const DecodedTable decoded = decodeProductCodeTable(encodeProductCodeTable(shopTable()));
  EXPECT_EQ(decoded.table->shortBarcodeOf(code("0036000291452")), 32767);
  EXPECT_EQ(decoded.table->shortBarcodeOf(code("4006381333931")), 2);
  EXPECT_EQ(decoded.table->shortBarcodeOf(code("96390122")), std::nullopt);
}

// Another program may list the codes in any order; the table is the same.
TEST(ProductCodeTableText, TakesTheLinesInAnyOrder) {
  const DecodedTable decoded = decodeProductCodeTable(
      sealed(kFirst + "0036000291452 32767\n4006381333931 2\n12345670 2\n6901234567892 1\n"));
  ASSERT_TRUE(decoded.table) << tableFaultText(decoded.fault);
  EXPECT_EQ(*decoded.table, shopTable());
}

// Codes close in their digits are two codes: an EAN-8 and the EAN-13 that begins with it, and an
// EAN-8 beside an EAN-13 whose digits, read as a number a place at a time, would carry into it.
TEST(ProductCodeTableText, CodesCloseInTheirDigitsAreNeverTakenForOne) {
  const DecodedTable four = decodeProductCodeTable(
      sealed(kFirst + "96385074 1\n9638507400002 2\n96385036 3\n9638503588889 4\n"));
  ASSERT_TRUE(four.table) << tableFaultText(four.fault) << " on line " << four.line;
  EXPECT_EQ(four.table->size(), 4u);
  EXPECT_EQ(four.table->shortBarcodeOf(code("9638503588889")), 4);
}

TEST(ProductCodeTableText, EveryFlippedBitAndEveryCutIsRefused) {
  const std::string text = encodeProductCodeTable(shopTable());
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = text;
      damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
      EXPECT_FALSE(decodeProductCodeTable(damaged).table) << "byte " << at << " bit " << bit;
    }
    EXPECT_FALSE(decodeProductCodeTable(text.substr(0, at)).table) << "cut to " << at;
  }
  EXPECT_FALSE(decodeProductCodeTable(text + "\n").table) << "a line after the check";
}

struct FaultRow {
  const char* name;
  std::string text;
  TableFault fault;
  std::size_t line;
};

class ProductCodeTableFaultTest : public ::testing::TestWithParam<FaultRow> {};

TEST_P(ProductCodeTableFaultTest, RefusesWithItsReason) {
  const DecodedTable decoded = decodeProductCodeTable(GetParam().text);
  EXPECT_FALSE(decoded.table);
  EXPECT_EQ(decoded.fault, GetParam().fault) << tableFaultText(decoded.fault);
  EXPECT_EQ(decoded.line, GetParam().line);
  EXPECT_STRNE(tableFaultText(decoded.fault), "");
}

FaultRow lineRow(const char* name, const std::string& line, TableFault fault) {
  return {name, sealed(kFirst + "6901234567892 1\n" + line + "\n"), fault, 3};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProductCodeTableFaultTest,
    ::testing::Values(
        FaultRow{"Empty", "", TableFault::NotATable, 1},
        FaultRow{"AnotherFile", sealed("data1.dat 22 0badf00d\n"), TableFault::NotATable, 1},
        FaultRow{"FirstLineOnlyWithoutLineFeed", std::string(kProductCodeTableFirstLine),
                 TableFault::NotATable, 1},
        FaultRow{"FirstLineWithCarriageReturn", sealed("korvane product codes 1\r\n"),
                 TableFault::NotATable, 1},
        FaultRow{"LaterVersion", sealed("korvane product codes 2\n6901234567892 1\n"),
                 TableFault::OtherVersion, 1},
        FaultRow{"FirstLineAlone", kFirst, TableFault::NoChecksum, 0},
        FaultRow{"NoCheckLine", kFirst + "6901234567892 1\n", TableFault::NoChecksum, 0},
        FaultRow{"CheckLineCutShort", sealed(kFirst).substr(0, kFirst.size() + 14),
                 TableFault::NoChecksum, 0},
        FaultRow{"CheckInCapitals", kFirst + "check E8207F97\n", TableFault::NoChecksum, 0},
        FaultRow{"CheckOfSevenDigits", kFirst + "check e8207f9\n", TableFault::NoChecksum, 0},
        FaultRow{"CheckThatDisagrees", kFirst + "6901234567892 1\ncheck e8207f97\n",
                 TableFault::ChecksumDisagrees, 0},
        lineRow("EmptyLine", "", TableFault::LineOfAnotherShape),
        lineRow("NoShortBarcode", "12345670", TableFault::LineOfAnotherShape),
        lineRow("TwoBlanks", "12345670  2", TableFault::LineOfAnotherShape),
        lineRow("Tab", "12345670\t2", TableFault::LineOfAnotherShape),
        lineRow("CarriageReturn", "12345670 2\r", TableFault::LineOfAnotherShape),
        lineRow("BlankFirst", " 12345670 2", TableFault::LineOfAnotherShape),
        lineRow("ShortBarcodeFirst", "2 12345670", TableFault::LineOfAnotherShape),
        lineRow("UpcANotWidened", "036000291452 2", TableFault::LineOfAnotherShape),
        lineRow("CodeWithALetter", "1234567a 2", TableFault::LineOfAnotherShape),
        lineRow("SignedShortBarcode", "12345670 +2", TableFault::LineOfAnotherShape),
        lineRow("NegativeShortBarcode", "12345670 -2", TableFault::LineOfAnotherShape),
        lineRow("LeadingZero", "12345670 02", TableFault::LineOfAnotherShape),
        lineRow("WrongCheckDigit", "12345671 2", TableFault::WrongCheckDigit),
        lineRow("ShortBarcodeZero", "12345670 0", TableFault::ShortBarcodeOutside),
        lineRow("JustBeyondTheLast", "12345670 32768", TableFault::ShortBarcodeOutside),
        lineRow("SixDigits", "12345670 100000", TableFault::ShortBarcodeOutside),
        lineRow("TwentyDigits", "12345670 99999999999999999999", TableFault::ShortBarcodeOutside),
        lineRow("CodeTwice", "6901234567892 2", TableFault::CodeTwice),
        lineRow("CodeTwiceUnderOneShortBarcode", "6901234567892 1", TableFault::CodeTwice),
        // Of several faults, the first line at fault is told, whichever kind each is.
        FaultRow{"CodeTwiceBeforeALineOfAnotherShape",
                 sealed(kFirst + "12345670 1\n6901234567892 2\n12345670 3\nx\n"),
                 TableFault::CodeTwice, 4},
        FaultRow{"ALineOfAnotherShapeBeforeACodeTwice",
                 sealed(kFirst + "12345670 1\nx\n12345670 3\n"), TableFault::LineOfAnotherShape, 3},
        FaultRow{"TheEarlierOfTwoCodesTwice",
                 sealed(kFirst + "6901234567892 1\n12345670 2\n12345670 3\n6901234567892 4\n"),
                 TableFault::CodeTwice, 4},
        FaultRow{"ACodeThriceAtItsSecondLine",
                 sealed(kFirst + "12345670 1\n6901234567892 2\n12345670 3\n12345670 4\n"),
                 TableFault::CodeTwice, 4},
        FaultRow{"AnEan8BesideTheEan13ItBegins",
                 sealed(kFirst + "96385074 1\n9638507400002 2\n96385074 3\n"),
                 TableFault::CodeTwice, 4}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// The lenient reading refuses for the same first fault on the same line as the decode.
TEST_P(ProductCodeTableFaultTest, TheLenientReadingNamesTheSameFaultFirst) {
  const TableReading reading = readProductCodeTableLeniently(GetParam().text);
  ASSERT_FALSE(reading.faults.empty());
  EXPECT_EQ(reading.faults.front().fault, GetParam().fault);
  EXPECT_EQ(reading.faults.front().line, GetParam().line);
}

// ---- readProductCodeTableLeniently ----

struct LenientRow {
  const char* name;
  std::string text;
  std::vector<std::pair<TableFault, std::size_t>> faults;
  std::size_t codes;  // the lines that hold
};

class LenientReadingTest : public ::testing::TestWithParam<LenientRow> {};

TEST_P(LenientReadingTest, NamesEveryFaultWithItsLine) {
  const TableReading reading = readProductCodeTableLeniently(GetParam().text);
  std::vector<std::pair<TableFault, std::size_t>> faults;
  for (const TableLineFault& fault : reading.faults) faults.emplace_back(fault.fault, fault.line);
  EXPECT_EQ(faults, GetParam().faults);
  EXPECT_EQ(reading.table.size(), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LenientReadingTest,
    ::testing::Values(
        LenientRow{"WholeTable", encodeProductCodeTable(shopTable()), {}, 4},
        LenientRow{"EveryLineAtFault",
                   sealed(kFirst + "6901234567892 1\n6901234567892 2\n12345671 3\nx\n"
                                   "12345670 0\n12345670 4\n"),
                   {{TableFault::CodeTwice, 3},
                    {TableFault::WrongCheckDigit, 4},
                    {TableFault::LineOfAnotherShape, 5},
                    {TableFault::ShortBarcodeOutside, 6}},
                   2},
        LenientRow{"AHandEditWithoutItsCheck",
                   kFirst + "6901234567892 1\n6901234567892 2\ncheck e8207f97\n",
                   {{TableFault::ChecksumDisagrees, 0}, {TableFault::CodeTwice, 3}},
                   1},
        LenientRow{"NoCheckLine",
                   kFirst + "6901234567892 1\n12345671 2\n",
                   {{TableFault::NoChecksum, 0}, {TableFault::WrongCheckDigit, 3}},
                   1},
        // What is left of a cut line, or a check line of another shape, is no code's line.
        LenientRow{"CutInTheCheckLine",
                   sealed(kFirst + "6901234567892 1\n").substr(0, kFirst.size() + 16 + 9),
                   {{TableFault::NoChecksum, 0}},
                   1},
        LenientRow{
            "CutInALine", kFirst + "6901234567892 1\n123456", {{TableFault::NoChecksum, 0}}, 1},
        LenientRow{"CheckInCapitals",
                   kFirst + "6901234567892 1\ncheck E8207F97\n",
                   {{TableFault::NoChecksum, 0}},
                   1},
        LenientRow{"NoTableIsTheOneFault", "6901234567892 1\nx\n", {{TableFault::NotATable, 1}}, 0},
        LenientRow{"AnotherVersionIsTheOneFault",
                   sealed("korvane product codes 2\nx\n"),
                   {{TableFault::OtherVersion, 1}},
                   0}),
    [](const ::testing::TestParamInfo<LenientRow>& info) { return std::string(info.param.name); });

// A table of a code for each short barcode, each line as long as a line can be, is the longest
// the decode takes; one code more is refused.
TEST(ProductCodeTableText, HoldsAtMostACodeForEachShortBarcode) {
  std::string body = kFirst;
  for (int n = 0; n < static_cast<int>(kMaxProductCodes); ++n)
    body += nthCode(n).digits() + " 32767\n";
  const std::string longest = sealed(body);
  EXPECT_EQ(longest.size(), kMaxProductCodeTableLength);
  const DecodedTable decoded = decodeProductCodeTable(longest);
  ASSERT_TRUE(decoded.table) << tableFaultText(decoded.fault) << " on line " << decoded.line;
  EXPECT_EQ(decoded.table->size(), kMaxProductCodes);

  const DecodedTable over =
      decodeProductCodeTable(sealed(body + nthCode(kMaxProductCodes).digits() + " 1\n"));
  EXPECT_FALSE(over.table);
  EXPECT_EQ(over.fault, TableFault::TooManyCodes);
  EXPECT_EQ(over.line, kMaxProductCodes + 2);
  // The line one past the most that repeats a code is told as the code twice.
  const DecodedTable overTwice =
      decodeProductCodeTable(sealed(body + nthCode(7).digits() + " 1\n"));
  EXPECT_EQ(overTwice.fault, TableFault::CodeTwice);
  EXPECT_EQ(overTwice.line, kMaxProductCodes + 2);

  ProductCodeTable full = *decoded.table;
  EXPECT_FALSE(full.add(nthCode(kMaxProductCodes), 1));
  EXPECT_EQ(full, *decoded.table);
}

TEST(ProductCodeTable, AddRefusesWhatTheFileCouldNotHold) {
  ProductCodeTable table;
  EXPECT_FALSE(table.add(code("12345670"), 0));
  EXPECT_FALSE(table.add(code("12345670"), -1));
  EXPECT_FALSE(table.add(code("12345670"), -32768));
  EXPECT_TRUE(table.add(code("12345670"), kLastShortBarcode));
  EXPECT_FALSE(table.add(code("12345670"), 1)) << "a code stands on one line only";
  EXPECT_EQ(table.shortBarcodeOf(code("12345670")), kLastShortBarcode);
  EXPECT_EQ(table.size(), 1u);
}

// ---- smallestFreeShortBarcode ----

struct FreeRow {
  const char* name;
  std::vector<std::int16_t> stock;  // the stock records' barcodes
  std::vector<std::int16_t> table;  // the table's short barcodes
  std::optional<std::int16_t> expected;
};

// All of first..last.
std::vector<std::int16_t> run(int first, int last) {
  std::vector<std::int16_t> barcodes;
  for (int b = first; b <= last; ++b) barcodes.push_back(static_cast<std::int16_t>(b));
  return barcodes;
}

class SmallestFreeTest : public ::testing::TestWithParam<FreeRow> {};

TEST_P(SmallestFreeTest, IsCarriedByNoRecordAndNoLine) {
  ProductCodeTable table;
  int n = 0;
  for (const std::int16_t shortBarcode : GetParam().table)
    ASSERT_TRUE(table.add(nthCode(n++), shortBarcode));
  EXPECT_EQ(smallestFreeShortBarcode(GetParam().stock, table), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SmallestFreeTest,
    ::testing::Values(FreeRow{"NothingTaken", {}, {}, 1},
                      FreeRow{"OneTakenByAStockRecord", {1}, {}, 2},
                      FreeRow{"OneTakenByTheTable", {}, {1}, 2},
                      FreeRow{"ZeroAndNegativesTakeNothing", {0, -1, -32768}, {}, 1},
                      FreeRow{"AGapBetweenTheTwo", {1, 2, 4, 4}, {3, 6}, 5},
                      FreeRow{"ARecordBeyondTheGapDoesNotCount", {32767}, {}, 1},
                      FreeRow{"TheLastIsLeft", run(1, 20000), run(20001, 32766), 32767},
                      FreeRow{"NoneFreeInTheStock", run(1, 32767), {}, std::nullopt},
                      FreeRow{"NoneFreeBetweenTheTwo", run(1, 16000), run(16001, 32767),
                              std::nullopt}),
    [](const ::testing::TestParamInfo<FreeRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane
