// A report line: what an operation prints onto its screen, as items and their follow-ups. This
// is the model only, with no Qt: the screens' operations build lines, and the shell's report
// area (report_area.h) measures and paints them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "store/goods_record.h"

namespace korvane {

enum class FollowUp {
  Direct,     // the next item begins where this one ends
  Zone,       // the next item begins at the next print zone, strictly to the right
  EndOfLine,  // the line ends after this item
};

struct ReportItem {
  std::variant<std::int16_t, Text> value;
  FollowUp followUp = FollowUp::Direct;

  friend bool operator==(const ReportItem&, const ReportItem&) = default;
};

// One to seven items; the last is followed by EndOfLine.
struct ReportLine {
  std::vector<ReportItem> items;

  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

// An item's characters: an integer as a blank or minus sign, its digits and one trailing blank
// (0 is " 0 ", -7 is "-7 "); a text as it is.
Text itemText(const ReportItem& item);
// An integer item's characters, written to `out` (room for 8); returns how many.
std::size_t numberChars(std::int16_t value, char32_t* out);

// The four shapes the program prints.
// goodsNo, name, netWeight, unitPrice, quantity, makerCode, barcode, all direct.
ReportLine recordLine(const GoodsRecord& record);
// The same with the zone step between quantity and makerCode (the stock listing).
ReportLine zonedRecordLine(const GoodsRecord& record);
// goodsNo, name, netWeight, the quantity returned, makerCode, barcode.
ReportLine returnLine(const GoodsRecord& record, std::int16_t quantityReturned);
// One number alone.
ReportLine numberLine(std::int16_t value);

}  // namespace korvane
