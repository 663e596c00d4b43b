#include "screens/counter_return.h"

#include <limits>
#include <string>
#include <vector>

#include "screens/channels.h"
#include "screens/goods_entry.h"
#include "store/conversions.h"
#include "store/store_error.h"

namespace korvane {
namespace {

constexpr int kMaxQuantity = std::numeric_limits<std::int16_t>::max();

[[noreturn]] void throwStockQuantityOverflow(int recordNumber) {
  throw overflowError("第 " + std::to_string(recordNumber) + " 号库存记录的数量");
}

}  // namespace

PressOutcome takeBack(Store& store, const Text& barcodeText, const Text& quantityText,
                      CounterReturnState& state) {
  const GoodsEntry entry = goodsEntry(barcodeText, quantityText);
  if (!isCountableQuantity(entry.quantity)) return refusedQuantity();
  const std::int16_t returned = entry.quantity;

  std::vector<RecordWrite> writes;
  PressOutcome outcome;
  bool found = false;
  scanRecords(store, kCounterReturnStockChannel, state.stockWorking,
              [&](int recordNumber, GoodsRecord& stock) {
                if (stock.barcode != entry.barcode) return;
                if (stock.quantity > kMaxQuantity - returned)
                  throwStockQuantityOverflow(recordNumber);
                outcome.lines.push_back(returnLine(stock, returned));
                stock.quantity = static_cast<std::int16_t>(stock.quantity + returned);
                writes.push_back({kCounterReturnStockChannel, recordNumber, stock});
                found = true;
              });
  scanRecords(store, kCounterReturnSalesChannel, state.saleWorking,
              [&](int recordNumber, GoodsRecord& sale) {
                if (sale.barcode != entry.barcode) return;
                outcome.lines.push_back(numberLine(entry.barcode));
                if (sale.quantity < returned) return;
                // returned <= quantity sold, so what stays sold lies in 0..32766.
                sale.quantity = static_cast<std::int16_t>(sale.quantity - returned);
                writes.push_back({kCounterReturnSalesChannel, recordNumber, sale});
              });
  store.commit(writes);
  if (!found) outcome.message = "此货未售出";
  return outcome;
}

}  // namespace korvane
