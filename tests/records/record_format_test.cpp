// The 22 bytes of a goods record as they stand on disk: each field at its offset, low byte first,
// the name in code page 936; and any 22 bytes read into a record that writes back unchanged.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "press/store.h"
#include "records/goods_record.h"
#include "support/data_folder.h"

namespace korvane {
namespace {

using testing::DataFolder;
using testing::fromHex;
using testing::junkRecord;
using testing::readBytes;
using testing::toHex;
using testing::writeBytes;

constexpr int kChannel = 1;

struct GoldenRow {
  const char* name;
  GoodsRecord record;
  const char* hex;
};

void PrintTo(const GoldenRow& row, std::ostream* os) {
  *os << row.name;
}

class GoldenBytesTest : public ::testing::TestWithParam<GoldenRow> {
 protected:
  DataFolder folder_;
  Store store_{folder_.path()};
};

TEST_P(GoldenBytesTest, WritesTheRecordAsTheseBytesAndReadsItBack) {
  const GoldenRow& row = GetParam();
  store_.openChannel(kChannel, DataFile::Stock);

  store_.writeRecord(kChannel, 1, row.record);
  EXPECT_EQ(toHex(readBytes(folder_.stockPath())), toHex(fromHex(row.hex)));

  GoodsRecord working = junkRecord();
  store_.readRecord(kChannel, 1, working);
  EXPECT_EQ(working, row.record);
}

// Every field holds a different value, so a swapped or shifted field shows in the bytes.
INSTANTIATE_TEST_SUITE_P(
    Rows, GoldenBytesTest,
    ::testing::Values(
        GoldenRow{"TwoChineseCharactersThenBlanks",
                  testing::record(-2, U"中文", 500, -1, 300, 32767, -32768),
                  "FE FF  D6 D0 CE C4 20 20 20 20 20 20  F4 01  FF FF  2C 01  FF 7F  00 80"},
        GoldenRow{"TenLatinLetters", testing::record(1, U"ABCDEFGHIJ", 2, 256, 3, 4, 5),
                  "01 00  41 42 43 44 45 46 47 48 49 4A  02 00  00 01  03 00  04 00  05 00"},
        GoldenRow{"FiveChineseCharactersFillTheField",
                  testing::record(0x1234, U"大米食用油", 0, 0, 0, 0, 0x7F00),
                  "34 12  B4 F3 C3 D7 CA B3 D3 C3 D3 CD  00 00  00 00  00 00  00 00  00 7F"},
        GoldenRow{"TheRecordNeverWritten", GoodsRecord{},
                  "00 00  00 00 00 00 00 00 00 00 00 00  00 00  00 00  00 00  00 00  00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecodeRow {
  const char* name;
  const char* hex;
  std::int16_t goodsNo, netWeight, unitPrice, quantity, makerCode, barcode;
};

void PrintTo(const DecodeRow& row, std::ostream* os) {
  *os << row.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeRow> {
 protected:
  DataFolder folder_;
  Store store_{folder_.path()};
};

// Whatever the 22 bytes are, they read as a record, and writing that record back gives the same
// bytes: a record read and written back by a screen is never damaged.
TEST_P(DecodeTest, ReadsAnyBytesAndWritesThemBackUnchanged) {
  const DecodeRow& row = GetParam();
  const testing::Bytes bytes = fromHex(row.hex);
  writeBytes(folder_.stockPath(), bytes);
  store_.openChannel(kChannel, DataFile::Stock);

  GoodsRecord working = junkRecord();
  store_.readRecord(kChannel, 1, working);
  EXPECT_EQ(working.goodsNo, row.goodsNo);
  EXPECT_EQ(working.netWeight, row.netWeight);
  EXPECT_EQ(working.unitPrice, row.unitPrice);
  EXPECT_EQ(working.quantity, row.quantity);
  EXPECT_EQ(working.makerCode, row.makerCode);
  EXPECT_EQ(working.barcode, row.barcode);
  EXPECT_EQ(working.name.size(), kNameChars);

  store_.writeRecord(kChannel, 1, working);
  EXPECT_EQ(toHex(readBytes(folder_.stockPath())), toHex(bytes));
}

// One row a line, the bytes above the six numbers they hold.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, DecodeTest,
    ::testing::Values(
        DecodeRow{"AllFF",
                  "FF FF  FF FF FF FF FF FF FF FF FF FF  FF FF  FF FF  FF FF  FF FF  FF FF",
                  -1, -1, -1, -1, -1, -1},
        DecodeRow{"SignBitAlone",
                  "00 80  20 20 20 20 20 20 20 20 20 20  00 80  00 80  00 80  00 80  00 80",
                  -32768, -32768, -32768, -32768, -32768, -32768},
        DecodeRow{"HighestValue",
                  "FF 7F  20 20 20 20 20 20 20 20 20 20  FF 7F  FF 7F  FF 7F  FF 7F  FF 7F",
                  32767, 32767, 32767, 32767, 32767, 32767},
        DecodeRow{"LowByteFirst",
                  "01 00  41 20 20 20 20 20 20 20 20 20  00 01  01 01  02 00  00 02  80 00",
                  1, 256, 257, 2, 512, 128}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A pass that reads one number of each record reads what decoding the whole record gives, signs
// and the byte order included.
TEST(RecordFormatTest, ANumberReadAloneIsTheDecodedField) {
  const GoodsRecord record = testing::record(-2, U"可乐", 300, -32768, 32767, 1, -1);
  const RecordBytes bytes = encodeRecord(record);
  EXPECT_EQ(numberAt(bytes, kGoodsNoOffset), -2);
  EXPECT_EQ(numberAt(bytes, kUnitPriceOffset), -32768);
  EXPECT_EQ(numberAt(bytes, kQuantityOffset), 32767);
}

}  // namespace
}  // namespace korvane
