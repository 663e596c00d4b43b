// Returning goods to the supplier over real files: the stock file on disk after each press, the
// return lines and the message.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "records/conversions.h"
#include "screens/supplier_return.h"
#include "support/data_folder.h"
#include "support/press_checks.h"
#include "support/store_fixture.h"

namespace korvane {
namespace {

using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::withQuantity;

// Barcode 7 in the first and the last record, holding 10 and 4; barcode 9 between, holding 3.
const GoodsRecord kRice = record(101, U"大米", 500, 12, 10, 88, 7);
const GoodsRecord kSoySauce = record(102, U"酱油", 250, 6, 3, 31, 9);
// Differs from the first record in quantity but shares its barcode, so one press can lower both,
// or only the larger.
const GoodsRecord kSmallRice = record(103, U"大米小袋", 100, 3, 4, 88, 7);

// One press on the three-record stock file. stockAfter is the whole file afterwards, untouched
// records included, and an empty message means that something was returned.
struct SupplierReturnRow {
  const char* name;
  const char* barcode;
  const char* quantity;
  std::vector<GoodsRecord> stockAfter;
  std::vector<ReportLine> lines;
  const char* message;

  // GoogleTest calls this to print the parameter, so a failure shows the row's name rather than
  // its bytes.
  friend void PrintTo(const SupplierReturnRow& row, std::ostream* os) { *os << row.name; }
};

class SupplierReturnTest : public testing::StoreFixture,
                           public ::testing::WithParamInterface<SupplierReturnRow> {
 protected:
  // Fresh for each row, like the files, so no row depends on the one before.
  SupplierReturnState state_;
};

TEST_P(SupplierReturnTest, ReturnsTheQuantityOnceTheOldestPurchaseFirst) {
  const SupplierReturnRow& row = GetParam();
  folder_.writeStock({kRice, kSoySauce, kSmallRice});
  store_.openChannel(kSupplierReturnStockChannel, DataFile::Stock);  // Form8's Load

  const PressOutcome outcome = returnToSupplier(
      store_, {.barcode = fromUtf8(row.barcode), .quantity = fromUtf8(row.quantity)}, state_);

  EXPECT_EQ(readBytes(folder_.stockPath()), recordBytes(row.stockAfter));
  EXPECT_EQ(outcome.lines, row.lines);
  EXPECT_EQ(outcome.message, row.message);
  EXPECT_FALSE(outcome.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SupplierReturnTest,
    ::testing::Values(SupplierReturnRow{"TheFirstRecordHoldsEnough",
                                        "7",
                                        "3",
                                        {withQuantity(kRice, 7), kSoySauce, kSmallRice},
                                        {returnLine(kRice, 3)},
                                        ""},
                      SupplierReturnRow{"OnlyTheLargerHoldsEnough",
                                        "7",
                                        "5",
                                        {withQuantity(kRice, 5), kSoySauce, kSmallRice},
                                        {returnLine(kRice, 5)},
                                        ""},
                      // The first record gives all it holds, the last the rest.
                      SupplierReturnRow{
                          "MoreThanTheFirstHolds",
                          "7",
                          "12",
                          {withQuantity(kRice, 0), kSoySauce, withQuantity(kSmallRice, 2)},
                          {returnLine(kRice, 10), returnLine(kSmallRice, 2)},
                          ""},
                      SupplierReturnRow{"MoreThanBothHold",
                                        "7",
                                        "15",
                                        {kRice, kSoySauce, kSmallRice},
                                        {},
                                        kReturnFailedMessage},
                      SupplierReturnRow{"ExactlyWhatARecordHolds",
                                        "9",
                                        "3",
                                        {kRice, withQuantity(kSoySauce, 0), kSmallRice},
                                        {returnLine(kSoySauce, 3)},
                                        ""},
                      SupplierReturnRow{"OneMoreThanAnyHolds",
                                        "9",
                                        "4",
                                        {kRice, kSoySauce, kSmallRice},
                                        {},
                                        kReturnFailedMessage},
                      SupplierReturnRow{"NoRecordCarriesTheBarcode",
                                        "8",
                                        "1",
                                        {kRice, kSoySauce, kSmallRice},
                                        {},
                                        kReturnFailedMessage},
                      SupplierReturnRow{"HalfRoundsToEvenDown",
                                        "7",
                                        "2.5",
                                        {withQuantity(kRice, 8), kSoySauce, kSmallRice},
                                        {returnLine(kRice, 2)},
                                        ""},
                      SupplierReturnRow{"HalfRoundsToEvenUp",
                                        "7",
                                        "3.5",
                                        {withQuantity(kRice, 6), kSoySauce, kSmallRice},
                                        {returnLine(kRice, 4)},
                                        ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane
