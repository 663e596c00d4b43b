// The entry and display conversions, row by row: every row's name says what it pins down.
#include "records/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

#include "base/store_error.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::raisedError;

const std::string kBox = "数量";
const NumberFormat kCommaDecimal{U',', U'.'};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// An Overflow names the box and the range the box would have taken, in its context and so in
// its message.
void expectOverflowNamingBox(const StoreError& error) {
  EXPECT_EQ(error.kind(), ErrorKind::Overflow) << error.what();
  EXPECT_EQ(error.context(), overflowContext(kBox));
  EXPECT_EQ(error.box(), kBox) << "the box the window sends the clerk back to";
  EXPECT_TRUE(contains(error.what(), kBox)) << error.what();
  EXPECT_TRUE(contains(error.what(), "允许 -32768 到 32767")) << error.what();
}

void expectTypeMismatchNamingBox(const StoreError& error) {
  EXPECT_EQ(error.kind(), ErrorKind::TypeMismatch) << error.what();
  EXPECT_EQ(error.context(), typeMismatchContext(kBox));
  EXPECT_EQ(error.box(), kBox) << "the box the window sends the clerk back to";
  EXPECT_TRUE(contains(error.what(), kBox)) << error.what();
}

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

struct TextRow {
  const char* name;
  std::u32string_view text;
  friend std::ostream& operator<<(std::ostream& out, const TextRow& row) {
    return out << row.name << " \"" << toUtf8(row.text) << '"';
  }
};

struct EntryRow {
  const char* name;
  std::u32string_view text;
  std::int16_t expected;
  friend std::ostream& operator<<(std::ostream& out, const EntryRow& row) {
    return out << row.name << " \"" << toUtf8(row.text) << '"';
  }
};

struct RealRow {
  const char* name;
  std::u32string_view text;
  double expected;
  friend std::ostream& operator<<(std::ostream& out, const RealRow& row) {
    return out << row.name << " \"" << toUtf8(row.text) << '"';
  }
};

// ---- numberEntry and leadingNumber ----

class NumberEntryTest : public ::testing::TestWithParam<EntryRow> {};

