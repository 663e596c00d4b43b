// The three presses that take or give goods by barcode, where a restock has put the barcode into
// several stock records: each press acts once, for the quantity typed. A table of named shops
// with the files' bytes after each press, and the same rule as a property over random shops,
// checked against a model of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "records/conversions.h"
#include "screens/counter_return.h"
#include "screens/counter_sale.h"
#include "screens/supplier_return.h"
#include "support/data_folder.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::DataFolder;
using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::withQuantity;

constexpr std::int16_t kCola = 1005;

// 可乐 as booked under purchase number `goodsNo` at `price`, holding `quantity`.
GoodsRecord cola(std::int16_t goodsNo, std::int16_t price, std::int16_t quantity) {
  return record(goodsNo, U"可乐", 500, price, quantity, 88, kCola);
}
const GoodsRecord kSoy = record(2, U"酱油", 250, 6, 30, 31, 9);

// Two records of 可乐: the first delivery and a restock at another price.
const std::vector<GoodsRecord> kTwoDeliveries = {cola(1, 3, 2), kSoy, cola(3, 4, 5)};
// Three, the middle one sold out.
const std::vector<GoodsRecord> kOneAtZero = {cola(1, 3, 2), cola(2, 4, 0), kSoy, cola(4, 5, 4)};
// Three, the first sold below zero (as another program may have left it).
const std::vector<GoodsRecord> kOneNegative = {cola(1, 3, -2), kSoy, cola(3, 4, 1), cola(4, 5, 3)};

// Sales of 可乐 at each of the first three prices and at one no stock record has (9), 5 pieces in
// all, newest last; between them 酱油 and 面粉, which no stock record carries.
const std::vector<GoodsRecord> kSales = {cola(1, 3, 2), record(2, U"酱油", 250, 6, 1, 31, 9),
                                         cola(3, 4, 1), cola(4, 3, 1),
                                         cola(5, 9, 1), record(6, U"面粉", 1000, 9, 3, 40, 5)};

std::vector<GoodsRecord> withSales(std::vector<GoodsRecord> records,
                                   std::vector<std::pair<int, std::int16_t>> quantities) {
  for (const auto& [n, quantity] : quantities) records[n - 1].quantity = quantity;
  return records;
}
std::vector<GoodsRecord> plus(std::vector<GoodsRecord> records, std::vector<GoodsRecord> more) {
  records.insert(records.end(), more.begin(), more.end());
  return records;
}

enum class Press { Sale, CounterReturn, CounterReturnSaidYes, SupplierReturn };

struct RestockRow {
  const char* name;
  Press press;
  std::vector<GoodsRecord> stock;
  std::int16_t barcode;
  const char* quantity;
  std::vector<GoodsRecord> stockAfter;
  std::vector<GoodsRecord> salesAfter;
  std::vector<ReportLine> lines;
  std::string message;
  std::string question;

  friend void PrintTo(const RestockRow& row, std::ostream* os) { *os << row.name; }
};

struct Pressed {
  PressOutcome outcome;
  std::string question;
};

// One press of the screen's confirm button, its channels opened as its Load opens them, with
// the screen's state as a fresh start of the program has it.
Pressed press(Store& store, Press press, std::int16_t barcode, const char* quantity) {
  const TypedGoods typed{.barcode = fromUtf8(std::to_string(barcode)),
                         .quantity = fromUtf8(quantity)};
  switch (press) {
    case Press::Sale: {
      store.openChannel(kCounterSaleStockChannel, DataFile::Stock);
      store.openChannel(kCounterSaleSalesChannel, DataFile::Sales);
      CounterSaleState state;
      return {sell(store, typed, state), ""};
    }
    case Press::CounterReturn:
    case Press::CounterReturnSaidYes: {
      store.openChannel(kCounterReturnStockChannel, DataFile::Stock);
      store.openChannel(kCounterReturnSalesChannel, DataFile::Sales);
      CounterReturnState state;
      const TakeBackOutcome outcome = takeBack(
          store, typed, state,
          press == Press::CounterReturn ? BeyondTheSales::Ask : BeyondTheSales::PutBackIntoStock);
      return {outcome.press, outcome.question};
    }
    case Press::SupplierReturn: {
      store.openChannel(kSupplierReturnStockChannel, DataFile::Stock);
      SupplierReturnState state;
      return {returnToSupplier(store, typed, state), ""};
    }
  }
  return {};
}

