// CSV rows of records: RFC 4180 quoting and names written so that every byte can be told.
#include "store/csv_export.h"

#include <gtest/gtest.h>

#include "support/data_folder.h"

namespace korvane {
namespace {

using testing::fromHex;

struct RowCase {
  const char* name;
  // Must decode to exactly 10 bytes: the test copies them over the encoded record without a bound,
  // and an eleventh would land in the field behind the name.
  const char* nameHex;  // the 10 bytes of the name field
  // Just the name column with its quotes; the test puts the other columns around it.
  std::string row;
};

class CsvRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(CsvRowTest, WritesTheNameAsTheFieldHoldsIt) {
  RecordBytes bytes = encodeRecord(testing::record(-2, U"", 500, 3, 300, 88, -1));
  const testing::Bytes name = fromHex(GetParam().nameHex);
  std::copy(name.begin(), name.end(), bytes.begin() + kNameOffset);
  EXPECT_EQ(csvRow(4, bytes), "4,-2," + GetParam().row + ",500,3,300,88,-1\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRowTest,
    ::testing::Values(
        RowCase{"GbkWithTrailingBlanks", "BF C9 C0 D6 20 20 20 20 20 20", "\"可乐      \""},
        RowCase{"QuoteDoubled", "61 22 62 20 20 20 20 20 20 20", "\"a\"\"b       \""},
        RowCase{"CommaAndLineBreakInsideTheQuotes", "61 2C 0D 0A 20 20 20 20 20 20",
                "\"a,\\x0D\\x0A      \""},
        RowCase{"ByteNotGbkShownAsHex", "FF BF C9 80 20 20 20 20 20 C0", "\"\\xFF可€     \\xC0\""},
        RowCase{"ZerosShown", "00 00 00 00 00 00 00 00 00 00",
                "\"\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\""},
        RowCase{"BackslashDoubled", "5C 78 46 46 20 20 20 20 20 20", "\"\\\\xFF      \""}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace korvane
