#include "screens/goods_entry.h"

#include <algorithm>
#include <utility>

#include "records/conversions.h"
#include "records/product_code.h"
#include "screens/box_names.h"

namespace korvane {

namespace {

std::int16_t quantityEntry(const TypedGoods& typed, std::int16_t emptyQuantity) {
  return typed.quantity.empty() ? emptyQuantity : numberEntry(typed.quantity, kQuantityBox);
}

}  // namespace

GoodsLookedUp lookUpGoods(Store& store, const TypedGoods& typed, std::int16_t emptyQuantity) {
  const BarcodeEntry barcode = barcodeEntry(typed.barcode, kBarcodeBox);
  if (barcode.kind == BarcodeEntry::Kind::MisreadScan)
    return {.entry = {}, .refused = refusedBarcode(kMisreadScanMessage)};
  GoodsLookedUp goods{
      .entry = {.barcode = barcode.shortBarcode, .quantity = quantityEntry(typed, emptyQuantity)},
      .refused = std::nullopt};
  if (!isCountableQuantity(goods.entry.quantity)) {
    goods.refused = refusedQuantity();
    return goods;
  }
  if (barcode.productCode) {
    const std::optional<std::int16_t> shortBarcode =
        store.productCodes().shortBarcodeOf(*barcode.productCode);
    if (!shortBarcode) {
      goods.refused = refusedBarcode(productCodeNotBookedInMessage(*barcode.productCode));
      return goods;
    }
    goods.entry.barcode = *shortBarcode;
  }
  return goods;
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
  // This flag, not the message, is what makes showGoodsOutcome keep the typed text.
  outcome.refused = true;
  return outcome;
}

PressOutcome refusedBarcode(std::string message) {
  PressOutcome outcome;
  outcome.message = std::move(message);
  outcome.refused = true;
  outcome.box = kBarcodeBox;
  return outcome;
}

}  // namespace korvane