class RestockTableTest : public ::testing::TestWithParam<RestockRow> {};

TEST_P(RestockTableTest, EachPressActsOnceForTheQuantityTyped) {
  const RestockRow& row = GetParam();
  DataFolder folder;
  folder.writeRecords(folder.stockPath(), row.stock);
  folder.writeRecords(folder.salesPath(), kSales);
  Store store(folder.path());

  const Pressed pressed = press(store, row.press, row.barcode, row.quantity);

  EXPECT_EQ(readBytes(folder.stockPath()), recordBytes(row.stockAfter));
  EXPECT_EQ(readBytes(folder.salesPath()), recordBytes(row.salesAfter));
  EXPECT_EQ(pressed.outcome.lines, row.lines);
  EXPECT_EQ(pressed.outcome.message, row.message);
  EXPECT_EQ(pressed.question, row.question);
  EXPECT_FALSE(pressed.outcome.refused);
}

const ReportLine kColaNumber = numberLine(kCola);

INSTANTIATE_TEST_SUITE_P(
    Rows, RestockTableTest,
    ::testing::Values(
        // The counter sale: one sale record per stock record sold from, at its price.
        RestockRow{"SaleOfOneFromTheFirstDelivery",
                   Press::Sale,
                   kTwoDeliveries,
                   kCola,
                   "1",
                   {cola(1, 3, 1), kSoy, cola(3, 4, 5)},
                   plus(kSales, {cola(7, 3, 1)}),
                   {recordLine(cola(7, 3, 1))},
                   "",
                   ""},
        RestockRow{"SaleOverBothDeliveries",
                   Press::Sale,
                   kTwoDeliveries,
                   kCola,
                   "4",
                   {cola(1, 3, 0), kSoy, cola(3, 4, 3)},
                   plus(kSales, {cola(7, 3, 2), cola(8, 4, 2)}),
                   {recordLine(cola(7, 3, 2)), recordLine(cola(8, 4, 2))},
                   "",
                   ""},
        RestockRow{"SalePassesTheRecordAtZero",
                   Press::Sale,
                   kOneAtZero,
                   kCola,
                   "3",
                   {cola(1, 3, 0), cola(2, 4, 0), kSoy, cola(4, 5, 3)},
                   plus(kSales, {cola(7, 3, 2), cola(8, 5, 1)}),
                   {recordLine(cola(7, 3, 2)), recordLine(cola(8, 5, 1))},
                   "",
                   ""},
        RestockRow{"SalePassesTheNegativeRecord",
                   Press::Sale,
                   kOneNegative,
                   kCola,
                   "2",
                   {cola(1, 3, -2), kSoy, cola(3, 4, 0), cola(4, 5, 2)},
                   plus(kSales, {cola(7, 4, 1), cola(8, 5, 1)}),
                   {recordLine(cola(7, 4, 1)), recordLine(cola(8, 5, 1))},
                   "",
                   ""},
        RestockRow{"SaleOfMoreThanAllDeliveriesHold",
                   Press::Sale,
                   kOneNegative,
                   kCola,
                   "5",
                   kOneNegative,
                   kSales,
                   {},
                   kGoodsSoldOutMessage,
                   ""},

        // The counter return: the newest sales lowered, each piece back where it was sold from
        // (a sale at price 9, which no stock record has, into the first record of 可乐).
        RestockRow{"ReturnOfOneLowersTheNewestSale",
                   Press::CounterReturn,
                   kTwoDeliveries,
                   kCola,
                   "1",
                   {cola(1, 3, 3), kSoy, cola(3, 4, 5)},
                   withSales(kSales, {{5, 0}}),
                   {returnLine(cola(1, 3, 2), 1), kColaNumber},
                   "",
                   ""},
        RestockRow{"ReturnGoesBackToTheDeliveryOfItsPrice",
                   Press::CounterReturn,
                   kTwoDeliveries,
                   kCola,
                   "3",
                   {cola(1, 3, 4), kSoy, cola(3, 4, 6)},
                   withSales(kSales, {{3, 0}, {4, 0}, {5, 0}}),
                   {returnLine(cola(1, 3, 2), 2), returnLine(cola(3, 4, 5), 1), kColaNumber,
                    kColaNumber, kColaNumber},
                   "",
                   ""},
        RestockRow{"ReturnIntoTheRecordAtZero",
                   Press::CounterReturn,
                   kOneAtZero,
                   kCola,
                   "3",
                   {cola(1, 3, 4), cola(2, 4, 1), kSoy, cola(4, 5, 4)},
                   withSales(kSales, {{3, 0}, {4, 0}, {5, 0}}),
                   {returnLine(cola(1, 3, 2), 2), returnLine(cola(2, 4, 0), 1), kColaNumber,
                    kColaNumber, kColaNumber},
                   "",
                   ""},
        RestockRow{"ReturnOfAllThatWasSoldIntoTheNegativeRecord",
                   Press::CounterReturn,
                   kOneNegative,
                   kCola,
                   "5",
                   {cola(1, 3, 2), kSoy, cola(3, 4, 2), cola(4, 5, 3)},
                   withSales(kSales, {{1, 0}, {3, 0}, {4, 0}, {5, 0}}),
                   {returnLine(cola(1, 3, -2), 4), returnLine(cola(3, 4, 1), 1), kColaNumber,
                    kColaNumber, kColaNumber, kColaNumber},
                   "",
                   ""},
        RestockRow{"ReturnOfMoreThanTheSalesHoldAsks",
                   Press::CounterReturn,
                   kTwoDeliveries,
                   kCola,
                   "6",
                   kTwoDeliveries,
                   kSales,
                   {},
                   "",
                   beyondTheSalesQuestion(6, 5)},
        RestockRow{"ReturnOfMoreThanTheSalesHoldOnTheClerksYes",
                   Press::CounterReturnSaidYes,
                   kTwoDeliveries,
                   kCola,
                   "6",
                   {cola(1, 3, 8), kSoy, cola(3, 4, 5)},
                   kSales,
                   {returnLine(cola(1, 3, 2), 6)},
                   "",
                   ""},
        RestockRow{"ReturnOfGoodsSoldButInNoStockRecord",
                   Press::CounterReturn,
                   kTwoDeliveries,
                   5,
                   "1",
                   kTwoDeliveries,
                   kSales,
                   {},
                   kGoodsNeverSoldMessage,
                   ""},

        // The supplier return: out of the deliveries in record order, none below zero.
        RestockRow{"SupplierReturnOfOneFromTheFirstDelivery",
                   Press::SupplierReturn,
                   kTwoDeliveries,
                   kCola,
                   "1",
                   {cola(1, 3, 1), kSoy, cola(3, 4, 5)},
                   kSales,
                   {returnLine(cola(1, 3, 2), 1)},
                   "",
                   ""},
        RestockRow{"SupplierReturnOverBothDeliveries",
                   Press::SupplierReturn,
                   kTwoDeliveries,
                   kCola,
                   "4",
                   {cola(1, 3, 0), kSoy, cola(3, 4, 3)},
                   kSales,
                   {returnLine(cola(1, 3, 2), 2), returnLine(cola(3, 4, 5), 2)},
                   "",
                   ""},
        RestockRow{"SupplierReturnPassesTheRecordAtZero",
                   Press::SupplierReturn,
                   kOneAtZero,
                   kCola,
                   "5",
                   {cola(1, 3, 0), cola(2, 4, 0), kSoy, cola(4, 5, 1)},
                   kSales,
                   {returnLine(cola(1, 3, 2), 2), returnLine(cola(4, 5, 4), 3)},
                   "",
                   ""},
        RestockRow{"SupplierReturnPassesTheNegativeRecord",
                   Press::SupplierReturn,
                   kOneNegative,
                   kCola,
                   "3",
                   {cola(1, 3, -2), kSoy, cola(3, 4, 0), cola(4, 5, 1)},
                   kSales,
                   {returnLine(cola(3, 4, 1), 1), returnLine(cola(4, 5, 3), 2)},
                   "",
                   ""},
        RestockRow{"SupplierReturnOfMoreThanAllDeliveriesHold",
                   Press::SupplierReturn,
                   kOneAtZero,
                   kCola,
                   "7",
                   kOneAtZero,
                   kSales,
                   {},
                   kReturnFailedMessage,
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The property. The model knows only what the clerk is promised: the stock of the barcode falls
// (or rises) by exactly the quantity typed, the sales of it rise (or fall) by exactly that, the
// oldest delivery gives first, the newest sale is taken back first, and nothing else changes.

struct Shop {
  std::vector<GoodsRecord> stock;
  std::vector<GoodsRecord> sales;
};

int heldBy(const std::vector<GoodsRecord>& records, std::int16_t barcode) {
  int held = 0;
  for (const GoodsRecord& r : records)
    if (r.barcode == barcode && r.quantity > 0) held += r.quantity;
  return held;
}

int sumOf(const std::vector<GoodsRecord>& records, std::int16_t barcode) {
  int sum = 0;
  for (const GoodsRecord& r : records)
    if (r.barcode == barcode) sum += r.quantity;
  return sum;
}

// Only the quantity of a record of the barcode may have changed, and in the one direction.
void expectOnlyQuantitiesOf(const std::vector<GoodsRecord>& before,
                            const std::vector<GoodsRecord>& after, std::int16_t barcode,
                            int direction, const char* file) {
  ASSERT_EQ(after.size(), before.size()) << file;
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(std::string(file) + " record " + std::to_string(i + 1));
    if (before[i].barcode != barcode) {
      EXPECT_EQ(after[i], before[i]);
      continue;
    }
    EXPECT_EQ(withQuantity(after[i], before[i].quantity), before[i]);
    EXPECT_GE((after[i].quantity - before[i].quantity) * direction, 0);
  }
}

// Records that were taken from lie before the last one that gave, each given up to zero: the
// oldest first. `order` lists the record indexes in the order they are to give.
void expectTakenInOrder(const std::vector<GoodsRecord>& before,
                        const std::vector<GoodsRecord>& after, std::int16_t barcode,
                        const std::vector<std::size_t>& order, const char* file) {
  bool someLaterGave = false;
  for (auto i = order.rbegin(); i != order.rend(); ++i) {
    if (before[*i].barcode != barcode) continue;
    const bool gave = after[*i].quantity != before[*i].quantity;
    if (someLaterGave && before[*i].quantity > 0) {
      EXPECT_EQ(after[*i].quantity, 0) << file << " record " << *i + 1 << " gave not all first";
    }
    if (gave) {
      EXPECT_GE(after[*i].quantity, 0) << file << " record " << *i + 1;
    }
    someLaterGave = someLaterGave || gave;
  }
}

std::vector<GoodsRecord> recordsOf(const std::string& path) {
  const testing::Bytes bytes = readBytes(path);
  std::vector<GoodsRecord> records;
  for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    RecordBytes one;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, one.begin());
    records.push_back(decodeRecord(one));
  }
  return records;
}

