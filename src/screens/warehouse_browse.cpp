#include "screens/warehouse_browse.h"

#include <cassert>

#include "records/conversions.h"

namespace korvane {

namespace {

ShownFields recordTexts(const GoodsRecord& r) {
  return {numberDisplay(r.goodsNo),   nameDisplay(r.name),       numberDisplay(r.netWeight),
          numberDisplay(r.unitPrice), numberDisplay(r.quantity), numberDisplay(r.makerCode),
          numberDisplay(r.barcode)};
}

ShownFields noticeTexts() {
  ShownFields texts;
  texts.fill(kBackToFirstNotice);
  texts[6] = kBackToFirstBarcodeNotice;
  return texts;
}

}  // namespace

ShownFields showNextRecord(Store& store, BrowseState& state) {
  assert(state.browseCursor >= 0 && "the cursor is 0 or a record number");
  if (state.browseCursor == 0) state.browseCursor = 1;

  // With 3 whole records, cursors 1 to 3 read a record and 4 gives the notice.
  const bool atRecord =
      !state.pastHighestRecord && static_cast<std::uint64_t>(state.browseCursor) <=
                                      store.recordShape(kBrowseStockChannel).wholeRecords;
  if (!atRecord) {
    // No record is read and the cursor stays at 1, so the next press shows record 1.
    state.browseCursor = 1;
    state.pastHighestRecord = false;
    return noticeTexts();
  }

  // The cursor moves only after the read, so a read that throws leaves it in place for the next
  // press.
  store.readRecord(kBrowseStockChannel, state.browseCursor, state.working);
  if (state.browseCursor == kMaxRecordNumber)
    state.pastHighestRecord = true;
  else
    ++state.browseCursor;
  return recordTexts(state.working);
}

void leaveBrowse(BrowseState& state) {
  state.browseCursor = 0;
  state.pastHighestRecord = false;
}

}  // namespace korvane
