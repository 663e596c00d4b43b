#include "screens/counter_return.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "records/conversions.h"
#include "screens/box_names.h"

namespace korvane {
namespace {

constexpr int kMaxQuantity = std::numeric_limits<std::int16_t>::max();

std::string stockQuantityBox(int recordNumber) {
  return "第 " + std::to_string(recordNumber) + " 号库存记录的数量";
}

struct Numbered {
  int recordNumber;
  GoodsRecord record;  // as read
};

// The goods a sale was made of, as the sale record keeps them.
bool soldFrom(const GoodsRecord& sale, const GoodsRecord& stock) {
  return stock.name == sale.name && stock.netWeight == sale.netWeight &&
         stock.unitPrice == sale.unitPrice && stock.makerCode == sale.makerCode;
}

// The stock record the pieces of `sale` go back into; `stock` holds the records with the
// barcode, in record order, and is not empty.
const Numbered& homeOf(const GoodsRecord& sale, const std::vector<Numbered>& stock) {
  const auto same = std::find_if(stock.begin(), stock.end(),
                                 [&](const Numbered& s) { return soldFrom(sale, s.record); });
  return same != stock.end() ? *same : stock.front();
}

}  // namespace

std::string stockQuantityContext(int recordNumber) {
  return overflowContext(stockQuantityBox(recordNumber));
}

std::string beyondTheSalesQuestion(std::int16_t returned, int heldBySales) {
  return "本销售账中此货的销售只有 " + std::to_string(heldBySales) + " 件，少于退回的 " +
         std::to_string(returned) +
         " 件（可能售于以前的销售账，或在使用本程序之前）。\n不减少任何销售记录，把这 " +
         std::to_string(returned) + " 件放回库存吗？";
}

TakeBackOutcome takeBack(Store& store, const TypedGoods& typed, CounterReturnState& state,
                         BeyondTheSales beyond) {
  const GoodsLookedUp goods = lookUpGoods(store, typed, kPiecesForAnEmptyQuantity);
  if (goods.refused) return {.press = *goods.refused, .question = {}};
  const GoodsEntry& entry = goods.entry;
  const std::int16_t returned = entry.quantity;

  std::vector<Numbered> stock;
  scanRecords(store, kCounterReturnStockChannel, state.stockWorking,
              [&](int recordNumber, const GoodsRecord& record) {
                if (record.barcode == entry.barcode) stock.push_back({recordNumber, record});
              });
  TakeBackOutcome outcome;
  if (stock.empty()) {
    outcome.press.message = kGoodsNeverSoldMessage;
    return outcome;
  }
  std::vector<Numbered> sales;
  int heldBySales = 0;
  scanRecords(store, kCounterReturnSalesChannel, state.saleWorking,
              [&](int recordNumber, const GoodsRecord& sale) {
                if (sale.barcode != entry.barcode || sale.quantity <= 0) return;
                sales.push_back({recordNumber, sale});
                heldBySales += sale.quantity;
              });

  // The pieces each stock record takes back, by record number, and the sales lowered.
  std::map<int, int> putBack;
  std::vector<RecordWrite> salesLowered;
  const bool beyondTheSales = heldBySales < returned;
  if (beyondTheSales) {
    putBack[stock.front().recordNumber] = returned;
  } else {
    std::int16_t left = returned;
    for (auto sale = sales.rbegin(); sale != sales.rend() && left > 0; ++sale) {
      const std::int16_t pieces = std::min(left, sale->record.quantity);
      putBack[homeOf(sale->record, stock).recordNumber] += pieces;
      GoodsRecord lowered = sale->record;
      // 0 < pieces <= quantity sold, so what stays sold lies in 0..32766.
      lowered.quantity = static_cast<std::int16_t>(lowered.quantity - pieces);
      salesLowered.push_back({kCounterReturnSalesChannel, sale->recordNumber, lowered});
      left = static_cast<std::int16_t>(left - pieces);
    }
  }
  // A stock record that cannot take its pieces is told before the clerk is asked anything,
  // since a yes could not be done.
  for (const Numbered& s : stock) {
    const auto pieces = putBack.find(s.recordNumber);
    if (pieces != putBack.end() && s.record.quantity > kMaxQuantity - pieces->second)
      // The quantity typed is what does not fit: the clerk mends that box.
      throw overflowError(stockQuantityBox(s.recordNumber)).inBox(kQuantityBox);
  }
  if (beyondTheSales && beyond == BeyondTheSales::Ask) {
    outcome.question = beyondTheSalesQuestion(returned, heldBySales);
    return outcome;
  }

  std::vector<RecordWrite> writes;
  for (const Numbered& s : stock) {
    const auto pieces = putBack.find(s.recordNumber);
    if (pieces == putBack.end()) continue;
    // pieces <= returned, an int16_t; the sum fits, as checked above.
    outcome.press.lines.addReturnLine(s.record, static_cast<std::int16_t>(pieces->second));
    GoodsRecord raised = s.record;
    raised.quantity = static_cast<std::int16_t>(raised.quantity + pieces->second);
    writes.push_back({kCounterReturnStockChannel, s.recordNumber, raised});
  }
  for (const RecordWrite& sale : salesLowered) {
    outcome.press.lines.addNumberLine(entry.barcode);
    writes.push_back(sale);
  }
  store.commit(writes);
  return outcome;
}

}  // namespace korvane
