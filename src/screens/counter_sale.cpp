#include "screens/counter_sale.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "guards/sales_book.h"

namespace korvane {
namespace {

// The sale record of Q pieces sold from `stock` under sale number N. The stock record's own
// goodsNo stays behind: in the sales file goodsNo is the sale number.
GoodsRecord saleRecord(const GoodsRecord& stock, std::int16_t saleNumber, std::int16_t quantity) {
  GoodsRecord sale = stock;
  sale.goodsNo = saleNumber;
  sale.quantity = quantity;
  return sale;
}

}  // namespace

std::string salesFileFullContext() {
  return "销售文件已存满 " + std::to_string(kMaxRecordNumber) + " 笔销售，无法再记录。" +
         kHowToStartNewSalesBook;
}

void startSaleCounter(Store& store, CounterSaleState& state) {
  if (state.saleCounter) return;
  const std::uint64_t storedSales = store.recordShape(kCounterSaleSalesChannel).wholeRecords;
  state.saleCounter = static_cast<std::int16_t>(
      std::min<std::uint64_t>(storedSales, static_cast<std::uint64_t>(kMaxRecordNumber)));
}

PressOutcome sell(Store& store, const TypedGoods& typed, CounterSaleState& state) {
  const GoodsLookedUp goods = lookUpGoods(store, typed, kPiecesForAnEmptyQuantity);
  if (goods.refused) return *goods.refused;
  const GoodsEntry& entry = goods.entry;
  startSaleCounter(store, state);

  const std::optional<std::vector<PiecesTaken>> taken =
      piecesInFileOrder(store, kCounterSaleStockChannel, state.stockWorking, entry);
  PressOutcome outcome;
  if (!taken) {
    outcome.message = kGoodsSoldOutMessage;
    return outcome;
  }

  // The sale numbers of this press are counted here and become saleCounter only once the
  // press's writes are on the disk.
  std::int16_t saleNumber = *state.saleCounter;
  std::vector<RecordWrite> writes;
  for (const PiecesTaken& from : *taken) {
    if (saleNumber == kMaxRecordNumber)
      throw StoreError(ErrorKind::Overflow, salesFileFullContext());
    ++saleNumber;
    state.saleWorking = saleRecord(from.stock, saleNumber, from.pieces);
    GoodsRecord stock = from.stock;
    // 0 < pieces taken <= quantity held, so what is left lies in 0..32766.
    stock.quantity = static_cast<std::int16_t>(stock.quantity - from.pieces);
    writes.push_back({kCounterSaleSalesChannel, saleNumber, state.saleWorking});
    writes.push_back({kCounterSaleStockChannel, from.recordNumber, stock});
    outcome.lines.addRecordLine(state.saleWorking);
  }
  store.commit(writes);
  state.saleCounter = saleNumber;
  return outcome;
}

}  // namespace korvane
