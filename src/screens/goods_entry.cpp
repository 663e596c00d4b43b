#include "screens/goods_entry.h"

#include <algorithm>

#include "records/conversions.h"
#include "screens/box_names.h"

namespace korvane {

GoodsEntry goodsEntry(const TypedGoods& typed, std::int16_t emptyQuantity) {
  GoodsEntry entry;
  entry.barcode = numberEntry(typed.barcode, kBarcodeBox);
  entry.quantity =
      typed.quantity.empty() ? emptyQuantity : numberEntry(typed.quantity, kQuantityBox);
  return entry;
}

std::optional<std::vector<PiecesTaken>> piecesInFileOrder(Store& store, int channel,
                                                          GoodsRecord& working,
                                                          const GoodsEntry& entry) {
  std::vector<PiecesTaken> taken;
  std::int16_t left = entry.quantity;
  scanRecords(store, channel, working, [&](int recordNumber, const GoodsRecord& stock) {
    if (left == 0 || stock.barcode != entry.barcode || stock.quantity <= 0) return;
    const std::int16_t pieces = std::min(left, stock.quantity);
    taken.push_back({recordNumber, stock, pieces});
    left = static_cast<std::int16_t>(left - pieces);
  });
  if (left > 0) return std::nullopt;
  return taken;
}

bool isCountableQuantity(std::int16_t quantity) {
  return quantity > 0;
}

PressOutcome refusedQuantity() {
  PressOutcome outcome;
  outcome.message = kQuantityBelowOneMessage;
  outcome.refused = true;
  return outcome;
}

}  // namespace korvane
