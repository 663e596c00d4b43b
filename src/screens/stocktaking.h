// The stocktaking screen's two operations: listing the whole stock file and the whole sales file,
// one line per record in record order, whatever the record holds.
#pragma once

#include "press/store.h"
#include "records/goods_record.h"
#include "report/press_outcome.h"

namespace korvane {

// The channels the screen holds the stock file and the sales file on, which its row of the screen
// catalogue has its Load open; no other screen holds them.
inline constexpr int kStocktakingStockChannel = 4;
inline constexpr int kStocktakingSalesChannel = 7;

// Form5's form-level state, kept for the whole run: one working record per file.
struct StocktakingState {
  GoodsRecord stockWorking, salesWorking;
};

// One zoned record line per record of the stock file on the stocktaking stock channel (which
// must be open); an empty file gives no lines. Never a message; writes nothing; raises only the
// store's errors.
PressOutcome stockListing(Store& store, StocktakingState& state);

// One record line per record of the sales file on the stocktaking sales channel, as above.
PressOutcome salesListing(Store& store, StocktakingState& state);

}  // namespace korvane