std::vector<std::size_t> firstToLast(std::size_t n) {
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  return order;
}

std::vector<std::size_t> lastToFirst(std::size_t n) {
  std::vector<std::size_t> order = firstToLast(n);
  std::reverse(order.begin(), order.end());
  return order;
}

// Where the pieces of a sale belong: the model's own reading of "sold from".
std::size_t stockRecordOfSale(const std::vector<GoodsRecord>& stock, const GoodsRecord& sale) {
  std::optional<std::size_t> first;
  for (std::size_t i = 0; i < stock.size(); ++i) {
    if (stock[i].barcode != sale.barcode) continue;
    if (!first) first = i;
    if (stock[i].name == sale.name && stock[i].netWeight == sale.netWeight &&
        stock[i].unitPrice == sale.unitPrice && stock[i].makerCode == sale.makerCode)
      return i;
  }
  return *first;
}

Shop randomShop(std::mt19937& random) {
  const auto pick = [&](int low, int high) {
    return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  const Text names[] = {U"可乐", U"雪碧"};
  Shop shop;
  const int stockRecords = pick(0, 6);
  for (int n = 1; n <= stockRecords; ++n)
    shop.stock.push_back(record(static_cast<std::int16_t>(n), names[pick(0, 1)], 500, pick(1, 3),
                                pick(-1, 7), 88, pick(1, 2)));
  const int saleRecords = pick(0, 6);
  for (int n = 1; n <= saleRecords; ++n)
    shop.sales.push_back(record(static_cast<std::int16_t>(n), names[pick(0, 1)], 500, pick(1, 3),
                                pick(-1, 5), 88, pick(1, 2)));
  return shop;
}

TEST(RestockPropertyTest, AfterAnyPressThePiecesMovedAreTheQuantityTyped) {
  std::mt19937 random(21);  // fixed, so a failure is the same failure when run again
  const Press presses[] = {Press::Sale, Press::CounterReturn, Press::CounterReturnSaidYes,
                           Press::SupplierReturn};
  int acted[4] = {};  // the presses that went ahead, by kind
  for (int run = 0; run < 500; ++run) {
    const Shop shop = randomShop(random);
    const Press kind = presses[std::uniform_int_distribution<int>(0, 3)(random)];
    const auto barcode =
        static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, 3)(random));
    const int quantity = std::uniform_int_distribution<int>(1, 6)(random);
    SCOPED_TRACE("run " + std::to_string(run) + ": press " + std::to_string(int(kind)) +
                 " of barcode " + std::to_string(barcode) + ", " + std::to_string(quantity) +
                 " pieces");

    DataFolder folder;
    folder.writeRecords(folder.stockPath(), shop.stock);
    folder.writeRecords(folder.salesPath(), shop.sales);
    Store store(folder.path());
    const Pressed pressed = press(store, kind, barcode, std::to_string(quantity).c_str());
    const std::vector<GoodsRecord> stock = recordsOf(folder.stockPath());
    const std::vector<GoodsRecord> sales = recordsOf(folder.salesPath());
    const bool unchanged = stock == shop.stock && sales == shop.sales;
    const std::size_t lines = pressed.outcome.lines.size();

    switch (kind) {
      case Press::Sale: {
        if (heldBy(shop.stock, barcode) < quantity) {
          EXPECT_TRUE(unchanged);
          EXPECT_EQ(pressed.outcome.message, kGoodsSoldOutMessage);
          break;
        }
        expectOnlyQuantitiesOf(shop.stock, stock, barcode, -1, "stock");
        expectTakenInOrder(shop.stock, stock, barcode, firstToLast(stock.size()), "stock");
        EXPECT_EQ(sumOf(shop.stock, barcode) - sumOf(stock, barcode), quantity);
        ASSERT_GE(sales.size(), shop.sales.size());
        EXPECT_TRUE(std::equal(shop.sales.begin(), shop.sales.end(), sales.begin()));
        const std::vector<GoodsRecord> made(sales.begin() + std::ptrdiff_t(shop.sales.size()),
                                            sales.end());
        EXPECT_EQ(sumOf(made, barcode), quantity);
        std::size_t soldFrom = 0;
        for (std::size_t i = 0; i < stock.size(); ++i) {
          if (stock[i].quantity == shop.stock[i].quantity) continue;
          // One sale per record sold from, in record order, at that record's price.
          ASSERT_LT(soldFrom, made.size());
          const GoodsRecord& sale = made[soldFrom];
          EXPECT_EQ(sale.goodsNo, std::int16_t(shop.sales.size() + soldFrom + 1));
          GoodsRecord expected = shop.stock[i];
          expected.goodsNo = sale.goodsNo;
          expected.quantity = static_cast<std::int16_t>(shop.stock[i].quantity - stock[i].quantity);
          EXPECT_EQ(sale, expected);
          ++soldFrom;
        }
        EXPECT_EQ(soldFrom, made.size());
        EXPECT_EQ(lines, made.size());
        EXPECT_EQ(pressed.outcome.message, "");
        ++acted[int(kind)];
        break;
      }
      case Press::CounterReturn:
      case Press::CounterReturnSaidYes: {
        if (std::none_of(shop.stock.begin(), shop.stock.end(),
                         [&](const GoodsRecord& r) { return r.barcode == barcode; })) {
          EXPECT_TRUE(unchanged);
          EXPECT_EQ(pressed.outcome.message, kGoodsNeverSoldMessage);
          break;
        }
        const bool beyond = heldBy(shop.sales, barcode) < quantity;
        if (beyond && kind == Press::CounterReturn) {
          EXPECT_TRUE(unchanged);
          EXPECT_EQ(pressed.question,
                    beyondTheSalesQuestion(std::int16_t(quantity), heldBy(shop.sales, barcode)));
          EXPECT_EQ(lines, 0u);
          break;
        }
        EXPECT_EQ(pressed.question, "");
        expectOnlyQuantitiesOf(shop.stock, stock, barcode, +1, "stock");
        expectOnlyQuantitiesOf(shop.sales, sales, barcode, -1, "sales");
        EXPECT_EQ(sumOf(stock, barcode) - sumOf(shop.stock, barcode), quantity);
        if (beyond) {
          EXPECT_EQ(sales, shop.sales) << "the clerk's yes lowers no sale";
        } else {
          EXPECT_EQ(sumOf(shop.sales, barcode) - sumOf(sales, barcode), quantity);
          expectTakenInOrder(shop.sales, sales, barcode, lastToFirst(sales.size()), "sales");
          // Each piece went back to the stock record it was sold from.
          std::vector<int> expectedRise(stock.size());
          for (std::size_t j = 0; j < sales.size(); ++j)
            if (sales[j].quantity != shop.sales[j].quantity)
              expectedRise[stockRecordOfSale(shop.stock, shop.sales[j])] +=
                  shop.sales[j].quantity - sales[j].quantity;
          for (std::size_t i = 0; i < stock.size(); ++i)
            EXPECT_EQ(stock[i].quantity - shop.stock[i].quantity, expectedRise[i])
                << "stock record " << i + 1;
        }
        std::size_t changed = 0;
        for (std::size_t i = 0; i < stock.size(); ++i) changed += stock[i] != shop.stock[i];
        for (std::size_t j = 0; j < sales.size(); ++j) changed += sales[j] != shop.sales[j];
        EXPECT_EQ(lines, changed);
        EXPECT_EQ(pressed.outcome.message, "");
        ++acted[int(kind)];
        break;
      }
      case Press::SupplierReturn: {
        if (heldBy(shop.stock, barcode) < quantity) {
          EXPECT_TRUE(unchanged);
          EXPECT_EQ(pressed.outcome.message, kReturnFailedMessage);
          break;
        }
        EXPECT_EQ(sales, shop.sales);
        expectOnlyQuantitiesOf(shop.stock, stock, barcode, -1, "stock");
        expectTakenInOrder(shop.stock, stock, barcode, firstToLast(stock.size()), "stock");
        EXPECT_EQ(sumOf(shop.stock, barcode) - sumOf(stock, barcode), quantity);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < stock.size(); ++i) changed += stock[i] != shop.stock[i];
        EXPECT_EQ(lines, changed);
        EXPECT_EQ(pressed.outcome.message, "");
        ++acted[int(kind)];
        break;
      }
    }
  }
  // The random shops are no use if most presses of a kind are refused.
  for (int kind = 0; kind < 4; ++kind) EXPECT_GT(acted[kind], 20) << "press " << kind;
}

}  // namespace
}  // namespace korvane
