// The two boxes that the counter sale and the two return screens share: the barcode of the goods
// and a quantity of them. Each press converts both before it reads any data file; the barcode
// box takes a maker's product code too (records/product_code.h), which the table of product codes
// turns into the short barcode the records carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "press/store.h"
#include "records/goods_record.h"
#include "report/press_outcome.h"

namespace korvane {

// Told to the clerk when the quantity typed is 0 or less.
inline constexpr const char* kQuantityBelowOneMessage = "数量必须大于零";

// What an empty quantity box stands for on all three screens, as at every till: one scan of a
// barcode sells, takes back or returns one piece.
inline constexpr std::int16_t kPiecesForAnEmptyQuantity = 1;

// What the clerk typed: the barcode of the goods and how many pieces.
struct TypedGoods {
  Text barcode;
  Text quantity;
};

// The same as numbers.
struct GoodsEntry {
  std::int16_t barcode = 0;
  std::int16_t quantity = 0;
};

// The goods a press acts on, or the press it gets instead, which changes nothing.
struct GoodsLookedUp {
  GoodsEntry entry;
  std::optional<PressOutcome> refused;
};

// The two boxes converted, the barcode box by barcodeEntry and then the quantity box by number
// entry: an empty barcode box gives 0, and an empty quantity box `emptyQuantity` (a box holding
// blanks is not empty: it reads as 0). In this order:
//   - a misread scan is refused (kMisreadScanMessage) before the quantity is read;
//   - a quantity of 0 or less is refused (refusedQuantity) before any file is read;
//   - a product code is looked up in the table of product codes (Store::productCodes, which
//     raises for a damaged table) and stands for its short barcode; a code the table does not
//     hold is refused (productCodeNotBookedInMessage).
// A refusal about the barcode names the barcode box (kBarcodeBox) as its box, for the clerk to
// scan again or mend. Overflow names the box that holds the number (kBarcodeBox or
// kQuantityBox), the barcode's first.
GoodsLookedUp lookUpGoods(Store& store, const TypedGoods& typed, std::int16_t emptyQuantity);

// What one stock record gives to a sale or a return to the supplier: the record as read, and
// the pieces taken from it.
struct PiecesTaken {
  int recordNumber = 0;
  GoodsRecord stock;
  std::int16_t pieces = 0;
};

// The `entry.quantity` pieces of the goods `entry.barcode`, taken from the stock records on
// `channel` that carry the barcode in file order (the oldest purchase first), each giving what it
// holds (only a positive quantity counts) until the quantity is covered, so that a press acts
// once however many restocks carry the barcode. None when those records hold fewer pieces
// together. Reads each record into `working`; writes nothing.
std::optional<std::vector<PiecesTaken>> piecesInFileOrder(Store& store, int channel,
                                                          GoodsRecord& working,
                                                          const GoodsEntry& entry);

// Goods are sold or returned only in quantities of one or more.
bool isCountableQuantity(std::int16_t quantity);

// The press that a quantity of 0 or less gets: it changes nothing, and its message
// kQuantityBelowOneMessage is about the quantity.
PressOutcome refusedQuantity();

// The press that what the barcode box holds gets when it names no goods the press can act on: it
// changes nothing, its message is `message` and its box the barcode box.
PressOutcome refusedBarcode(std::string message);

}  // namespace korvane
