#include "screens/goods_entry.h"

#include "store/conversions.h"

namespace korvane {

GoodsEntry goodsEntry(const Text& barcodeText, const Text& quantityText) {
  GoodsEntry entry;
  entry.barcode = numberEntry(barcodeText, "条码");
  entry.quantity = numberEntry(quantityText, "数量");
  return entry;
}

bool isCountableQuantity(std::int16_t quantity) {
  return quantity > 0;
}

PressOutcome refusedQuantity() {
  PressOutcome outcome;
  outcome.message = "数量必须大于零";
  outcome.refused = true;
  return outcome;
}

}  // namespace korvane
