// The 10-byte GBK name field: known bytes of known names, and the promise that any 10 bytes read
// and written back stay exactly the same bytes.
#include "records/name_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>

namespace korvane {
namespace {

constexpr char32_t raw(std::uint8_t byte) {
  return kRawByteBase + byte;
}

// The bytes given, then `fill` up to the end of the field.
NameBytes field(std::initializer_list<std::uint8_t> head, std::uint8_t fill = 0x20) {
  NameBytes bytes;
  bytes.fill(fill);
  std::copy(head.begin(), head.end(), bytes.begin());
  return bytes;
}

std::string hex(const NameBytes& bytes) {
  std::string text;
  char buffer[4];
  for (const std::uint8_t b : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", b);
    text += buffer;
  }
  return text;
}

std::string codePoints(const Text& text) {
  std::string out;
  char buffer[12];
  for (const char32_t c : text) {
    std::snprintf(buffer, sizeof buffer, "U+%04X ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

struct EncodeRow {
  const char* name;
  Text text;
  NameBytes bytes;
};

void PrintTo(const EncodeRow& row, std::ostream* os) {
  *os << row.name;
}

class EncodeNameTest : public testing::TestWithParam<EncodeRow> {};

TEST_P(EncodeNameTest, GivesTheFieldBytes) {
  const EncodeRow& row = GetParam();
  EXPECT_EQ(hex(encodeName(row.text)), hex(row.bytes));
}

// 一 D2BB, 二 B6FE, 三 C8FD, 四 CBC4, 五 CEE5, 六 C1F9, 中 D6D0, 文 CEC4.
INSTANTIATE_TEST_SUITE_P(
    Golden, EncodeNameTest,
    testing::Values(
        EncodeRow{"TwoChineseThenEightBlanks", U"中文        ", field({0xD6, 0xD0, 0xCE, 0xC4})},
        EncodeRow{"TenLatinLetters", U"KorvaneABC",
                  field({'K', 'o', 'r', 'v', 'a', 'n', 'e', 'A', 'B', 'C'})},
        EncodeRow{"FiveChineseThenBlanksKeepAllFive", U"一二三四五     ",
                  field({0xD2, 0xBB, 0xB6, 0xFE, 0xC8, 0xFD, 0xCB, 0xC4, 0xCE, 0xE5})},
        EncodeRow{"SixChineseKeepTheFirstFive", U"一二三四五六    ",
                  field({0xD2, 0xBB, 0xB6, 0xFE, 0xC8, 0xFD, 0xCB, 0xC4, 0xCE, 0xE5})},
        EncodeRow{"CharacterCutByTheFieldEndBecomesABlank", U"a一二三四五    ",
                  field({'a', 0xD2, 0xBB, 0xB6, 0xFE, 0xC8, 0xFD, 0xCB, 0xC4, 0x20})},
        EncodeRow{"TenZeroCharacters", Text(10, U'\0'), field({}, 0x00)},
        // An emoji, a Hangul syllable, a Thai letter, a private-use character below the raw bytes.
        EncodeRow{"UnencodableCharacterIsAQuestionMark", U"\U0001F600\uAC00\u0E01\uF741bcdefg",
                  field({'?', '?', '?', '?', 'b', 'c', 'd', 'e', 'f', 'g'})},
        EncodeRow{"EuroSignIsOneByte", U"€123456789",
                  field({0x80, '1', '2', '3', '4', '5', '6', '7', '8', '9'})},
        EncodeRow{"RawBytesAreWrittenAsTheyAre",
                  Text{raw(0xFF), raw(0x81), U' ', raw(0xFE), raw(0xFF), U'x', raw(0x80), raw(0xA1),
                       raw(0xD6), raw(0xD0)},
                  field({0xFF, 0x81, 0x20, 0xFE, 0xFF, 'x', 0x80, 0xA1, 0xD6, 0xD0})},
        EncodeRow{"ShortNameIsFilledWithBlanks", U"中a", field({0xD6, 0xD0, 'a'})}),
    [](const testing::TestParamInfo<EncodeRow>& info) { return std::string(info.param.name); });

struct DecodeRow {
  const char* name;
  NameBytes bytes;
  Text text;
};

void PrintTo(const DecodeRow& row, std::ostream* os) {
  *os << row.name;
}

class DecodeNameTest : public testing::TestWithParam<DecodeRow> {};

TEST_P(DecodeNameTest, GivesTenCharacters) {
  const DecodeRow& row = GetParam();
  ASSERT_EQ(row.text.size(), kNameChars) << "the row itself is malformed";
  EXPECT_EQ(codePoints(decodeName(row.bytes)), codePoints(row.text));
}

// A scan decodes every record into one working name: what it held before, longer or shorter,
// leaves no trace.
TEST_P(DecodeNameTest, IntoANameThatHeldAnotherGivesTheSame) {
  const DecodeRow& row = GetParam();
  for (Text name : {Text(), Text(U"x"), Text(40, U'长')}) {
    decodeNameInto(row.bytes, name);
    EXPECT_EQ(codePoints(name), codePoints(row.text));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Golden, DecodeNameTest,
    testing::Values(
        // Two characters and six blanks make eight characters; two more blanks fill the name.
        DecodeRow{"TwoChineseThenSixBlanksFilledToTen", field({0xD6, 0xD0, 0xCE, 0xC4}),
                  U"中文        "},
        DecodeRow{"FiveChineseFilledWithFiveBlanks",
                  field({0xD2, 0xBB, 0xB6, 0xFE, 0xC8, 0xFD, 0xCB, 0xC4, 0xCE, 0xE5}),
                  U"一二三四五     "},
        DecodeRow{"TenZeroBytes", field({}, 0x00), Text(10, U'\0')},
        DecodeRow{"TenLatinLetters", field({'K', 'o', 'r', 'v', 'a', 'n', 'e', 'A', 'B', 'C'}),
                  U"KorvaneABC"},
        DecodeRow{"EuroSign", field({0x80, 'x'}), U"€x        "},
        DecodeRow{"LeadByteAloneAtTheLastByte",
                  field({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xD6}),
                  Text(U"abcdefghi") + raw(0xD6)},
        DecodeRow{"CharacterCutByTheFieldEnd",
                  field({'a', 0xD2, 0xBB, 0xB6, 0xFE, 0xC8, 0xFD, 0xCB, 0xC4, 0xCE}),
                  Text(U"a一二三四") + raw(0xCE) + U"    "},
        DecodeRow{"LeadByteWithBlankTrail", field({0x81, 0x20, 'A'}),
                  Text{raw(0x81)} + U" A       "},
        DecodeRow{"LeadByteWithTrail7F", field({0x81, 0x7F, 'A'}),
                  Text{raw(0x81), U'\x7F'} + U"A       "},
        DecodeRow{"FFThenFE", field({0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE}),
                  Text{raw(0xFF), raw(0xFE), raw(0xFF), raw(0xFE), raw(0xFF), raw(0xFE), raw(0xFF),
                       raw(0xFE), raw(0xFF), raw(0xFE)}},
        DecodeRow{"AllFF", field({}, 0xFF), Text(10, raw(0xFF))},
        // Lead bytes pair from the left: A1A1 is the ideographic space.
        DecodeRow{"RunOfLeadBytesPairsFromTheLeft", field({}, 0xA1),
                  U"\u3000\u3000\u3000\u3000\u3000     "}),
    [](const testing::TestParamInfo<DecodeRow>& info) { return std::string(info.param.name); });

// Decoding and encoding again must give the very bytes read, whatever they were.
void expectRoundTrip(const NameBytes& bytes) {
  const Text name = decodeName(bytes);
  ASSERT_EQ(name.size(), kNameChars) << hex(bytes);
  ASSERT_EQ(hex(encodeName(name)), hex(bytes)) << "decoded as " << codePoints(name);
}

TEST(NameRoundTripTest, HardCasesComeBackUnchanged) {
  const NameBytes cases[] = {
      field({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0x81}),  // lone lead byte at byte 10
      field({'a', 0xD2, 0xBB, 0xB6, 0xFE, 0xC8, 0xFD, 0xCB, 0xC4, 0xCE}),
      field({0xFF, 0xFE}, 0xFF),
      field({0x81, 0x20}),
      field({0x81, 0x7F}),
      field({0x80}),
      field({0x81, 0x80, 0x80, 0x81}),
      field({}, 0xFF),
      field({}, 0x00),
      field({}, 0xA1),
      field({0xD6, 0xD0, 0x00, 0xCE, 0xC4, 0xFF, 'x', 0x81, 0x40, 0xFE}),
  };
  for (const NameBytes& bytes : cases) expectRoundTrip(bytes);
}

// Every pair of bytes, repeated through the field, so each pair is met both aligned and shifted
// by one against the pairing from the left, and at the field end.
TEST(NameRoundTripTest, EveryBytePairComesBackUnchanged) {
  for (unsigned first = 0; first <= 0xFF; ++first) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
      NameBytes bytes;
      for (std::size_t i = 0; i < kNameBytes; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 2 == 0 ? first : second);
      }
      expectRoundTrip(bytes);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(NameRoundTripTest, RandomFieldsComeBackUnchanged) {
  std::mt19937 random(936);
  std::uniform_int_distribution<int> anyByte(0x00, 0xFF);
  std::uniform_int_distribution<int> highByte(0x80, 0xFF);
  std::bernoulli_distribution mostlyHigh(0.8);
  for (int n = 0; n < 100000; ++n) {
    NameBytes bytes;
    // Half the fields are mostly high bytes, where the two-byte characters and their faults lie.
    const bool biased = n % 2 == 1;
    for (std::uint8_t& b : bytes) {
      b = static_cast<std::uint8_t>(biased && mostlyHigh(random) ? highByte(random)
                                                                 : anyByte(random));
    }
    expectRoundTrip(bytes);
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace korvane
