#include "screens/counter_return.h"

#include <limits>
#include <string>
#include <vector>

#include "screens/box_names.h"
#include "store/conversions.h"
#include "store/store_error.h"

namespace korvane {
namespace {

constexpr int kMaxQuantity = std::numeric_limits<std::int16_t>::max();

std::string stockQuantityBox(int recordNumber) {
  return "第 " + std::to_string(recordNumber) + " 号库存记录的数量";
}

}  // namespace

std::string stockQuantityContext(int recordNumber) {
  return overflowContext(stockQuantityBox(recordNumber));
}

PressOutcome takeBack(Store& store, const TypedGoods& typed, CounterReturnState& state) {
  const GoodsEntry entry = goodsEntry(typed, kPiecesForAnEmptyQuantity);
  if (!isCountableQuantity(entry.quantity)) return refusedQuantity();
  const std::int16_t returned = entry.quantity;

  std::vector<RecordWrite> writes;
  PressOutcome outcome;
  bool found = false;
  scanRecords(store, kCounterReturnStockChannel, state.stockWorking,
              [&](int recordNumber, GoodsRecord& stock) {
                if (stock.barcode != entry.barcode) return;
                if (stock.quantity > kMaxQuantity - returned)
                  // The quantity typed is what does not fit: the clerk mends that box.
                  throw overflowError(stockQuantityBox(recordNumber)).inBox(kQuantityBox);
                outcome.lines.addReturnLine(stock, returned);
                stock.quantity = static_cast<std::int16_t>(stock.quantity + returned);
                writes.push_back({kCounterReturnStockChannel, recordNumber, stock});
                found = true;
              });
  scanRecords(store, kCounterReturnSalesChannel, state.saleWorking,
              [&](int recordNumber, GoodsRecord& sale) {
                if (sale.barcode != entry.barcode) return;
                outcome.lines.addNumberLine(entry.barcode);
                if (sale.quantity < returned) return;
                // returned <= quantity sold, so what stays sold lies in 0..32766.
                sale.quantity = static_cast<std::int16_t>(sale.quantity - returned);
                writes.push_back({kCounterReturnSalesChannel, recordNumber, sale});
              });
  store.commit(writes);
  if (!found) outcome.message = kGoodsNeverSoldMessage;
  return outcome;
}

}  // namespace korvane
