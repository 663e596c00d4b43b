#include "screens/stock_in.h"

#include <string>

#include "base/store_error.h"
#include "screens/box_names.h"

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

  // Every record is read, a match or not: the check never stops early.
  bool matched = false;
  scanRecords(store, kStockInStockChannel, state.working, [&](int, const GoodsRecord& stocked) {
    if (stocked.goodsNo == purchaseNumber) matched = true;
  });
  if (matched) return {{}, kPurchaseNumberTakenMessage, true};

  // The fields are read in this order, so the first bad box is the one the clerk is told about.
  GoodsRecord& entry = state.working;
  entry.goodsNo = purchaseNumber;
  entry.name = nameEntry(typed.name);
  entry.netWeight = strictIntegerEntry(typed.netWeight, format, kNetWeightBox);
  entry.unitPrice = numberEntry(typed.unitPrice, kUnitPriceBox);
  entry.quantity = numberEntry(typed.quantity, kQuantityBox);
  entry.makerCode = numberEntry(typed.makerCode, kMakerCodeBox);
  entry.barcode = numberEntry(typed.barcode, kBarcodeBox);
  store.commit({{kStockInStockChannel, purchaseNumber, entry}});
  return {};
}

}  // namespace korvane
