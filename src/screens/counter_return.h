// Taking goods back at the counter (Form7): the press of its confirm button as a plain function
// over the store. The stock pass raises every stock record (channel 8) that carries the barcode
// by the quantity returned; the sales pass then lowers each sale record (channel 9) with the
// barcode that holds at least that quantity.
#pragma once

#include <string>

#include "report/press_outcome.h"
#include "screens/goods_entry.h"
#include "store/goods_record.h"
#include "store/store.h"

namespace korvane {

// The channels the screen holds the stock file and the sales file on, which its row of the screen
// catalogue has its Load open; no other screen holds them.
inline constexpr int kCounterReturnStockChannel = 8;
inline constexpr int kCounterReturnSalesChannel = 9;

// Told to the clerk when no stock record carries the barcode of the goods brought back.
inline constexpr const char* kGoodsNeverSoldMessage = "此货未售出";

// What Form7 keeps for the whole run of the program.
struct CounterReturnState {
  GoodsRecord stockWorking;  // each stock record in turn, as the stock pass reads it
  GoodsRecord saleWorking;   // each sale record in turn, as the sales pass reads it
};

// Takes `typed.quantity` pieces (R) of the goods `typed.barcode` (B) back. Stock pass, in record
// order: every stock record with B is raised by R and gets a return line (the record as read, with
// R). Sales pass, in record order, whatever the stock pass found: every sale record with B gets a
// number line holding B, and is lowered by R when it holds R or more. The message
// kGoodsNeverSoldMessage after both passes when no stock record carries B.
//
// An empty quantity box takes back kPiecesForAnEmptyQuantity; a quantity typed as 0 or less is
// refused (refusedQuantity) before any file is read. Every write of the press, those of the stock
// pass first, goes through one Store::commit after both passes; a press that raises StoreError
// has written nothing. Overflow for a box beyond -32768..32767 (barcode first), and for a stock
// record that cannot take R more (stockQuantityContext, its box() the quantity box, kQuantityBox,
// since R is what the clerk mends).
PressOutcome takeBack(Store& store, const TypedGoods& typed, CounterReturnState& state);

// The context of the Overflow for stock record `recordNumber`, whose quantity cannot take the
// pieces brought back: "第 2 号库存记录的数量：允许 -32768 到 32767".
std::string stockQuantityContext(int recordNumber);

}  // namespace korvane
