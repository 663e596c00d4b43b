// Taking goods back at the counter (Form7): the press of its confirm button as a plain function
// over the store. The pieces brought back are taken off the newest sales (channel 9) of the
// barcode and go back into the stock records (channel 8) they were sold from.
#pragma once

#include <cstdint>
#include <string>

#include "press/store.h"
#include "records/goods_record.h"
#include "report/press_outcome.h"
#include "screens/goods_entry.h"

namespace korvane {

// The channels the screen holds the stock file and the sales file on, which its row of the screen
// catalogue has its Load open; no other screen holds them.
inline constexpr int kCounterReturnStockChannel = 8;
inline constexpr int kCounterReturnSalesChannel = 9;

// Told to the clerk when no stock record carries the barcode of the goods brought back.
inline constexpr const char* kGoodsNeverSoldMessage = "此货未售出";

// What Form7 keeps for the whole run of the program.
struct CounterReturnState {
  GoodsRecord stockWorking;  // each stock record in turn, as the stock scan reads it
  GoodsRecord saleWorking;   // each sale record in turn, as the sales scan reads it
};

// Whether pieces that this sales book's sales do not hold may go back into the stock all the
// same: goods sold in an earlier sales book, or before Korvane, have no sale here to lower.
enum class BeyondTheSales {
  Ask,               // nothing is written; the press asks the clerk
  PutBackIntoStock,  // the clerk said yes: into the stock, and no sale is lowered
};

// What a take-back gives its window: the press's outcome, or a question. A question (not empty,
// UTF-8) means the press wrote nothing and printed nothing: the window asks it, and presses
// again with BeyondTheSales::PutBackIntoStock only if the clerk answers
// kPutBackIntoStockAnswer.
struct TakeBackOutcome {
  PressOutcome press;
  std::string question;
};

// The question for a return of `returned` pieces when this book's sales of the barcode hold
// `heldBySales` pieces, fewer than that.
std::string beyondTheSalesQuestion(std::int16_t returned, int heldBySales);

// The button of the question that puts the pieces back into the stock.
inline constexpr const char* kPutBackIntoStockAnswer = "放回库存";

// Takes `typed.quantity` pieces (R) of the goods `typed.barcode` (B) back, once, however many
// stock records (restocks) and sales carry B.
//
// The sale records with B are lowered newest first (from the highest record number, which is
// the sale number, down), each by what it holds (a sale at zero or below holds nothing; a sale
// may go to 0), until R is covered. Each piece goes back into the stock record it was sold from:
// the first stock record with B whose name, netWeight, unitPrice and makerCode equal the sale's,
// else the first stock record with B. One return line per stock record raised (in record order,
// the record as read with the pieces it took), then one number line (B) per sale lowered.
//
// No stock record carries B: the message kGoodsNeverSoldMessage, nothing written. This book's
// sales of B hold fewer than R pieces: with BeyondTheSales::Ask the question
// beyondTheSalesQuestion, nothing written; with PutBackIntoStock the R pieces go into the first
// stock record with B (its return line) and no sale is lowered.
//
// The barcode box may hold a maker's product code, which stands for its short barcode B in the
// table of product codes (the number line prints B); a misread scan, a code the table does not
// hold and a quantity of 0 or less are refused before any data file is read (lookUpGoods). An
// empty quantity box takes back kPiecesForAnEmptyQuantity. Every write of the press, those to the
// stock first, goes through one Store::commit after both scans; a press that raises StoreError has
// written nothing. Overflow for a box beyond -32768..32767 (barcode first), and for a stock record
// that cannot take the pieces it would get, a yes included, which is raised before any question
// (stockQuantityContext, its box() the quantity box, kQuantityBox, since R is what the clerk
// mends).
TakeBackOutcome takeBack(Store& store, const TypedGoods& typed, CounterReturnState& state,
                         BeyondTheSales beyond = BeyondTheSales::Ask);

// The context of the Overflow for stock record `recordNumber`, whose quantity cannot take the
// pieces brought back: "第 2 号库存记录的数量：允许 -32768 到 32767".
std::string stockQuantityContext(int recordNumber);

}  // namespace korvane
