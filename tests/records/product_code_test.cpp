// What a barcode box holds, row by row: the short barcodes it held before, the makers' codes it
// takes now, the misread scans it tells apart, and what it still refuses as before.
#include "records/product_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/store_error.h"
#include "records/conversions.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::raisedError;
using Kind = BarcodeEntry::Kind;

const std::string kBox = "条码";

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

// ---- barcodeEntry ----

struct EntryRow {
  const char* name;
  std::u32string_view text;
  Kind kind;
  std::int16_t shortBarcode = 0;  // ShortBarcode
  const char* digits = "";        // ProductCode: the code as it is kept
  friend std::ostream& operator<<(std::ostream& out, const EntryRow& row) {
    return out << row.name << " \"" << toUtf8(row.text) << '"';
  }
};

class BarcodeEntryTest : public ::testing::TestWithParam<EntryRow> {};

TEST_P(BarcodeEntryTest, ReadsTheBox) {
  const EntryRow& row = GetParam();
  const BarcodeEntry entry = barcodeEntry(row.text, kBox);
  ASSERT_EQ(entry.kind, row.kind);
  if (row.kind == Kind::ShortBarcode) {
    EXPECT_EQ(entry.shortBarcode, row.shortBarcode);
    EXPECT_EQ(entry.shortBarcode, numberEntry(row.text, kBox)) << "exactly as the number entry";
  }
  if (row.kind == Kind::ProductCode) {
    ASSERT_TRUE(entry.productCode);
    EXPECT_EQ(entry.productCode->digits(), row.digits);
  }
  EXPECT_EQ(entry.productCode.has_value(), row.kind == Kind::ProductCode);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BarcodeEntryTest,
    ::testing::Values(
        // Short barcodes, as the number entry has always read them.
        EntryRow{"EmptyBoxIsZero", U"", Kind::ShortBarcode, 0},
        EntryRow{"BlanksOnlyAreZero", U"   ", Kind::ShortBarcode, 0},
        EntryRow{"ShortBarcode", U"1001", Kind::ShortBarcode, 1001},
        EntryRow{"LeadingZerosStayTheNumber", U"01001", Kind::ShortBarcode, 1001},
        EntryRow{"Largest", U"32767", Kind::ShortBarcode, 32767},
        EntryRow{"Smallest", U"-32768", Kind::ShortBarcode, -32768},
        EntryRow{"LettersEndTheDigits", U"12abc", Kind::ShortBarcode, 12},
        EntryRow{"HexNumber", U"&H10", Kind::ShortBarcode, 16},
        EntryRow{"FullWidthShortBarcode", U"１００１", Kind::ShortBarcode, 1001},
        // A code's length and check digit do not make a code of a number a short barcode can be.
        EntryRow{"ValidEan8ThatFitsIsAShortBarcode", U"00001007", Kind::ShortBarcode, 1007},
        EntryRow{"ValidUpcAThatFitsIsAShortBarcode", U"000000032766", Kind::ShortBarcode, 32766},
        EntryRow{"TwelveDigitsOfTheLargestAreAShortBarcode", U"000000032767", Kind::ShortBarcode,
                 32767},
        EntryRow{"ThirteenZerosAndAShortBarcode", U"0000000001007", Kind::ShortBarcode, 1007},
        // Product codes.
        EntryRow{"Ean13", U"6901234567892", Kind::ProductCode, 0, "6901234567892"},
        EntryRow{"Ean13OfAnotherCountry", U"4006381333931", Kind::ProductCode, 0, "4006381333931"},
        EntryRow{"Ean8", U"12345670", Kind::ProductCode, 0, "12345670"},
        EntryRow{"Ean8StaysEight", U"96390122", Kind::ProductCode, 0, "96390122"},
        EntryRow{"UpcAIsTheEan13WithALeadingZero", U"036000291452", Kind::ProductCode, 0,
                 "0036000291452"},
        EntryRow{"UpcASentAsEan13", U"0036000291452", Kind::ProductCode, 0, "0036000291452"},
        EntryRow{"LeadingZerosOfACodeKept", U"0000012345670", Kind::ProductCode, 0,
                 "0000012345670"},
        EntryRow{"FullWidthDigits", U"６９０１２３４５６７８９２", Kind::ProductCode, 0,
                 "6901234567892"},
        EntryRow{"FullAndHalfWidthMixed", U"690１２３４５６７８９２", Kind::ProductCode, 0,
                 "6901234567892"},
        EntryRow{"BlanksAround", U"  6901234567892  ", Kind::ProductCode, 0, "6901234567892"},
        EntryRow{"GroupedAsPrintedUnderTheBars", U"6 901234 567892", Kind::ProductCode, 0,
                 "6901234567892"},
        EntryRow{"ScannerSuffixTabAndReturn", U"6901234567892\t\r\n", Kind::ProductCode, 0,
                 "6901234567892"},
        EntryRow{"IdeographicSpace", U"\u30006901234567892\u3000", Kind::ProductCode, 0,
                 "6901234567892"},
        // Misread scans: each code with its last digit wrong, and a digit dropped from an EAN-13.
        EntryRow{"Ean13WrongCheckDigit", U"6901234567890", Kind::MisreadScan},
        EntryRow{"Ean8WrongCheckDigit", U"12345674", Kind::MisreadScan},
        EntryRow{"UpcAWrongCheckDigit", U"036000291453", Kind::MisreadScan},
        EntryRow{"Ean13DigitDroppedReadsAsUpcA", U"690123456789", Kind::MisreadScan},
        EntryRow{"FullWidthWrongCheckDigit", U"６９０１２３４５６７８９０", Kind::MisreadScan},
        EntryRow{"TwelveDigitsJustBeyondShortBarcodes", U"000000032768", Kind::MisreadScan},
        EntryRow{"WrongCheckDigitWithBlanks", U" 6901234 567890 ", Kind::MisreadScan}),
    rowName<EntryRow>);

