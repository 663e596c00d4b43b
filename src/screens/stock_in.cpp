#include "screens/stock_in.h"

#include <string>

#include "screens/channels.h"
#include "store/store_error.h"

namespace korvane {

std::string purchaseNumberContext(std::int16_t purchaseNumber) {
  return "进货号 " + std::to_string(purchaseNumber) + "：允许 1 到 " +
         std::to_string(kMaxRecordNumber);
}

PressOutcome bookEntry(Store& store, const StockInBoxes& boxes, StockInState& state,
                       const NumberFormat& format) {
  const std::int16_t purchaseNumber = numberEntry(boxes.text7, "进货号");
  // The purchase number is also the record number, so one below 1 is a bad record number, found
  // before the check: records never written read as purchase number 0 and would match it.
  if (purchaseNumber <= 0)
    throw StoreError(ErrorKind::BadRecordNumber, purchaseNumberContext(purchaseNumber));

  // Every record is read, a match or not: the check never stops early.
  bool matched = false;
  scanRecords(store, kStockInStockChannel, state.working, [&](int, const GoodsRecord& stocked) {
    if (stocked.goodsNo == purchaseNumber) matched = true;
  });
  if (matched) return {{}, kPurchaseNumberTakenMessage, true};

  // The boxes are read in this order, so the first bad one is the one the clerk is told about.
  GoodsRecord& entry = state.working;
  entry.goodsNo = purchaseNumber;
  entry.name = nameEntry(boxes.text1);
  entry.netWeight = strictIntegerEntry(boxes.text2, format, "净重");
  entry.unitPrice = numberEntry(boxes.text3, "单价");
  entry.quantity = numberEntry(boxes.text4, "数量");
  entry.makerCode = numberEntry(boxes.text5, "厂家代码");
  entry.barcode = numberEntry(boxes.text6, "条码");
  store.commit({{kStockInStockChannel, purchaseNumber, entry}});
  return {};
}

}  // namespace korvane
