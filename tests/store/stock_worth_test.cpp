// The stock's worth and the numbers left, over real files: only records with a positive quantity
// count, the sum runs past what 16 bits hold, and a purchase number is free only while no record
// bears it.
#include "store/stock_worth.h"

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
  });
  const StockWorth worth = stockWorthOf(posixFileSystem(), folder.stockPath());
  EXPECT_EQ(worth.recordsInStock, 4u);
  EXPECT_EQ(worth.pieces, 24 + 2 + 32767 + 32767);
  EXPECT_EQ(worth.worth, 72 + 40000 - 2 * 32767 + 4 * 32767);
  // Taken: 1, 2, 3, 4 and 7.
  EXPECT_EQ(worth.freePurchaseNumbers, 32767 - 5);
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
           {1, 0, 32766}, {31767, 0, 1000}, {31768, 21, 999}, {32767, 0, 0}}) {
    writeBytes(folder.salesPath(), testing::Bytes(records * 22 + partial, 1));
    EXPECT_EQ(freeSaleNumbers(posixFileSystem(), folder.salesPath()), left) << records;
  }
}

}  // namespace
}  // namespace korvane