// What is neither a short barcode nor a code of 8, 12 or 13 digits: refused as before, with the
// number entry's own Overflow naming the box.
struct OverflowRow {
  const char* name;
  std::u32string_view text;
  friend std::ostream& operator<<(std::ostream& out, const OverflowRow& row) {
    return out << row.name << " \"" << toUtf8(row.text) << '"';
  }
};

class BarcodeOverflowTest : public ::testing::TestWithParam<OverflowRow> {};

TEST_P(BarcodeOverflowTest, RaisesTheNumberEntrysOverflow) {
  const StoreError expected = raisedError([] { numberEntry(GetParam().text, kBox); });
  const StoreError error = raisedError([] { barcodeEntry(GetParam().text, kBox); });
  EXPECT_EQ(error.kind(), ErrorKind::Overflow) << error.what();
  EXPECT_EQ(error.kind(), expected.kind());
  EXPECT_EQ(error.context(), overflowContext(kBox));
  EXPECT_EQ(error.box(), kBox);
  EXPECT_TRUE(error.contextGivesRange());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BarcodeOverflowTest,
    ::testing::Values(OverflowRow{"JustBeyondTheLargest", U"32768"},
                      OverflowRow{"NineDigits", U"123456789"},
                      OverflowRow{"ElevenDigits", U"03600029145"},
                      OverflowRow{"FourteenDigits", U"69012345678925"},
                      OverflowRow{"ThirteenDigitsWithAPlus", U"+6901234567892"},
                      OverflowRow{"ThirteenDigitsNegative", U"-6901234567892"},
                      OverflowRow{"ThirteenDigitsAndALetter", U"6901234567892x"},
                      OverflowRow{"ThirteenDigitsAndAPoint", U"6901234567892.0"},
                      OverflowRow{"ThirteenDigitsSplitByAComma", U"690123,4567892"},
                      OverflowRow{"NoBreakSpaceEndsTheDigits", U"6901234\u00A0567892"}),
    rowName<OverflowRow>);

