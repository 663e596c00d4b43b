// The stock-in screen's one operation: booking goods under their purchase number. Record n of the
// stock file holds the goods with purchase number n, so a new entry is written at the record
// number equal to its purchase number; a number already in the file is refused.
#pragma once

#include "press/store.h"
#include "records/conversions.h"
#include "records/goods_record.h"
#include "report/press_outcome.h"

namespace korvane {

// The channel the screen holds the stock file on, which its row of the screen catalogue has its
// Load open; no other screen holds it.
inline constexpr int kStockInStockChannel = 1;

// Told to the clerk when the purchase number is already in the stock file.
inline constexpr const char* kPurchaseNumberTakenMessage = "此进货号已存在";

// What the clerk typed for one entry, field by field, in the order the press reads it.
struct StockInEntry {
  Text purchaseNumber;
  Text name;
  Text netWeight;
  Text unitPrice;
  Text quantity;
  Text makerCode;
  Text barcode;
};

// Form1's form-level state, kept for the whole run.
struct StockInState {
  GoodsRecord working;
};

// Books one entry from the stock file on the stock-in channel, which must be open. The purchase
// number is read by numberEntry as P; a P below 1 is BadRecordNumber (its box() the purchase
// number's, kPurchaseNumberBox) before the file is read; then every record of the file is
// checked for goodsNo P.
//   - P is in the file: nothing is written and the other fields are not read; the outcome
//     carries kPurchaseNumberTakenMessage and is refused (the boxes keep what was typed).
//   - P is new: the record (the name by nameEntry, the net weight by strictIntegerEntry in
//     `format`, unit price, quantity and maker code by numberEntry, the barcode by barcodeEntry)
//     is written at record number P and synced. A short barcode is the record's barcode and the
//     outcome is empty. A maker's product code the table of product codes holds books the record
//     under its short barcode, the outcome empty too. A new code is given the smallest short
//     barcode that no stock record and no line of the table carries
//     (smallestFreeShortBarcode), and the record and the table with the code added are written
//     in one press (Store::commit with the table); the outcome's message is
//     productCodeGivenMessage, which tells the clerk the short barcode.
//   - The barcode box holds a misread scan (kMisreadScanMessage), or a new code when no short
//     barcode is free or the table holds kMaxProductCodes codes (kNoShortBarcodeFreeMessage):
//     nothing is written, and the outcome is refused about the barcode box (refusedBarcode).
// Errors, each before anything is written: Overflow for a purchase number outside
// -32768..32767 (before the file is read); on the new-record path TypeMismatch or Overflow from
// the net weight and Overflow from the four numbers after it, naming the box (box_names.h); the
// store's errors, a damaged table of product codes among them (Store::productCodes).
PressOutcome bookEntry(Store& store, const StockInEntry& typed, StockInState& state,
                       const NumberFormat& format);

// The context of the BadRecordNumber for a purchase number of 0 or less: the box, the number
// and what it may be ("进货号 0：允许 1 到 32767").
std::string purchaseNumberContext(std::int16_t purchaseNumber);

}  // namespace korvane
