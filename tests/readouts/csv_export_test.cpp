// CSV rows of records: the header a spreadsheet user reads, RFC 4180 quoting, names written so
// that every byte can be told and without their padding, and an amount that cannot overflow.
#include "readouts/csv_export.h"

#include <gtest/gtest.h>

#include "support/data_folder.h"

namespace korvane {
namespace {

using testing::fromHex;

TEST(CsvHeaderTest, NamesTheColumnsAsTheScreensDoAndTheSecondAsTheFileUsesIt) {
  EXPECT_EQ(csvHeader(DataFile::Stock),
            "记录号,进货号,品名,净重,单价,数量,厂家代码,条码,金额,商品条码\r\n");
  EXPECT_EQ(productCodesCsvHeader(), "商品条码,条码\r\n");
  EXPECT_EQ(csvHeader(DataFile::Sales),
            "记录号,销售号,品名,净重,单价,数量,厂家代码,条码,金额,日期\r\n");
}

struct RowCase {
  const char* name;
  const char* nameHex;  // the 10 bytes of the name field
  std::string row;
};

class CsvRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(CsvRowTest, WritesTheNameAsTheFieldHoldsItWithoutItsPadding) {
  RecordBytes bytes = encodeRecord(testing::record(-2, U"", 500, 3, 300, 88, -1));
  const testing::Bytes name = fromHex(GetParam().nameHex);
  std::copy(name.begin(), name.end(), bytes.begin() + kNameOffset);
  EXPECT_EQ(csvRow(4, bytes), "4,-2," + GetParam().row + ",500,3,300,88,-1,900\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRowTest,
    ::testing::Values(
        RowCase{"GbkWithTrailingBlanksDropped", "BF C9 C0 D6 20 20 20 20 20 20", "\"可乐\""},
        RowCase{"FullFieldKeptWhole", "61 62 63 64 65 66 67 68 69 6A", "\"abcdefghij\""},
        RowCase{"LeadingAndInnerBlanksKept", "20 BF C9 20 C0 D6 20 20 20 20", "\" 可 乐\""},
        RowCase{"AllBlanksEmpty", "20 20 20 20 20 20 20 20 20 20", "\"\""},
        RowCase{"QuoteDoubled", "61 22 62 20 20 20 20 20 20 20", "\"a\"\"b\""},
        RowCase{"CommaAndLineBreakInsideTheQuotes", "61 2C 0D 0A 20 20 20 20 20 20",
                "\"a,\\x0D\\x0A\""},
        RowCase{"ByteNotGbkShownAsHexAndBlanksBeforeItKept", "FF BF C9 80 20 20 20 20 20 C0",
                "\"\\xFF可€     \\xC0\""},
        RowCase{"BlanksBeforeAByteNotGbkKeptThoseAfterDropped", "BF C9 FF 20 20 20 20 20 20 20",
                "\"可\\xFF\""},
        RowCase{"ZerosShownAndNotTakenForPadding", "00 00 00 00 00 00 00 00 00 00",
                "\"\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\""},
        RowCase{"BlanksBeforeZerosKept", "BF C9 20 20 00 00 00 00 00 00",
                "\"可  \\0\\0\\0\\0\\0\\0\""},
        RowCase{"BackslashDoubled", "5C 78 46 46 20 20 20 20 20 20", "\"\\\\xFF\""}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

struct AmountCase {
  const char* name;
  std::int16_t unitPrice;
  std::int16_t quantity;
  const char* amount;
};

class CsvAmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(CsvAmountTest, IsTheUnitPriceTimesTheQuantityWithoutOverflow) {
  const AmountCase& c = GetParam();
  const RecordBytes bytes =
      encodeRecord(testing::record(7, U"茶", 1, c.unitPrice, c.quantity, 2, 3));
  EXPECT_EQ(csvRow(7, bytes), "7,7,\"茶\",1," + std::to_string(c.unitPrice) + "," +
                                  std::to_string(c.quantity) + ",2,3," + c.amount + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvAmountTest,
    ::testing::Values(AmountCase{"Small", 3, 24, "72"}, AmountCase{"Zero", 32767, 0, "0"},
                      AmountCase{"BothHighest", 32767, 32767, "1073676289"},
                      AmountCase{"BothLowest", -32768, -32768, "1073741824"},
                      AmountCase{"LowestTimesHighest", -32768, 32767, "-1073709056"},
                      AmountCase{"NegativeQuantity", 150, -3, "-450"},
                      AmountCase{"NegativePrice", -1, 300, "-300"},
                      AmountCase{"BothNegative", -7, -9, "63"}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return info.param.name; });

}  // namespace
}  // namespace korvane
