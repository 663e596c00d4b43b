#include "screens/goods_entry.h"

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
