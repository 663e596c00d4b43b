#include "screens/supplier_return.h"

#include <algorithm>
#include <vector>

namespace korvane {

PressOutcome returnToSupplier(Store& store, const TypedGoods& typed, SupplierReturnState& state) {
  const GoodsEntry entry = goodsEntry(typed, kPiecesForAnEmptyQuantity);
  if (!isCountableQuantity(entry.quantity)) return refusedQuantity();

  std::int16_t left = entry.quantity;
  std::vector<RecordWrite> writes;
  PressOutcome outcome;
  scanRecords(store, kSupplierReturnStockChannel, state.working,
              [&](int recordNumber, GoodsRecord& stock) {
                if (left == 0 || stock.barcode != entry.barcode || stock.quantity <= 0) return;
                const std::int16_t pieces = std::min(left, stock.quantity);
                outcome.lines.addReturnLine(stock, pieces);
                // 0 < pieces <= quantity held, so what is left lies in 0..32766.
                stock.quantity = static_cast<std::int16_t>(stock.quantity - pieces);
                writes.push_back({kSupplierReturnStockChannel, recordNumber, stock});
                left = static_cast<std::int16_t>(left - pieces);
              });
  if (left > 0) {
    PressOutcome failed;
    failed.message = kReturnFailedMessage;
    return failed;
  }
  store.commit(writes);
  return outcome;
}

}  // namespace korvane
