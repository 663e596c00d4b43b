/*
 * Scans one file from end to end per call and turns each record into a report line, with no filter
 * and no message.
 */
#include "screens/stocktaking.h"

namespace korvane {

PressOutcome stockListing(Store& store, StocktakingState& state) {
  PressOutcome outcome;
  scanRecords(store, kStocktakingStockChannel, state.stockWorking,
              [&](int, const GoodsRecord& stocked) { outcome.lines.addZonedRecordLine(stocked); });
  return outcome;
}

// Sales lines are plain record lines, while stock lines are zoned; each scan has its own working
// record.
PressOutcome salesListing(Store& store, StocktakingState& state) {
  PressOutcome outcome;
  scanRecords(store, kStocktakingSalesChannel, state.salesWorking,
              [&](int, const GoodsRecord& sale) { outcome.lines.addRecordLine(sale); });
  return outcome;
}

}  // namespace korvane
