#include "screens/supplier_return.h"

#include <vector>

namespace korvane {

PressOutcome returnToSupplier(Store& store, const TypedGoods& typed, SupplierReturnState& state) {
  const GoodsLookedUp goods = lookUpGoods(store, typed, kPiecesForAnEmptyQuantity);
  if (goods.refused) return *goods.refused;
  const GoodsEntry& entry = goods.entry;

  const std::optional<std::vector<PiecesTaken>> taken =
      piecesInFileOrder(store, kSupplierReturnStockChannel, state.working, entry);
  if (!taken) {
    PressOutcome failed;
    failed.message = kReturnFailedMessage;
    return failed;
  }
  std::vector<RecordWrite> writes;
  PressOutcome outcome;
  for (const PiecesTaken& from : *taken) {
    outcome.lines.addReturnLine(from.stock, from.pieces);
    GoodsRecord stock = from.stock;
    // 0 < pieces <= quantity held, so what is left lies in 0..32766.
    stock.quantity = static_cast<std::int16_t>(stock.quantity - from.pieces);
    writes.push_back({kSupplierReturnStockChannel, from.recordNumber, stock});
  }
  store.commit(writes);
  return outcome;
}

}  // namespace korvane
