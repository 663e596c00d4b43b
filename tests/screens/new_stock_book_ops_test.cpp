// The screens' operations go on after a new stock book: a counter return of goods whose records
// were all sold out finds the record the book kept for their barcode, and stock-in books the next
// free purchase number, the count of kept records plus one, and refuses the last one taken.
#include <gtest/gtest.h>

#include <algorithm>

#include "guards/stock_book_run.h"
#include "records/conversions.h"
#include "screens/counter_return.h"
#include "screens/stock_in.h"
#include "support/data_folder.h"
#include "support/full_stock.h"
#include "support/store_fixture.h"

namespace korvane {
namespace {

using testing::readBytes;
using testing::record;

class NewStockBookOpsTest : public testing::StoreFixture {};

TEST_F(NewStockBookOpsTest, AReturnOfGoodsSoldOutAndTheNextStockInFollowTheNewStockFile) {
  // Barcode 10000 is in records 4, 14004 and 28004 of the full file, each sold out; three of its
  // pieces were sold.
  testing::writeBytes(folder_.stockPath(), testing::fullStockFile());
  folder_.writeSales({record(1, U"茶", 250, 12, 3, 40, 10000)});
  const NewStockBookRun run =
      runNewStockBook(fileSystem_, folder_.path(), [] { return LocalTime{2031, 6, 1, 9, 5, 3}; });
  ASSERT_EQ(run.refused, NewStockBookRun::Refused::No) << (run.error ? run.error->what() : "");
  const std::vector<KeptStockRecord>& kept = run.done.now.kept;
  const auto tea = std::find_if(kept.begin(), kept.end(),
                                [](const KeptStockRecord& k) { return k.oldRecord == 28004; });
  ASSERT_NE(tea, kept.end()) << "the last record of the barcode sold out is kept";
  EXPECT_EQ(std::count_if(
                kept.begin(), kept.end(),
                [](const KeptStockRecord& k) { return k.oldRecord == 4 || k.oldRecord == 14004; }),
            0);
  const int last = static_cast<int>(kept.size());

  store_.openChannel(kCounterReturnStockChannel, DataFile::Stock);
  store_.openChannel(kCounterReturnSalesChannel, DataFile::Sales);
  CounterReturnState returns;
  const TakeBackOutcome back =
      takeBack(store_, {.barcode = fromUtf8("10000"), .quantity = fromUtf8("2")}, returns);
  EXPECT_EQ(back.question, "");
  EXPECT_FALSE(back.press.refused) << back.press.message;
  EXPECT_EQ(
      folder_.stockRecord(tea->newPurchaseNumber),
      record(static_cast<std::int16_t>(tea->newPurchaseNumber), U"茶", 250, 12, 2, 40, 10000));
  EXPECT_EQ(folder_.salesRecord(1), record(1, U"茶", 250, 12, 1, 40, 10000));

  store_.openChannel(kStockInStockChannel, DataFile::Stock);
  StockInState stockIn;
  const auto bookIn = [&](int purchaseNumber) {
    return bookEntry(store_,
                     {.purchaseNumber = fromUtf8(std::to_string(purchaseNumber).c_str()),
                      .name = U"面粉",
                      .netWeight = U"1000",
                      .unitPrice = U"9",
                      .quantity = U"20",
                      .makerCode = U"7",
                      .barcode = U"4321"},
                     stockIn, {});
  };
  EXPECT_EQ(bookIn(last).message, kPurchaseNumberTakenMessage);
  const PressOutcome booked = bookIn(last + 1);
  EXPECT_FALSE(booked.refused) << booked.message;
  EXPECT_EQ(readBytes(folder_.stockPath()).size(), std::size_t(last + 1) * kRecordSize);
  EXPECT_EQ(folder_.stockRecord(last + 1),
            record(static_cast<std::int16_t>(last + 1), U"面粉", 1000, 9, 20, 7, 4321));
}

}  // namespace
}  // namespace korvane
