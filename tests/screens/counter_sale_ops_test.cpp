// Selling at the counter over real files: the sale records and stock records on disk after each
// press, the lines and message it gives back, and how saleCounter numbers the sales of a run.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "guards/sales_book.h"
#include "guards/sales_book_run.h"
#include "readouts/csv_export.h"
#include "records/conversions.h"
#include "screens/counter_sale.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"
#include "support/store_fixture.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::readBytes;
using testing::record;
using testing::truncateTo;
using testing::withQuantity;

// Two records carry barcode 7, holding 10 and 4 (a restock under its own purchase number); between
// them another goods with barcode 9.
const GoodsRecord kRice = record(101, U"大米", 500, 12, 10, 88, 7);
const GoodsRecord kSoySauce = record(102, U"酱油", 250, 6, 50, 31, 9);
const GoodsRecord kSmallRice = record(103, U"大米小袋", 100, 3, 4, 88, 7);

// Form6 with its two channels opened as its Load opens them.
class CounterSaleTest : public testing::StoreFixture {
 protected:
  void load() {
    store_.openChannel(kCounterSaleStockChannel, DataFile::Stock);
    store_.openChannel(kCounterSaleSalesChannel, DataFile::Sales);
    startSaleCounter(store_, state_);
  }
  void leave() {
    store_.closeChannel(kCounterSaleStockChannel);
    store_.closeChannel(kCounterSaleSalesChannel);
  }
  PressOutcome sell(const char* barcode, const char* quantity) {
    return korvane::sell(store_, {.barcode = fromUtf8(barcode), .quantity = fromUtf8(quantity)},
                         state_);
  }

  CounterSaleState state_;
};

struct SaleRow {
  const char* name;
  const char* quantity;
  std::vector<GoodsRecord> stockAfter;
  std::vector<GoodsRecord> sales;  // the sales file after the press, record 1 first
  const char* message;

  friend void PrintTo(const SaleRow& row, std::ostream* os) { *os << row.name; }
};

class SaleTableTest : public CounterSaleTest, public ::testing::WithParamInterface<SaleRow> {};

