// Returning goods to the supplier (Form8): the press of its confirm button as a plain function
// over the store. The pieces returned come out of the stock records (channel 10) that carry the
// barcode, the oldest purchase first. The sales file plays no part.
#pragma once

#include "press/store.h"
#include "records/goods_record.h"
#include "report/press_outcome.h"
#include "screens/goods_entry.h"

namespace korvane {

// The channel the screen holds the stock file on, which its row of the screen catalogue has its
// Load open; no other screen holds it.
inline constexpr int kSupplierReturnStockChannel = 10;

// Told to the clerk when the stock records that carry the barcode hold fewer pieces together than
// the quantity returned.
inline constexpr const char* kReturnFailedMessage = "退货失败";

// What Form8 keeps for the whole run of the program.
struct SupplierReturnState {
  GoodsRecord working;  // each stock record in turn, as the scan reads it
};

// Returns `typed.quantity` pieces (R) of the goods `typed.barcode` to the supplier, once: the
// stock records that carry the barcode (a restock is a record of its own) are taken in record
// order, each giving what it holds (a record at zero or below gives nothing, none goes below
// zero), until R is covered. Each record taken from is lowered by the pieces it gave and gets a
// return line (the record as read, with those pieces). When they hold fewer than R pieces
// together, the message kReturnFailedMessage and nothing is written.
//
// The barcode box may hold a maker's product code, which stands for its short barcode in the table
// of product codes; a misread scan, a code the table does not hold and a quantity of 0 or less
// are refused before the data file is read (lookUpGoods). An empty quantity box returns
// kPiecesForAnEmptyQuantity. The press's writes go through one
// Store::commit after the scan; a press that raises StoreError has written nothing. Overflow
// for a box beyond -32768..32767 (barcode first).
PressOutcome returnToSupplier(Store& store, const TypedGoods& typed, SupplierReturnState& state);

}  // namespace korvane
