#include "screens/goods_search.h"

#include "records/conversions.h"
#include "screens/box_names.h"

namespace korvane {

PressOutcome searchByMakerCode(Store& store, const Text& makerCode, SearchState& state) {
  const std::int16_t makerCodeSought = numberEntry(makerCode, kSearchTermBox);

  PressOutcome outcome;
  scanRecords(store, kSearchStockChannel, state.working, [&](int, const GoodsRecord& stocked) {
    // The maker code is compared as the number its display reads back as, and
    // realFromText(numberDisplay(v)) is exactly v for every integer, so comparing the integers
    // is the same comparison.
    if (stocked.makerCode == makerCodeSought) outcome.lines.addRecordLine(stocked);
  });
  if (outcome.lines.empty()) outcome.message = kSoldOutMessage;
  return outcome;
}

}  // namespace korvane