TEST_P(SaleTableTest, SellsTheQuantityOnceTheOldestPurchaseFirst) {
  const SaleRow& row = GetParam();
  folder_.writeStock({kRice, kSoySauce, kSmallRice});
  load();

  const PressOutcome outcome = sell("7", row.quantity);

  for (std::size_t i = 0; i < row.stockAfter.size(); ++i)
    EXPECT_EQ(folder_.stockRecord(static_cast<int>(i) + 1), row.stockAfter[i]) << "stock " << i + 1;
  EXPECT_EQ(readBytes(folder_.salesPath()).size(), row.sales.size() * kRecordSize);
  std::vector<ReportLine> expectedLines;
  for (std::size_t n = 0; n < row.sales.size(); ++n) {
    EXPECT_EQ(folder_.salesRecord(static_cast<int>(n) + 1), row.sales[n]) << "sale " << n + 1;
    expectedLines.push_back(recordLine(row.sales[n]));
  }
  EXPECT_EQ(outcome.lines, expectedLines);
  EXPECT_EQ(outcome.message, row.message);
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(state_.saleCounter, static_cast<std::int16_t>(row.sales.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SaleTableTest,
    ::testing::Values(
        SaleRow{"TheFirstRecordHoldsEnough",
                "3",
                {withQuantity(kRice, 7), kSoySauce, kSmallRice},
                {record(1, U"大米", 500, 12, 3, 88, 7)},
                ""},
        SaleRow{"OnlyTheLargerHoldsEnough",
                "5",
                {withQuantity(kRice, 5), kSoySauce, kSmallRice},
                {record(1, U"大米", 500, 12, 5, 88, 7)},
                ""},
        SaleRow{"AllThatIsHeldLeavesZero",
                "10",
                {withQuantity(kRice, 0), kSoySauce, kSmallRice},
                {record(1, U"大米", 500, 12, 10, 88, 7)},
                ""},
        // The first record gives all it holds, the next the rest: one sale from each.
        SaleRow{"MoreThanTheFirstHolds",
                "11",
                {withQuantity(kRice, 0), kSoySauce, withQuantity(kSmallRice, 3)},
                {record(1, U"大米", 500, 12, 10, 88, 7), record(2, U"大米小袋", 100, 3, 1, 88, 7)},
                ""},
        SaleRow{"MoreThanBothHold", "15", {kRice, kSoySauce, kSmallRice}, {}, kGoodsSoldOutMessage},
        // Nothing typed is one piece, as at a till.
        SaleRow{"EmptyQuantityIsOnePiece",
                "",
                {withQuantity(kRice, 9), kSoySauce, kSmallRice},
                {record(1, U"大米", 500, 12, 1, 88, 7)},
                ""},
        SaleRow{"HalfRoundsToEvenUp",
                "3.5",
                {withQuantity(kRice, 6), kSoySauce, kSmallRice},
                {record(1, U"大米", 500, 12, 4, 88, 7)},
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterSaleTest, ARecordSoldEmptyIsSoldOutAfterwards) {
  folder_.writeStock({withQuantity(kRice, 6)});
  load();
  ASSERT_EQ(sell("7", "6").message, "");
  ASSERT_EQ(folder_.stockRecord(1).quantity, 0);
  const Bytes stockBefore = readBytes(folder_.stockPath());
  const Bytes salesBefore = readBytes(folder_.salesPath());

  const PressOutcome outcome = sell("7", "1");

  EXPECT_EQ(outcome.message, kGoodsSoldOutMessage);
  EXPECT_FALSE(outcome.refused);
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_EQ(readBytes(folder_.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(folder_.salesPath()), salesBefore);
  EXPECT_EQ(state_.saleCounter, 1);
}

TEST_F(CounterSaleTest, AnEmptyStockFileIsSoldOut) {
  load();
  const PressOutcome outcome = sell("7", "1");
  EXPECT_EQ(outcome.message, kGoodsSoldOutMessage);
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_TRUE(readBytes(folder_.stockPath()).empty());
  EXPECT_TRUE(readBytes(folder_.salesPath()).empty());
}

// saleCounter starts at the whole part of the sales file's record count; the first sale of the
// run takes the next number and leaves every stored byte before it alone.
struct StartRow {
  const char* name;
  std::uint64_t salesBytes;
  std::int16_t firstSaleNumber;

  friend void PrintTo(const StartRow& row, std::ostream* os) { *os << row.name; }
};

class SaleCounterStartTest : public CounterSaleTest,
                             public ::testing::WithParamInterface<StartRow> {};

TEST_P(SaleCounterStartTest, NumbersOnFromTheStoredSales) {
  const StartRow& row = GetParam();
  folder_.writeStock({kRice});
  Bytes stored(row.salesBytes);
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<std::uint8_t>(i + 1);
  testing::writeBytes(folder_.salesPath(), stored);
  load();

  sell("7", "1");

  const Bytes sales = readBytes(folder_.salesPath());
  ASSERT_EQ(sales.size(), row.firstSaleNumber * kRecordSize);
  const std::size_t wholeRecords = (row.firstSaleNumber - 1) * kRecordSize;
  EXPECT_EQ(Bytes(sales.begin(), sales.begin() + wholeRecords),
            Bytes(stored.begin(), stored.begin() + wholeRecords));
  EXPECT_EQ(folder_.salesRecord(row.firstSaleNumber),
            record(row.firstSaleNumber, U"大米", 500, 12, 1, 88, 7));
  EXPECT_EQ(state_.saleCounter, row.firstSaleNumber);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaleCounterStartTest,
                         ::testing::Values(StartRow{"NoSales", 0, 1},
                                           StartRow{"ThreeSales", 3 * kRecordSize, 4},
                                           StartRow{"ThreeSalesAndAPartOfOne", 70, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterSaleTest, TheCounterOutlivesLeavingTheScreen) {
  folder_.writeStock({kRice});
  load();
  for (int i = 0; i < 3; ++i) sell("7", "1");
  leave();

  // Shown again: Load starts the counter anew only if it had not started in this run, so even
  // a sales file that says otherwise leaves it where the third sale put it.
  truncateTo(folder_.salesPath(), kRecordSize);
  load();
  EXPECT_EQ(state_.saleCounter, 3);
  const PressOutcome outcome = sell("7", "1");

  const GoodsRecord fourth = record(4, U"大米", 500, 12, 1, 88, 7);
  EXPECT_EQ(folder_.salesRecord(4), fourth);
  EXPECT_EQ(outcome.lines, std::vector<ReportLine>{recordLine(fourth)});
  EXPECT_EQ(folder_.stockRecord(1).quantity, 6);
}

// With room for one more sale and a quantity that two records give, the press would need sale
// number 32768: it is told, and not even the first of its sales is written.
TEST_F(CounterSaleTest, AFullSalesFileIsSaidAndNothingOfThePressIsWritten) {
  folder_.writeStock({kRice, kSmallRice});
  testing::writeBytes(folder_.salesPath(), {});
  truncateTo(folder_.salesPath(), (kMaxRecordNumber - 1) * kRecordSize);
  load();
  ASSERT_EQ(state_.saleCounter, kMaxRecordNumber - 1);
  const Bytes stockBefore = readBytes(folder_.stockPath());
  const Bytes salesBefore = readBytes(folder_.salesPath());

  const StoreError error = testing::raisedError([&] { sell("7", "12"); });
  EXPECT_EQ(error.kind(), ErrorKind::Overflow);
  EXPECT_EQ(error.context(), salesFileFullContext());
  EXPECT_EQ(readBytes(folder_.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(folder_.salesPath()), salesBefore);
  EXPECT_EQ(state_.saleCounter, kMaxRecordNumber - 1);

  // One sale still fits: 5 pieces, which the first record gives alone.
  EXPECT_EQ(sell("7", "5").lines.size(), 1u);
  EXPECT_EQ(folder_.salesRecord(kMaxRecordNumber),
            record(kMaxRecordNumber, U"大米", 500, 12, 5, 88, 7));
  EXPECT_EQ(state_.saleCounter, kMaxRecordNumber);
  EXPECT_EQ(testing::raisedError([&] { sell("7", "5"); }).kind(), ErrorKind::Overflow);
  EXPECT_EQ(folder_.stockRecord(1).quantity, 5);
}

// The sales file full, a new sales book between two runs: the next run's first sale is number 1,
// and the old book is kept byte for byte and goes out as its own CSV.
TEST_F(CounterSaleTest, AfterANewSalesBookTheNextRunSellsAsSaleNumber1) {
  folder_.writeStock({kRice});
  Bytes full;
  for (int n = 1; n <= kMaxRecordNumber; ++n) {
    const RecordBytes sale =
        encodeRecord(record(static_cast<std::int16_t>(n), U"大米", 500, 12, 1, 88, 7));
    full.insert(full.end(), sale.begin(), sale.end());
  }
  testing::writeBytes(folder_.salesPath(), full);
  load();
  EXPECT_EQ(testing::raisedError([&] { sell("7", "1"); }).context(), salesFileFullContext());
  leave();

  const NewSalesBookRun run = runNewSalesBook(posixFileSystem(), folder_.path(),
                                              [] { return LocalTime{2026, 3, 7, 18, 15, 0}; });
  ASSERT_EQ(run.refused, NewSalesBookRun::Refused::No);

  CounterSaleState nextRun;
  state_ = nextRun;
  load();
  EXPECT_EQ(sell("7", "3").lines.size(), 1u);
  EXPECT_EQ(readBytes(folder_.salesPath()),
            testing::recordBytes({record(1, U"大米", 500, 12, 3, 88, 7)}));
  EXPECT_EQ(folder_.stockRecord(1).quantity, 7);
  leave();

  const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), folder_.path());
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(readBytes(books[0].folder + "/dat2.dat"), full);
  const testing::TempFolder out;
  const std::vector<CsvExport> exports =
      exportCsv(posixFileSystem(), folder_.path(), out.path(), localTimeNow);
  ASSERT_EQ(exports.size(), 4u);  // the table's last
  EXPECT_EQ(exports[1].rows, 1u);
  EXPECT_EQ(exports[2].path, out.file("sales-2026-03-07-181500.csv"));
  EXPECT_EQ(exports[2].rows, static_cast<std::uint64_t>(kMaxRecordNumber));
}

// A write refused at any step of the press: the press is undone, saleCounter stays, and the
// same press goes through once the disk takes every write.
TEST_F(CounterSaleTest, APressWhoseWriteFailsLeavesTheCounterAndTheFiles) {
  folder_.writeStock({kRice});
  load();
  const Bytes stockBefore = readBytes(folder_.stockPath());

  int failingWrite = 1;
  for (;; ++failingWrite) {
    ASSERT_LT(failingWrite, 100) << "the press never went through";
    SCOPED_TRACE("write " + std::to_string(failingWrite) + " refused");
    fileSystem_.failCall(Call::Write, failingWrite, ENOSPC);
    try {
      sell("7", "3");
      break;
    } catch (const StoreError& error) {
      EXPECT_EQ(error.kind(), ErrorKind::DiskFull);
    }
    fileSystem_.clearFaults();
    EXPECT_EQ(readBytes(folder_.stockPath()), stockBefore);
    EXPECT_TRUE(readBytes(folder_.salesPath()).empty());
    EXPECT_EQ(state_.saleCounter, 0);
  }

  fileSystem_.clearFaults();
  EXPECT_GT(failingWrite, 2) << "a sale writes two records, so at least two writes were refused";
  EXPECT_EQ(folder_.salesRecord(1), record(1, U"大米", 500, 12, 3, 88, 7));
  EXPECT_EQ(folder_.stockRecord(1).quantity, 7);
  EXPECT_EQ(state_.saleCounter, 1);
}

}  // namespace
}  // namespace korvane