TEST_P(NumberEntryTest, ReadsTheLeadingNumberRounded) {
  EXPECT_EQ(numberEntry(GetParam().text, kBox), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NumberEntryTest,
    ::testing::Values(
        EntryRow{"emptyTextIsZero", U"", 0}, EntryRow{"blanksOnlyAreZero", U"   ", 0},
        EntryRow{"letterFirstIsZero", U"abc", 0}, EntryRow{"lettersEndTheDigits", U"12abc", 12},
        EntryRow{"blanksBeforeBetweenAfterIgnored", U" 1 2 3 ", 123},
        EntryRow{"tabsLineFeedsReturnsIgnored", U"\t1\n2\r\n3", 123},
        EntryRow{"minusSign", U"-7", -7}, EntryRow{"plusSign", U"+7", 7},
        EntryRow{"blankAfterSignIgnored", U"- 7", -7}, EntryRow{"signWithoutDigitsIsZero", U"-", 0},
        EntryRow{"commaEndsTheNumber", U"1,500", 1}, EntryRow{"currencySignFirstIsZero", U"$5", 0},
        EntryRow{"exponent", U"1e2", 100}, EntryRow{"exponentUpperCaseNegative", U"35E-1", 4},
        EntryRow{"exponentBlankSplit", U"1 e 2", 100},
        EntryRow{"exponentWithoutDigitsEndsBeforeE", U"12e", 12},
        EntryRow{"exponentSignWithoutDigitsEndsBeforeE", U"12e+x", 12},
        EntryRow{"secondPointEndsTheNumber", U"2.5.9", 2},
        EntryRow{"pointBeforeAnyDigit", U"-.6", -1}, EntryRow{"pointWithoutDigitsIsZero", U".", 0},
        EntryRow{"tooSmallForADoubleIsZero", U"1e-400", 0},
        EntryRow{"zeroWithHugeExponentIsZero", U"0e99999", 0}, EntryRow{"hexPrefix", U"&H10", 16},
        EntryRow{"hexLowerCase", U"&hff", 255}, EntryRow{"hexAllOnesIsMinusOne", U"&HFFFF", -1},
        EntryRow{"hexDigitAUpperCase", U"&HA", 10},
        EntryRow{"hexLargestPositive", U"&H7FFF", 32767},
        EntryRow{"hexSignBitIsMostNegative", U"&H8000", -32768},
        EntryRow{"hexLeadingZerosDoNotWiden", U"&H0000FFFF", -1},
        EntryRow{"hex32BitAllOnesIsMinusOne", U"&HFFFFFFFF", -1},
        EntryRow{"hexStopsAtNonHexDigit", U"&H1G", 1},
        EntryRow{"hexPrefixWithoutDigitsIsZero", U"&H", 0},
        EntryRow{"hexPrefixBlankSplit", U"& H 1 0", 16}, EntryRow{"octalPrefix", U"&O17", 15},
        EntryRow{"octalStopsAtEight", U"&o178", 15},
        EntryRow{"octalAllOnesIsMinusOne", U"&O177777", -1},
        EntryRow{"halfwayDownToEvenTwo", U"2.5", 2}, EntryRow{"halfwayUpToEvenFour", U"3.5", 4},
        EntryRow{"halfwayNegativeToEven", U"-2.5", -2}, EntryRow{"halfToZero", U"0.5", 0},
        EntryRow{"oneAndHalfToTwo", U"1.5", 2}, EntryRow{"justAboveHalfRoundsUp", U"2.5001", 3},
        EntryRow{"largest", U"32767", 32767}, EntryRow{"belowLargestHalf", U"32767.4", 32767},
        EntryRow{"smallest", U"-32768", -32768},
        EntryRow{"halfBelowSmallestToEven", U"-32768.5", -32768},
        EntryRow{"fullWidthDigits", U"４２", 42}, EntryRow{"fullWidthMinus", U"－７", -7},
        EntryRow{"fullWidthPointHalfway", U"２．５", 2},
        EntryRow{"fullWidthHexPrefix", U"＆Ｈ１０", 16},
        EntryRow{"ideographicSpaceIgnored", U"1\u30002", 12}),
    rowName<EntryRow>);

class NumberEntryOverflowTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(NumberEntryOverflowTest, RaisesOverflowNamingTheBox) {
  expectOverflowNamingBox(raisedError([] { numberEntry(GetParam().text, kBox); }));
}

INSTANTIATE_TEST_SUITE_P(Rows, NumberEntryOverflowTest,
                         ::testing::Values(TextRow{"halfAboveLargest", U"32767.5"},
                                           TextRow{"wellAboveLargest", U"40000"},
                                           TextRow{"justBelowSmallest", U"-32769"},
                                           TextRow{"belowSmallestHalfway", U"-32768.6"},
                                           TextRow{"beyondADouble", U"1e400"},
                                           TextRow{"beyondADoubleNegative", U"-1e400"},
                                           TextRow{"hugeExponent", U"1e99999999999999999999"},
                                           TextRow{"hexWiderThan16Bits", U"&H10000"},
                                           TextRow{"hexWiderThan32Bits", U"&H100000000"},
                                           TextRow{"fullWidthTooLarge", U"４００００"}),
                         rowName<TextRow>);

class LeadingNumberTest : public ::testing::TestWithParam<RealRow> {};

TEST_P(LeadingNumberTest, ReadsTheNumberUnrounded) {
  EXPECT_EQ(leadingNumber(GetParam().text, kBox), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, LeadingNumberTest,
                         ::testing::Values(RealRow{"fractionKept", U"1.25", 1.25},
                                           RealRow{"negativeExponent", U"-0.5e1", -5.0},
                                           RealRow{"exponentPlusSign", U"2E+3x", 2000.0},
                                           RealRow{"nearLargestDouble", U"1.5e308", 1.5e308},
                                           RealRow{"hexBeyond16BitsAs32Bit", U"&H10000", 65536.0},
                                           RealRow{"hex32BitSignBit", U"&H80000000", -2147483648.0},
                                           RealRow{"octal32BitAllOnes", U"&O37777777777", -1.0}),
                         rowName<RealRow>);

TEST(LeadingNumber, OverflowsBeyondADoubleAndBeyond32BitHex) {
  expectOverflowNamingBox(raisedError([] { leadingNumber(U"2e308", kBox); }));
  expectOverflowNamingBox(raisedError([] { leadingNumber(U"&O40000000000", kBox); }));
}

// ---- roundToInt16 ----

struct RoundRow {
  const char* name;
  double value;
  std::int16_t expected;
  friend std::ostream& operator<<(std::ostream& out, const RoundRow& row) {
    return out << row.name << ' ' << std::setprecision(std::numeric_limits<double>::max_digits10)
               << row.value;
  }
};

class RoundToInt16Test : public ::testing::TestWithParam<RoundRow> {};

TEST_P(RoundToInt16Test, RoundsHalvesToEven) {
  EXPECT_EQ(roundToInt16(GetParam().value, kBox), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RoundToInt16Test,
    ::testing::Values(RoundRow{"negativeHalfToZero", -0.5, 0},
                      RoundRow{"justBelowHalfDown", std::nextafter(0.5, 0.0), 0},
                      RoundRow{"justAboveHalfUp", std::nextafter(0.5, 1.0), 1},
                      RoundRow{"justBelowHalfwayOfLargest", std::nextafter(32767.5, 0.0), 32767},
                      RoundRow{"negativeZero", -0.0, 0},
                      RoundRow{"halfBelowSmallestToEven", -32768.5, -32768},
                      RoundRow{"oddHalfNegativeAwayToEven", -3.5, -4}),
    rowName<RoundRow>);

TEST(RoundToInt16, OverflowsOutsideTheRangeAndForNonNumbers) {
  for (double value :
       {32767.5, -32768.6, 1e300, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    expectOverflowNamingBox(raisedError([value] { roundToInt16(value, kBox); }));
  }
}

// ---- strictIntegerEntry and realFromText ----

class StrictIntegerEntryTest : public ::testing::TestWithParam<EntryRow> {};

TEST_P(StrictIntegerEntryTest, TakesOneWholeNumber) {
  EXPECT_EQ(strictIntegerEntry(GetParam().text, {}, kBox), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StrictIntegerEntryTest,
    ::testing::Values(
        EntryRow{"plainDigits", U"12", 12}, EntryRow{"blanksAroundIgnored", U"  12  ", 12},
        EntryRow{"tabsAroundIgnored", U"\t12\t", 12}, EntryRow{"halfwayDownToEven", U"12.5", 12},
        EntryRow{"halfwayUpToEven", U"13.5", 14}, EntryRow{"minusSign", U"-7", -7},
        EntryRow{"plusSign", U"+7", 7}, EntryRow{"groupSeparatorDropped", U"1,500", 1500},
        EntryRow{"groupSizeNotChecked", U"1,5", 15},
        EntryRow{"groupsAndDecimals", U"-1,234.5", -1234}, EntryRow{"exponent", U"1e2", 100},
        EntryRow{"exponentAfterDecimals", U"1.5E1", 15},
        EntryRow{"negativeExponent", U"125e-1", 12},
        EntryRow{"decimalsWithoutIntegerDigits", U".5", 0},
        EntryRow{"separatorWithoutDecimals", U"12.", 12}, EntryRow{"hexPrefix", U"&H10", 16},
        EntryRow{"hexAllOnesBlanksAround", U" &hFFFF ", -1}, EntryRow{"octalPrefix", U"&O17", 15},
        EntryRow{"fullWidthDigits", U"１２", 12},
        EntryRow{"ideographicSpacesAround", U"\u300012\u3000", 12},
        EntryRow{"belowLargestHalf", U"32767.4", 32767},
        EntryRow{"halfBelowSmallestToEven", U"-32768.5", -32768}),
    rowName<EntryRow>);

class StrictIntegerMismatchTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(StrictIntegerMismatchTest, RaisesTypeMismatchNamingTheBox) {
  expectTypeMismatchNamingBox(raisedError([] { strictIntegerEntry(GetParam().text, {}, kBox); }));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StrictIntegerMismatchTest,
    ::testing::Values(
        TextRow{"emptyText", U""}, TextRow{"blanksOnly", U"   "}, TextRow{"letters", U"abc"},
        TextRow{"digitsThenLetters", U"12abc"}, TextRow{"blankBetweenDigits", U"1 2"},
        TextRow{"lineFeedAfter", U"12\n"}, TextRow{"signOnly", U"-"},
        TextRow{"blankAfterSign", U"- 12"}, TextRow{"signAfterDigits", U"12-"},
        TextRow{"twoSigns", U"+-1"}, TextRow{"separatorOnly", U"."},
        TextRow{"twoDecimalSeparators", U"1.2.3"}, TextRow{"groupSeparatorFirst", U",5"},
        TextRow{"groupSeparatorLast", U"1,"}, TextRow{"groupSeparatorDoubled", U"1,,5"},
        TextRow{"groupSeparatorBeforeDecimal", U"1,.5"},
        TextRow{"groupSeparatorInDecimals", U"1.5,3"}, TextRow{"exponentWithoutDigits", U"1e"},
        TextRow{"exponentSignWithoutDigits", U"1e+"}, TextRow{"exponentWithoutMantissa", U"e5"},
        TextRow{"currencySign", U"$12"}, TextRow{"parentheses", U"(12)"},
        TextRow{"hexPrefixWithoutDigits", U"&H"}, TextRow{"hexFollowedByOther", U"&H10x"},
        TextRow{"octalWithEight", U"&O18"}, TextRow{"signBeforeHex", U"-&H10"}),
    rowName<TextRow>);

class StrictIntegerOverflowTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(StrictIntegerOverflowTest, RaisesOverflowNamingTheBox) {
  expectOverflowNamingBox(raisedError([] { strictIntegerEntry(GetParam().text, {}, kBox); }));
}

INSTANTIATE_TEST_SUITE_P(Rows, StrictIntegerOverflowTest,
                         ::testing::Values(TextRow{"wellAboveLargest", U"40000"},
                                           TextRow{"justBelowSmallest", U"-32769"},
                                           TextRow{"halfAboveLargest", U"32767.5"},
                                           TextRow{"groupedAboveLargest", U"40,000"},
                                           TextRow{"beyondADouble", U"1e400"},
                                           TextRow{"hexBeyond16Bits", U"&H10000"}),
                         rowName<TextRow>);

// A system whose decimal separator is the comma and whose group separator is the period.
class CommaDecimalFormatTest : public ::testing::TestWithParam<EntryRow> {};

TEST_P(CommaDecimalFormatTest, ReadsTheSystemSeparators) {
  EXPECT_EQ(strictIntegerEntry(GetParam().text, kCommaDecimal, kBox), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommaDecimalFormatTest,
                         ::testing::Values(EntryRow{"commaHalfwayDownToEven", U"12,5", 12},
                                           EntryRow{"commaHalfwayUpToEven", U"13,5", 14},
                                           EntryRow{"periodGroupsDigits", U"1.500", 1500},
                                           EntryRow{"periodGroupsEvenWhereItLooksDecimal", U"12.5",
                                                    125},
                                           EntryRow{"groupsAndCommaDecimals", U"1.500,5", 1500},
                                           EntryRow{"exponentAfterCommaDecimals", U"1,5e1", 15},
                                           EntryRow{"hexUnaffected", U"&H10", 16}),
                         rowName<EntryRow>);

TEST(CommaDecimalFormat, PeriodAsGroupSeparatorCannotStartTheNumber) {
  expectTypeMismatchNamingBox(raisedError([] { strictIntegerEntry(U".5", kCommaDecimal, kBox); }));
  expectTypeMismatchNamingBox(
      raisedError([] { strictIntegerEntry(U"12,5,0", kCommaDecimal, kBox); }));
}

class RealFromTextTest : public ::testing::TestWithParam<RealRow> {};

TEST_P(RealFromTextTest, ReadsTheWholeNumberUnrounded) {
  EXPECT_EQ(realFromText(GetParam().text, {}, kBox), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, RealFromTextTest,
                         ::testing::Values(RealRow{"fractionKept", U"12.5", 12.5},
                                           RealRow{"groupsAndFraction", U" 1,500.25 ", 1500.25},
                                           RealRow{"beyondInt16Kept", U"40000", 40000.0},
                                           RealRow{"tooSmallForADoubleIsZero", U"1e-400", 0.0}),
                         rowName<RealRow>);

TEST(RealFromText, RefusesWhatIsNotOneNumber) {
  expectTypeMismatchNamingBox(raisedError([] { realFromText(U"12abc", {}, kBox); }));
  expectOverflowNamingBox(raisedError([] { realFromText(U"-1e400", {}, kBox); }));
}

// What the goods search relies on: the display of every integer reads back as exactly that
// integer, by each of the number entries and in either number format.
TEST(NumberDisplay, EveryIntegerReadsBackExactly) {
  for (int v = -32768; v <= 32767; ++v) {
    const auto value = static_cast<std::int16_t>(v);
    const Text display = numberDisplay(value);
    ASSERT_EQ(realFromText(display), v) << v;
    ASSERT_EQ(realFromText(display, kCommaDecimal), v) << v;
    ASSERT_EQ(strictIntegerEntry(display), value) << v;
    ASSERT_EQ(numberEntry(display), value) << v;
    ASSERT_EQ(display.find(U' '), Text::npos) << v;
  }
}

// ---- numberDisplay, nameEntry, nameDisplay ----

TEST(NumberDisplay, DigitsWithMinusAndNoBlanks) {
  EXPECT_EQ(numberDisplay(0), U"0");
  EXPECT_EQ(numberDisplay(-5), U"-5");
  EXPECT_EQ(numberDisplay(32767), U"32767");
  EXPECT_EQ(numberDisplay(-32768), U"-32768");
}

struct NameRow {
  const char* name;
  std::u32string_view text;
  std::u32string_view expected;
  friend std::ostream& operator<<(std::ostream& out, const NameRow& row) {
    return out << row.name << " \"" << toUtf8(row.text) << '"';
  }
};

class NameEntryTest : public ::testing::TestWithParam<NameRow> {};

TEST_P(NameEntryTest, TakesTenCharactersFilledWithBlanks) {
  const Text name = nameEntry(GetParam().text);
  EXPECT_EQ(name, GetParam().expected);
  EXPECT_EQ(name.size(), kNameChars);
  EXPECT_EQ(nameDisplay(name), name) << "the display gives the name, filling blanks included";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NameEntryTest,
    ::testing::Values(NameRow{"shortFilledWithBlanks", U"abc", U"abc       "},
                      NameRow{"longCutAfterTen", U"abcdefghijkl", U"abcdefghij"},
                      NameRow{"emptyIsTenBlanks", U"", U"          "},
                      NameRow{"exactlyTenKept", U"0123456789", U"0123456789"},
                      NameRow{"ownBlanksKept", U" a ", U" a        "},
                      NameRow{"chineseCountOnceEach", U"白砂糖", U"白砂糖       "},
                      NameRow{"chineseCutAfterTen", U"一二三四五六七八九十百千",
                              U"一二三四五六七八九十"},
                      NameRow{"mixedCutAfterTen", U"ab红糖cdefghij", U"ab红糖cdefgh"}),
    rowName<NameRow>);

TEST(NameDisplay, GivesTheNameAsItIs) {
  const Text entered = nameDisplay(nameEntry(U"abc"));
  EXPECT_EQ(entered.size(), 10u);
  EXPECT_EQ(entered.substr(3), Text(7, U' '));
  const Text zeros(kNameChars, U'\0');  // the name of a record that was never written
  EXPECT_EQ(nameDisplay(zeros), zeros);
  // A name copied through display and entry, as a sale record copies it, is the same name.
  const Text name = nameEntry(U"红糖 500g");
  EXPECT_EQ(nameEntry(nameDisplay(name)), name);
}

// ---- UTF-8 ----

struct Utf8Row {
  const char* name;
  std::string_view utf8;
  std::u32string_view text;
  // The bytes in hexadecimal, since most rows are ill-formed on purpose.
  friend std::ostream& operator<<(std::ostream& out, const Utf8Row& row) {
    out << row.name << " <";
    const char* separator = "";
    for (const char byte : row.utf8) {
      out << separator << std::hex << std::uppercase << std::setw(2) << std::setfill('0')
          << static_cast<unsigned>(static_cast<unsigned char>(byte));
      separator = " ";
    }
    return out << std::dec << '>';
  }
};

class FromUtf8Test : public ::testing::TestWithParam<Utf8Row> {};

TEST_P(FromUtf8Test, DecodesAndReplacesIllFormedBytes) {
  EXPECT_EQ(fromUtf8(GetParam().utf8), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FromUtf8Test,
    ::testing::Values(Utf8Row{"ascii", "abc", U"abc"}, Utf8Row{"chinese", "白砂糖", U"白砂糖"},
                      Utf8Row{"fourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      Utf8Row{"largestCharacter", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
                      Utf8Row{"strayContinuation", "a\x80z", U"a\uFFFDz"},
                      Utf8Row{"cutAtEnd", "a\xE7\x99", U"a\uFFFD"},
                      Utf8Row{"cutBeforeAscii", "\xE7\x99z", U"\uFFFDz"},
                      Utf8Row{"cutBeforeNextLead", "\xE7\xE7\x99\xBD", U"\uFFFD白"},
                      Utf8Row{"overlongEachByte", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      Utf8Row{"overlongThreeBytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Row{"encodedSurrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Row{"beyondLargestCharacter", "\xF4\x90\x80\x80",
                              U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf8Row{"byteFF", "\xFF", U"\uFFFD"}),
    rowName<Utf8Row>);

TEST(ToUtf8, EncodesEveryLengthAndReplacesWhatIsNoCharacter) {
  const Text text = U"a\u00E9白\U0001F600";
  EXPECT_EQ(toUtf8(text), "a\xC3\xA9\xE7\x99\xBD\xF0\x9F\x98\x80");
  EXPECT_EQ(fromUtf8(toUtf8(text)), text);
  EXPECT_EQ(toUtf8(Text{char32_t{0xD800}, U'a', char32_t{0xDFFF}}),
            "\xEF\xBF\xBD"
            "a\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(Text(1, char32_t{0x110000})), "\xEF\xBF\xBD");
}

TEST(OverflowContext, NamesTheBoxAndTheRange) {
  EXPECT_EQ(overflowContext("数量"), "数量：允许 -32768 到 32767");
  EXPECT_EQ(overflowContext(""), "允许 -32768 到 32767");
}

}  // namespace
}  // namespace korvane
