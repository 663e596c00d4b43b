#include "screens/supplier_return.h"

#include <vector>

namespace korvane {

PressOutcome returnToSupplier(Store& store, const TypedGoods& typed, SupplierReturnState& state) {
  const GoodsEntry entry = goodsEntry(typed, kPiecesForAnEmptyQuantity);
  if (!isCountableQuantity(entry.quantity)) return refusedQuantity();
  const std::int16_t returned = entry.quantity;

  std::vector<RecordWrite> writes;
  PressOutcome outcome;
  scanRecords(store, kSupplierReturnStockChannel, state.working,
              [&](int recordNumber, GoodsRecord& stock) {
                if (stock.barcode != entry.barcode || stock.quantity < returned) return;
                outcome.lines.addReturnLine(stock, returned);
                // 0 < returned <= quantity held, so what is left lies in 0..32766.
                stock.quantity = static_cast<std::int16_t>(stock.quantity - returned);
                writes.push_back({kSupplierReturnStockChannel, recordNumber, stock});
              });
  store.commit(writes);
  if (outcome.lines.empty()) outcome.message = kReturnFailedMessage;
  return outcome;
}

}  // namespace korvane
