// The barcode and quantity boxes of the counter sale, counter return and supplier return
// screens: an empty quantity box is one piece, a quantity of nothing or less is refused and a
// number out of range overflows, each before any file is read, so that neither file changes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/store_error.h"
#include "disk/data_folder.h"
#include "press/product_codes_file.h"
#include "records/conversions.h"
#include "records/product_code.h"
#include "records/product_code_table.h"
#include "screens/box_names.h"
#include "screens/counter_return.h"
#include "screens/counter_sale.h"
#include "screens/goods_entry.h"
#include "screens/supplier_return.h"
#include "support/data_folder.h"
#include "support/press_checks.h"
#include "support/store_fixture.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::record;

enum class Screen { CounterSale, CounterReturn, SupplierReturn };

const char* screenName(Screen screen) {
  switch (screen) {
    case Screen::CounterSale:
      return "CounterSale";
    case Screen::CounterReturn:
      return "CounterReturn";
    case Screen::SupplierReturn:
      return "SupplierReturn";
  }
  return "";
}

void PrintTo(Screen screen, std::ostream* os) {
  *os << screenName(screen);
}

struct EntryRow {
  const char* name;
  const char* barcode;
  const char* quantity;
  const char* overflowingBox;  // nullptr: the press is refused

  friend void PrintTo(const EntryRow& row, std::ostream* os) { *os << row.name; }
};

class GoodsEntryFixture : public testing::StoreFixture {
 protected:
  // Every record carries barcode 7 and holds 5, so a press that went ahead would write.
  void SetUp() override {
    folder_.writeStock({record(1, U"大米", 500, 12, 5, 88, 7)});
    folder_.writeSales({record(1, U"大米", 500, 12, 5, 88, 7)});
    store_.openChannel(kCounterSaleStockChannel, DataFile::Stock);
    store_.openChannel(kCounterSaleSalesChannel, DataFile::Sales);
    store_.openChannel(kCounterReturnStockChannel, DataFile::Stock);
    store_.openChannel(kCounterReturnSalesChannel, DataFile::Sales);
    store_.openChannel(kSupplierReturnStockChannel, DataFile::Stock);
    startSaleCounter(store_, sale_);
  }

  PressOutcome press(Screen screen, const EntryRow& row) {
    const TypedGoods typed{.barcode = fromUtf8(row.barcode), .quantity = fromUtf8(row.quantity)};
    switch (screen) {
      case Screen::CounterSale:
        return sell(store_, typed, sale_);
      case Screen::CounterReturn:
        return takeBack(store_, typed, counterReturn_).press;
      case Screen::SupplierReturn:
        return returnToSupplier(store_, typed, supplierReturn_);
    }
    return {};
  }

  CounterSaleState sale_;
  CounterReturnState counterReturn_;
  SupplierReturnState supplierReturn_;
};

class GoodsEntryTest : public GoodsEntryFixture,
                       public ::testing::WithParamInterface<std::tuple<Screen, EntryRow>> {};

TEST_P(GoodsEntryTest, ChangesNeitherFile) {
  const auto& [screen, row] = GetParam();
  const Bytes stockBefore = readBytes(folder_.stockPath());
  const Bytes salesBefore = readBytes(folder_.salesPath());

  if (row.overflowingBox) {
    const StoreError error = testing::raisedError([&] { press(screen, row); });
    EXPECT_EQ(error.kind(), ErrorKind::Overflow);
    EXPECT_EQ(error.context(), overflowContext(row.overflowingBox));
  } else {
    const PressOutcome outcome = press(screen, row);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.message, kQuantityBelowOneMessage);
    EXPECT_TRUE(outcome.lines.empty());
  }
  EXPECT_EQ(readBytes(folder_.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(folder_.salesPath()), salesBefore);
  EXPECT_EQ(sale_.saleCounter, 1);
}

