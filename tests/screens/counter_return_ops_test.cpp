// Taking goods back at the counter over real files: both files on disk after each press, the
// return lines of the stock raised before the number lines of the sales lowered, and the message.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "records/conversions.h"
#include "screens/counter_return.h"
#include "support/data_folder.h"
#include "support/press_checks.h"
#include "support/store_fixture.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::withQuantity;

// Barcode 7 is in stock once (holding 8) and was sold twice (5 and 2); barcode 5 was sold but
// is in no stock record; barcode 6 is in neither file.
const GoodsRecord kSoyStock = record(11, U"酱油", 250, 6, 30, 31, 9);
const GoodsRecord kRiceStock = record(12, U"大米", 500, 12, 8, 88, 7);
const GoodsRecord kRiceSale = record(1, U"大米", 500, 12, 5, 88, 7);
const GoodsRecord kSoySale = record(2, U"酱油", 250, 6, 4, 31, 9);
const GoodsRecord kSmallRiceSale = record(3, U"大米", 500, 12, 2, 88, 7);
const GoodsRecord kFlourSale = record(4, U"面粉", 1000, 9, 3, 40, 5);

// Form7 with its two channels opened as its Load opens them.
class CounterReturnTest : public testing::StoreFixture {
 protected:
  void load() {
    store_.openChannel(kCounterReturnStockChannel, DataFile::Stock);
    store_.openChannel(kCounterReturnSalesChannel, DataFile::Sales);
  }
  PressOutcome takeBack(const char* barcode, const char* quantity) {
    const TakeBackOutcome outcome = korvane::takeBack(
        store_, {.barcode = fromUtf8(barcode), .quantity = fromUtf8(quantity)}, state_);
    EXPECT_EQ(outcome.question, "");
    return outcome.press;
  }

  CounterReturnState state_;
};

struct ReturnRow {
  const char* name;
  const char* barcode;
  const char* quantity;
  std::vector<GoodsRecord> stockAfter;
  std::vector<GoodsRecord> salesAfter;
  std::vector<ReportLine> lines;
  const char* message;

  friend void PrintTo(const ReturnRow& row, std::ostream* os) { *os << row.name; }
};

class ReturnTableTest : public CounterReturnTest,
                        public ::testing::WithParamInterface<ReturnRow> {};

TEST_P(ReturnTableTest, LowersTheNewestSalesAndRaisesTheStock) {
  const ReturnRow& row = GetParam();
  folder_.writeStock({kSoyStock, kRiceStock});
  folder_.writeSales({kRiceSale, kSoySale, kSmallRiceSale, kFlourSale});
  load();

  const PressOutcome outcome = takeBack(row.barcode, row.quantity);

  EXPECT_EQ(readBytes(folder_.stockPath()), recordBytes(row.stockAfter));
  EXPECT_EQ(readBytes(folder_.salesPath()), recordBytes(row.salesAfter));
  EXPECT_EQ(outcome.lines, row.lines);
  EXPECT_EQ(outcome.message, row.message);
  EXPECT_FALSE(outcome.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReturnTableTest,
    ::testing::Values(ReturnRow{"TheNewestSaleOfExactlyTheReturnGoesToZero",
                                "7",
                                "2",
                                {kSoyStock, withQuantity(kRiceStock, 10)},
                                {kRiceSale, kSoySale, withQuantity(kSmallRiceSale, 0), kFlourSale},
                                {returnLine(kRiceStock, 2), numberLine(7)},
                                ""},
                      ReturnRow{"MoreThanTheNewestSaleHolds",
                                "7",
                                "6",
                                {kSoyStock, withQuantity(kRiceStock, 14)},
                                {withQuantity(kRiceSale, 1), kSoySale,
                                 withQuantity(kSmallRiceSale, 0), kFlourSale},
                                {returnLine(kRiceStock, 6), numberLine(7), numberLine(7)},
                                ""},
                      // Nothing written: a sale is lowered only as its pieces go back to stock.
                      ReturnRow{"SoldButNotInStock",
                                "5",
                                "1",
                                {kSoyStock, kRiceStock},
                                {kRiceSale, kSoySale, kSmallRiceSale, kFlourSale},
                                {},
                                kGoodsNeverSoldMessage},
                      ReturnRow{"InNeitherFile",
                                "6",
                                "1",
                                {kSoyStock, kRiceStock},
                                {kRiceSale, kSoySale, kSmallRiceSale, kFlourSale},
                                {},
                                kGoodsNeverSoldMessage}),
    [](const auto& info) { return std::string(info.param.name); });

// The sale was made from the second stock record (the first is a restock at another price), and
// that one cannot take one more piece: neither file is changed.
TEST_F(CounterReturnTest, AStockQuantityThatWouldOverflowChangesNeitherFile) {
  folder_.writeStock({record(10, U"大米", 500, 13, 1, 88, 7), withQuantity(kRiceStock, 32767)});
  folder_.writeSales({kRiceSale});
  load();
  const Bytes stockBefore = readBytes(folder_.stockPath());
  const Bytes salesBefore = readBytes(folder_.salesPath());

  const StoreError error = testing::raisedError([&] { takeBack("7", "1"); });
  EXPECT_EQ(error.kind(), ErrorKind::Overflow);
  EXPECT_EQ(error.context(), stockQuantityContext(2));
  EXPECT_EQ(readBytes(folder_.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(folder_.salesPath()), salesBefore);
}

// The largest quantity a stock record can hold is reached, not refused: a return of one piece
// to a record holding 32766.
TEST_F(CounterReturnTest, AReturnThatBringsTheStockToExactly32767IsTaken) {
  folder_.writeStock({withQuantity(kRiceStock, 32766)});
  folder_.writeSales({kRiceSale});
  load();

  const PressOutcome outcome = takeBack("7", "1");

  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(readBytes(folder_.stockPath()), recordBytes({withQuantity(kRiceStock, 32767)}));
  EXPECT_EQ(readBytes(folder_.salesPath()), recordBytes({withQuantity(kRiceSale, 4)}));
}

}  // namespace
}  // namespace korvane
