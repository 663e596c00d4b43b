// Selling at the counter (Form6): the press of its confirm button as a plain function over the
// store. The pieces sold come out of the stock records (channel 5) that carry the barcode, the
// oldest purchase first, and each stock record sold from gets a sale record in the sales file
// (channel 6) under the next sale number, which is also its record number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "press/store.h"
#include "records/goods_record.h"
#include "report/press_outcome.h"
#include "screens/goods_entry.h"

namespace korvane {

// The channels the screen holds the stock file and the sales file on, which its row of the screen
// catalogue has its Load open; no other screen holds them.
inline constexpr int kCounterSaleStockChannel = 5;
inline constexpr int kCounterSaleSalesChannel = 6;

// Told to the clerk when the stock records that carry the barcode hold fewer pieces together than
// the quantity sold.
inline constexpr const char* kGoodsSoldOutMessage = "此货已售完";

// What Form6 keeps for the whole run of the program: leaving the screen does not reset it.
struct CounterSaleState {
  // The number of the last sale made; empty until the screen is first loaded in this run.
  std::optional<std::int16_t> saleCounter;
  GoodsRecord stockWorking;  // each stock record in turn, as the scan reads it
  GoodsRecord saleWorking;   // the sale record being made
};

// Starts saleCounter at the whole part of the record count of the sales file on channel 6, so
// that the sales of this run are numbered on from the last stored one and never overwrite it.
// Does nothing once saleCounter has started in this run. A sales file longer than 32767 records
// starts it at 32767: the file is full, and the next sale says so.
void startSaleCounter(Store& store, CounterSaleState& state);

// Sells `typed.quantity` pieces (Q) of the goods `typed.barcode`, once: a restock books the same
// barcode under a new purchase number, so several stock records may carry it, and together they
// give Q pieces. They are taken in record order, each giving what it holds (a record at zero or
// below gives nothing), until Q is covered. Per stock record sold from: saleCounter rises by one
// to the sale number N, the sale record (N, the stock record's name, netWeight, unitPrice, the
// pieces taken from it, its makerCode and barcode) is written at record N of the sales file, the
// stock record is written back lowered by those pieces, and the sale record's line is printed.
// When the records of the barcode hold fewer than Q pieces together, the message
// kGoodsSoldOutMessage and nothing is written.
//
// The barcode box may hold a maker's product code, which stands for its short barcode in the table
// of product codes; a misread scan, a code the table does not hold and a quantity of 0 or less
// are refused before any data file is read (lookUpGoods). An empty quantity box sells
// kPiecesForAnEmptyQuantity. Every write of the press goes through one
// Store::commit after the scan, and saleCounter moves only when that commit succeeded; a press
// that raises StoreError has written nothing and left saleCounter as it was. Overflow for a box
// beyond -32768..32767 (barcode first), and when a sale would need a number past
// kMaxRecordNumber (the sales file holds the most sales it can), with the context
// salesFileFullContext().
PressOutcome sell(Store& store, const TypedGoods& typed, CounterSaleState& state);

// The context of the Overflow for a sale that would need a number past kMaxRecordNumber:
// "销售文件已存满 32767 笔销售，无法再记录。" and how to start a new sales book.
std::string salesFileFullContext();

}  // namespace korvane