std::string rowName(const ::testing::TestParamInfo<std::tuple<Screen, EntryRow>>& info) {
  return std::string(screenName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GoodsEntryTest,
    ::testing::Combine(
        ::testing::Values(Screen::CounterSale, Screen::CounterReturn, Screen::SupplierReturn),
        ::testing::Values(EntryRow{"ZeroQuantity", "7", "0", nullptr},
                          // Blanks are not an empty box: they read as 0.
                          EntryRow{"BlankQuantity", "7", " ", nullptr},
                          EntryRow{"NegativeQuantity", "7", "-2", nullptr},
                          EntryRow{"QuantityRoundingToZero", "7", "0.5", nullptr},
                          EntryRow{"BarcodeTooLarge", "40000", "3", kBarcodeBox},
                          EntryRow{"QuantityTooLarge", "7", "40000", kQuantityBox},
                          EntryRow{"BarcodeBeforeQuantity", "40000", "-40000", kBarcodeBox},
                          EntryRow{"OverflowBeforeRefusal", "7", "-40000", kQuantityBox})),
    rowName);

// An empty quantity box is one piece on every one of the three screens, so that one scan of a
// barcode sells, takes back or returns one piece: the files as that press of "1" leaves them.
struct EmptyQuantityRow {
  Screen screen;
  std::int16_t stockLeft;  // the one stock record's quantity after the press (it held 5)
  std::vector<GoodsRecord> sales;

  friend void PrintTo(const EmptyQuantityRow& row, std::ostream* os) { PrintTo(row.screen, os); }
};

class EmptyQuantityTest : public GoodsEntryFixture,
                          public ::testing::WithParamInterface<EmptyQuantityRow> {};

TEST_P(EmptyQuantityTest, IsOnePiece) {
  const EmptyQuantityRow& row = GetParam();
  const PressOutcome outcome = press(row.screen, EntryRow{"EmptyQuantity", "7", "", nullptr});
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(outcome.message, "");
  EXPECT_EQ(readBytes(folder_.stockPath()),
            testing::recordBytes({record(1, U"大米", 500, 12, row.stockLeft, 88, 7)}));
  EXPECT_EQ(readBytes(folder_.salesPath()), testing::recordBytes(row.sales));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EmptyQuantityTest,
    ::testing::Values(
        EmptyQuantityRow{
            Screen::CounterSale,
            4,
            {record(1, U"大米", 500, 12, 5, 88, 7), record(2, U"大米", 500, 12, 1, 88, 7)}},
        EmptyQuantityRow{Screen::CounterReturn, 6, {record(1, U"大米", 500, 12, 4, 88, 7)}},
        EmptyQuantityRow{Screen::SupplierReturn, 4, {record(1, U"大米", 500, 12, 5, 88, 7)}}),
    [](const auto& info) { return std::string(screenName(info.param.screen)); });

// A maker's code in the barcode box: looked up in the table, where 6901234567892 stands for the
// one record's barcode 7. What the press refuses or raises instead, in the order it is found, and
// in each case neither data file nor the table changes.
class GoodsByCodeTest : public GoodsEntryFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  std::string tablePath() const { return folder_.file(kProductCodesFileName); }
  void writeTable(const std::string& text) const {
    testing::writeBytes(tablePath(), Bytes(text.begin(), text.end()));
  }
  static std::string tableOfRice() {
    ProductCodeTable table;
    table.add(*ProductCode::fromDigits("6901234567892"), 7);
    return encodeProductCodeTable(table);
  }
};

TEST_P(GoodsByCodeTest, ACodeActsOnItsShortBarcodeAndWhatCannotActChangesNothing) {
  const std::string rice = tableOfRice();
  const std::string damaged = rice.substr(0, rice.size() - 3) + "00\n";
  const struct {
    const char* name;
    const std::string& table;
    const char* barcode;
    const char* quantity;
    std::string told;  // empty: raises the damaged table's error
    const char* box;
  } kRows[] = {
      {"Misread", rice, "6901234567893", "1", kMisreadScanMessage, kBarcodeBox},
      {"MisreadBeforeTheQuantity", rice, "6901234567893", "40000", kMisreadScanMessage,
       kBarcodeBox},
      {"NotBookedIn", rice, "4006381333931", "1", "条码 4006381333931 还没有进过货", kBarcodeBox},
      {"UpcANotBookedIn", rice, "036000291452", "1", "条码 0036000291452 还没有进过货",
       kBarcodeBox},
      {"QuantityBeforeTheTable", damaged, "6901234567892", "0", kQuantityBelowOneMessage, ""},
      {"DamagedTable", damaged, "6901234567892", "1", "", ""},
  };
  const Bytes stockBefore = readBytes(folder_.stockPath());
  const Bytes salesBefore = readBytes(folder_.salesPath());
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    writeTable(row.table);
    const EntryRow typed{row.name, row.barcode, row.quantity, nullptr};
    if (row.told.empty()) {
      const StoreError error = testing::raisedError([&] { press(GetParam(), typed); });
      EXPECT_EQ(error.kind(), ErrorKind::Io);
      EXPECT_NE(error.context().find(kDamagedProductCodesRefusal), std::string::npos)
          << error.what();
    } else {
      const PressOutcome outcome = press(GetParam(), typed);
      EXPECT_TRUE(outcome.refused);
      EXPECT_EQ(outcome.message, row.told);
      EXPECT_EQ(outcome.box, row.box);
      EXPECT_TRUE(outcome.lines.empty());
    }
    EXPECT_EQ(readBytes(folder_.stockPath()), stockBefore);
    EXPECT_EQ(readBytes(folder_.salesPath()), salesBefore);
    EXPECT_EQ(readBytes(tablePath()), Bytes(row.table.begin(), row.table.end()));
    EXPECT_EQ(sale_.saleCounter, 1);
  }

  // The code as it is printed under the bars, blanks and all, acts on barcode 7.
  writeTable(rice);
  const PressOutcome outcome = press(GetParam(), EntryRow{"Code", "6 901234 567892", "", nullptr});
  EXPECT_FALSE(outcome.refused) << outcome.message;
  EXPECT_NE(readBytes(folder_.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(tablePath()), Bytes(rice.begin(), rice.end()));
}

INSTANTIATE_TEST_SUITE_P(Screens, GoodsByCodeTest,
                         ::testing::Values(Screen::CounterSale, Screen::CounterReturn,
                                           Screen::SupplierReturn),
                         [](const auto& info) { return std::string(screenName(info.param)); });

}  // namespace
}  // namespace korvane
