// The warehouse browse screen's one operation: showing the stock file one record per press,
// record 1 first, a notice once the last record has been shown, then record 1 again.
#pragma once

#include <array>
#include <cstdint>

#include "press/store.h"
#include "records/goods_record.h"

namespace korvane {

// The channel the screen holds the stock file on, which its row of the screen catalogue has its
// Load open; no other screen holds it.
inline constexpr int kBrowseStockChannel = 2;

// What is shown in place of a record once the last one has been shown: the first for goodsNo to
// makerCode, the second for the barcode.
inline constexpr const char32_t* kBackToFirstNotice = U"回到第一个纪录";
inline constexpr const char32_t* kBackToFirstBarcodeNotice = U"回到一个记录";

// What one press shows: a text for each of the seven fields, in record order (goodsNo, name,
// netWeight, unitPrice, quantity, makerCode, barcode).
using ShownFields = std::array<Text, 7>;

// Form3's form-level state, kept for the whole run: loading the screen leaves it be, and only
// leaveBrowse resets it.
struct BrowseState {
  // 0: browsing has not started; otherwise the record number the next press shows.
  std::int16_t browseCursor = 0;
  // Record 32767 has been shown: the cursor cannot count past it, so this stands for "one past
  // the last record" there, and the next press shows the notice.
  bool pastHighestRecord = false;
  GoodsRecord working;
};

// What one press of the query button shows, read from the stock file on the browse channel,
// which must be open. The record count is taken anew at each press, so records another screen
// adds are reached. When the cursor stands at a record, that record is shown (numberDisplay for
// the six numbers, nameDisplay for the name) and the cursor moves on; when it stands past the
// last record (or the file is empty), the notice is shown and the cursor goes back to 1. Raises
// only the store's errors.
ShownFields showNextRecord(Store& store, BrowseState& state);

// What leaving the screen (its exit button, or closing its window) does to the state: browsing
// starts over at record 1 the next time.
void leaveBrowse(BrowseState& state);

}  // namespace korvane
