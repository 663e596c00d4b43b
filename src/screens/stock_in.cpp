#include "screens/stock_in.h"

#include <optional>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "records/product_code.h"
#include "records/product_code_table.h"
#include "screens/box_names.h"
#include "screens/goods_entry.h"

namespace korvane {

std::string purchaseNumberContext(std::int16_t purchaseNumber) {
  return std::string(kPurchaseNumberBox) + " " + std::to_string(purchaseNumber) + "：允许 1 到 " +
         std::to_string(kMaxRecordNumber);
}

PressOutcome bookEntry(Store& store, const StockInEntry& typed, StockInState& state,
                       const NumberFormat& format) {
  const std::int16_t purchaseNumber = numberEntry(typed.purchaseNumber, kPurchaseNumberBox);
  // The purchase number is also the record number, so one below 1 is a bad record number, found
  // before the check: records never written read as purchase number 0 and would match it.
  if (purchaseNumber <= 0)
    throw StoreError(ErrorKind::BadRecordNumber, purchaseNumberContext(purchaseNumber))
        .inBox(kPurchaseNumberBox);

  // Every record is read, a match or not: the check never stops early. Their barcodes are the
  // short barcodes a new product code cannot be given.
  bool matched = false;
  std::vector<std::int16_t> stockBarcodes;
  scanRecords(store, kStockInStockChannel, state.working, [&](int, const GoodsRecord& stocked) {
    if (stocked.goodsNo == purchaseNumber) matched = true;
    stockBarcodes.push_back(stocked.barcode);
  });
  if (matched)
    return {.lines = {}, .message = kPurchaseNumberTakenMessage, .refused = true, .box = {}};

  // The fields are read in this order, so the first bad box is the one the clerk is told about.
  GoodsRecord& entry = state.working;
  entry.goodsNo = purchaseNumber;
  entry.name = nameEntry(typed.name);
  entry.netWeight = strictIntegerEntry(typed.netWeight, format, kNetWeightBox);
  entry.unitPrice = numberEntry(typed.unitPrice, kUnitPriceBox);
  entry.quantity = numberEntry(typed.quantity, kQuantityBox);
  entry.makerCode = numberEntry(typed.makerCode, kMakerCodeBox);
  const BarcodeEntry barcode = barcodeEntry(typed.barcode, kBarcodeBox);
  if (barcode.kind == BarcodeEntry::Kind::MisreadScan) return refusedBarcode(kMisreadScanMessage);
  if (!barcode.productCode) {
    entry.barcode = barcode.shortBarcode;
    store.commit({{kStockInStockChannel, purchaseNumber, entry}});
    return {};
  }

  ProductCodeTable table = store.productCodes();
  if (const std::optional<std::int16_t> booked = table.shortBarcodeOf(*barcode.productCode)) {
    entry.barcode = *booked;
    store.commit({{kStockInStockChannel, purchaseNumber, entry}});
    return {};
  }
  const std::optional<std::int16_t> given = smallestFreeShortBarcode(stockBarcodes, table);
  // A table that holds the most codes it may refuses one more even where codes share a short
  // barcode and so leave one free.
  if (!given || !table.add(*barcode.productCode, *given))
    return refusedBarcode(kNoShortBarcodeFreeMessage);
  entry.barcode = *given;
  store.commit({{kStockInStockChannel, purchaseNumber, entry}}, table);
  PressOutcome outcome;
  outcome.message = productCodeGivenMessage(*barcode.productCode, *given);
  return outcome;
}

}  // namespace korvane