// The digits of a code are seen exactly as the number entry sees them: every character of the
// Basic Multilingual Plane put among the digits of an EAN-13 is dropped by both or by neither,
// and read as the same digit by both. A change to what the number entry drops or folds fails
// here, not at the counter.
TEST(BarcodeEntry, SeesEveryCharacterAsTheNumberEntryDoes) {
  const auto leading = [](std::u32string_view text) -> std::optional<double> {
    try {
      return leadingNumber(text);
    } catch (const StoreError&) {
      return std::nullopt;  // "e" before digits: an exponent beyond a double
    }
  };
  const auto kindOf = [](std::u32string_view text) -> std::optional<Kind> {
    try {
      return barcodeEntry(text).kind;
    } catch (const StoreError&) {
      return std::nullopt;
    }
  };
  int dropped = 0;
  int digits = 0;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    // Among the digits: dropped, the code stays whole.
    std::u32string among = U"690123";
    among += c;
    among += U"4567892";
    const bool numberEntryDrops = leading(among) == 6901234567892.0;
    dropped += numberEntryDrops;
    ASSERT_EQ(kindOf(among),
              numberEntryDrops ? std::optional<Kind>(Kind::ProductCode) : std::nullopt)
        << "U+" << std::hex << static_cast<unsigned>(c);
    // In the place of the twelfth digit: only 9 makes the check digit hold.
    std::u32string inPlace = U"69012345678";
    inPlace += c;
    inPlace += U"2";
    const std::optional<double> value = leading(inPlace);
    std::optional<Kind> expected;
    for (int d = 0; d <= 9; ++d) {
      if (value == 6901234567802.0 + 10 * d)
        expected = d == 9 ? Kind::ProductCode : Kind::MisreadScan;
    }
    if (numberEntryDrops) continue;  // then twelve digits, another row's matter
    digits += expected.has_value();
    ASSERT_EQ(kindOf(inPlace), expected) << "U+" << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(dropped, 5) << "space, tab, line feed, carriage return, ideographic space";
  EXPECT_EQ(digits, 20) << "0 to 9 and ０ to ９";
}

// ---- ProductCode ----

struct CodeRow {
  const char* name;
  std::string_view digits;
  const char* kept;  // nullptr: no code
};

class ProductCodeTest : public ::testing::TestWithParam<CodeRow> {};

TEST_P(ProductCodeTest, TakesOnlyCodesWhoseCheckDigitHolds) {
  const std::optional<ProductCode> code = ProductCode::fromDigits(GetParam().digits);
  ASSERT_EQ(code.has_value(), GetParam().kept != nullptr);
  if (code) {
    EXPECT_EQ(code->digits(), GetParam().kept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProductCodeTest,
    ::testing::Values(CodeRow{"Ean13", "6901234567892", "6901234567892"},
                      CodeRow{"Ean13WrongCheckDigit", "6901234567893", nullptr},
                      CodeRow{"Ean8", "12345670", "12345670"},
                      CodeRow{"Ean8WrongCheckDigit", "12345671", nullptr},
                      CodeRow{"UpcA", "036000291452", "0036000291452"},
                      CodeRow{"UpcAWrongCheckDigit", "036000291450", nullptr},
                      CodeRow{"AllZerosHold", "0000000000000", "0000000000000"},
                      CodeRow{"SevenDigits", "1234565", nullptr},
                      CodeRow{"NineDigits", "123456789", nullptr},
                      CodeRow{"ElevenDigits", "03600029145", nullptr},
                      CodeRow{"FourteenDigits", "06901234567892", nullptr},
                      CodeRow{"FullWidthIsNoAsciiDigit", "690123456789\xEF\xBC\x92", nullptr},
                      // '@' stands ten past '6', where its weight of 1 would keep the sum.
                      CodeRow{"NoDigitWhereTheSumWouldHold", "@901234567892", nullptr},
                      CodeRow{"BlankInside", "6901234 67892", nullptr},
                      CodeRow{"Empty", "", nullptr}),
    rowName<CodeRow>);

// The check digit catches every misread of a single digit, in every place of each kind of code.
TEST(ProductCode, EverySingleWrongDigitIsRefused) {
  for (const std::string valid : {"6901234567892", "12345670", "036000291452"}) {
    ASSERT_TRUE(ProductCode::fromDigits(valid)) << valid;
    for (std::size_t place = 0; place < valid.size(); ++place) {
      for (char digit = '0'; digit <= '9'; ++digit) {
        if (digit == valid[place]) continue;
        std::string misread = valid;
        misread[place] = digit;
        EXPECT_FALSE(ProductCode::fromDigits(misread)) << misread;
      }
    }
  }
}

TEST(ProductCode, MessagesNameTheCode) {
  const ProductCode code = *ProductCode::fromDigits("036000291452");
  EXPECT_EQ(productCodeNotBookedInMessage(code), "条码 0036000291452 还没有进过货");
  EXPECT_EQ(productCodeGivenMessage(code, 32767), "条码 0036000291452 记作短条码 32767");
}

}  // namespace
}  // namespace korvane
