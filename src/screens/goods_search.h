// The goods search screen's one operation: listing the stock records of one maker code.
#pragma once

#include "press/store.h"
#include "records/goods_record.h"
#include "report/press_outcome.h"

namespace korvane {

// The channel the screen holds the stock file on, which its row of the screen catalogue has its
// Load open; no other screen holds it.
inline constexpr int kSearchStockChannel = 3;

// Told to the clerk when no stock record has the maker code searched for.
inline constexpr const char* kSoldOutMessage = "已售完";

// Form4's form-level state, kept for the whole run.
struct SearchState {
  GoodsRecord working;
};

// Reads `makerCode` by numberEntry as the maker code sought (an empty box seeks 0) and scans the
// stock file on the search channel, which must be open: one record line per record whose makerCode
// is that number, in record order. No match: no lines and kSoldOutMessage. Writes nothing. Overflow
// (naming the box, kSearchTermBox) for a number outside -32768..32767, before the file is read.
PressOutcome searchByMakerCode(Store& store, const Text& makerCode, SearchState& state);

}  // namespace korvane
