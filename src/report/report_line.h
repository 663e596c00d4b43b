// A report line: what an operation prints onto its screen, as items and their follow-ups. This
// is the model only, with no Qt: the screens' operations build lines, and the shell's report
// area (report_area.h) measures and paints them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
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

// An integer item's characters, held without a string of their own: a blank or minus sign, the
// digits and one trailing blank (0 is " 0 ", -7 is "-7 ", -32768 the longest at 7).
class IntegerItemChars {
 public:
  explicit IntegerItemChars(std::int16_t value) {
    const int v = value;
    char32_t digits[5];
    std::size_t count = 0;
    for (int rest = v < 0 ? -v : v; count == 0 || rest > 0; rest /= 10)
      digits[count++] = static_cast<char32_t>(U'0' + rest % 10);
    chars_[size_++] = v < 0 ? U'-' : U' ';
    while (count > 0) chars_[size_++] = digits[--count];
    chars_[size_++] = U' ';
  }

  std::u32string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char32_t, 7> chars_{};
  std::size_t size_ = 0;
};

// An item's characters: an integer's as IntegerItemChars gives them; a text as it is.
Text itemText(const ReportItem& item);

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
