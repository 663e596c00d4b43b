// The stock's worth and the numbers left, over real files: only records with a positive quantity
// count, the sum runs past what 16 bits hold, and a purchase number is free only while no record
// bears it.
#include "readouts/stock_worth.h"

#include <gtest/gtest.h>

#include "support/data_folder.h"

namespace korvane {
namespace {

using testing::DataFolder;
using testing::record;
using testing::recordBytes;
using testing::writeBytes;

TEST(StockWorthTest, CountsOnlyWhatIsInStockAndSumsPast16Bits) {
  DataFolder folder;
  folder.writeStock({
      record(1, U"可乐", 500, 3, 24, 88, 1001),        // 72
      record(2, U"雪碧", 500, 20000, 2, 88, 1002),     // 40000: past 32767 alone
      record(3, U"芬达", 500, 7, 0, 88, 1003),         // none in stock
      record(4, U"美年达", 500, 9, -5, 88, 1004),      // sold below zero: no worth
      record(7, U"冰红茶", 500, -2, 32767, 88, 1005),  // at record 5: purchase number 7
      record(7, U"绿茶", 500, 4, 32767, 88, 1006),     // 7 again: one number taken
      record(8, U"盐", 500, 11, 1, 88, 1007),          // one piece: in stock
  });
  const StockWorth worth = stockWorthOf(posixFileSystem(), folder.stockPath());
  EXPECT_EQ(worth.recordsInStock, 5u);
  EXPECT_EQ(worth.pieces, 24 + 2 + 32767 + 32767 + 1);
  EXPECT_EQ(worth.worth, 72 + 40000 - 2 * 32767 + 4 * 32767 + 11);
  // Taken: 1, 2, 3, 4, 7 and 8.
  EXPECT_EQ(worth.freePurchaseNumbers, 32767 - 6);
}

TEST(StockWorthTest, NumbersLeftFromEmptyToFull) {
  DataFolder folder;
  EXPECT_EQ(stockWorthOf(posixFileSystem(), folder.stockPath()).freePurchaseNumbers, 32767);
  EXPECT_EQ(freeSaleNumbers(posixFileSystem(), folder.salesPath()), 32767);

  // Records of zeros (gaps) bear purchase number 0, which is none: their numbers stay free.
  writeBytes(folder.stockPath(), testing::Bytes(22 * 100, 0));
  EXPECT_EQ(stockWorthOf(posixFileSystem(), folder.stockPath()).freePurchaseNumbers, 32767);

  for (const auto& [records, partial, left] :
       std::vector<std::tuple<std::uint64_t, std::uint64_t, int>>{
           {1, 0, 32766}, {31767, 0, 1000}, {31768, 21, 999}, {32767, 0, 0}, {32768, 0, 0}}) {
    writeBytes(folder.salesPath(), testing::Bytes(records * 22 + partial, 1));
    EXPECT_EQ(freeSaleNumbers(posixFileSystem(), folder.salesPath()), left) << records;
  }
}

// The purchase numbers at the top of the range are numbers like any other, up to every one taken.
TEST(StockWorthTest, PurchaseNumbersUpTo32767AreTakenAndFreed) {
  DataFolder folder;
  const auto freeWith = [&](std::vector<GoodsRecord> records) {
    folder.writeRecords(folder.stockPath(), records);
    return stockWorthOf(posixFileSystem(), folder.stockPath()).freePurchaseNumbers;
  };
  EXPECT_EQ(freeWith({record(32767, U"盐", 1, 1, 1, 1, 1)}), 32766);
  EXPECT_EQ(freeWith({record(32766, U"盐", 1, 1, 1, 1, 1), record(32767, U"盐", 1, 1, 1, 1, 2)}),
            32765);
  EXPECT_EQ(freeWith({record(1, U"盐", 1, 1, 1, 1, 1), record(32767, U"盐", 1, 1, 1, 1, 2)}),
            32765);
  // Numbers below 1 are no purchase numbers: they take none.
  EXPECT_EQ(freeWith({record(-32768, U"盐", 1, 1, 1, 1, 1), record(-1, U"盐", 1, 1, 1, 1, 2),
                      record(0, U"盐", 1, 1, 1, 1, 3)}),
            32767);

  std::vector<GoodsRecord> every;
  for (int n = kMaxRecordNumber; n >= 1; --n)
    every.push_back(record(static_cast<std::int16_t>(n), U"盐", 1, 1, 1, 1, 1));
  EXPECT_EQ(freeWith(every), 0);
  every.pop_back();  // number 1 freed
  EXPECT_EQ(freeWith(every), 1);
  every.erase(every.begin());  // and 32767
  EXPECT_EQ(freeWith(every), 2);
}

}  // namespace
}  // namespace korvane
