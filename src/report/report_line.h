// A report line: what an operation prints onto its screen, as items and their follow-ups. This
// is the model only, with no Qt: the screens' operations build lines, and the shell's report
// area (report_area.h) measures and paints them.
//
// The program prints four shapes of line. Each is one row of kLineShapes below, which says what
// fills each item and what follows it; both the ReportLine values made here and the packed lines
// (report_lines.h) are made from that row, so a shape is written down once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "records/goods_record.h"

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

// What fills one item of a shape: a field of the record printed, or the number the press gives
// with it (the quantity returned, the barcode entered).
enum class ShapeValue : std::uint8_t {
  GoodsNo,
  Name,
  NetWeight,
  UnitPrice,
  Quantity,
  MakerCode,
  Barcode,
  Given,
};

struct ShapeItem {
  ShapeValue value;
  FollowUp followUp = FollowUp::Direct;
};

enum class LineShape : std::uint8_t { Record, ZonedRecord, Return, Number };

namespace shape_rows {
using enum ShapeValue;
constexpr FollowUp kZone = FollowUp::Zone;
constexpr FollowUp kEnd = FollowUp::EndOfLine;
// goodsNo, name, netWeight, unitPrice, quantity, makerCode, barcode, all direct.
inline constexpr ShapeItem kRecord[] = {{GoodsNo},  {Name},      {NetWeight},    {UnitPrice},
                                        {Quantity}, {MakerCode}, {Barcode, kEnd}};
// The same with the zone step between quantity and makerCode (the stock listing).
inline constexpr ShapeItem kZonedRecord[] = {
    {GoodsNo}, {Name}, {NetWeight}, {UnitPrice}, {Quantity, kZone}, {MakerCode}, {Barcode, kEnd}};
// goodsNo, name, netWeight, the quantity returned, makerCode, barcode.
inline constexpr ShapeItem kReturn[] = {{GoodsNo}, {Name},      {NetWeight},
                                        {Given},   {MakerCode}, {Barcode, kEnd}};
// One number alone.
inline constexpr ShapeItem kNumber[] = {{Given, kEnd}};
}  // namespace shape_rows

// The items of each shape in order, by LineShape.
inline constexpr std::span<const ShapeItem> kLineShapes[] = {
    shape_rows::kRecord, shape_rows::kZonedRecord, shape_rows::kReturn, shape_rows::kNumber};

constexpr std::span<const ShapeItem> itemsOf(LineShape shape) {
  return kLineShapes[std::size_t(shape)];
}

// Every shape is a line of one to seven items whose last item, and no other, ends the line: so a
// page takes packed lines of these shapes in without measuring them (ReportPage::print).
consteval bool everyShapeEndsWithItsLastItem() {
  for (std::span<const ShapeItem> items : kLineShapes) {
    if (items.empty() || items.size() > 7) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
      if ((items[i].followUp == FollowUp::EndOfLine) != (i + 1 == items.size())) return false;
  }
  return true;
}
static_assert(everyShapeEndsWithItsLastItem());

// The number an item of a shape prints for the record and the number given; not for Name.
constexpr std::int16_t numberOf(ShapeValue value, const GoodsRecord& record, std::int16_t given) {
  switch (value) {
    case ShapeValue::GoodsNo:
      return record.goodsNo;
    case ShapeValue::NetWeight:
      return record.netWeight;
    case ShapeValue::UnitPrice:
      return record.unitPrice;
    case ShapeValue::Quantity:
      return record.quantity;
    case ShapeValue::MakerCode:
      return record.makerCode;
    case ShapeValue::Barcode:
      return record.barcode;
    case ShapeValue::Given:
      return given;
    case ShapeValue::Name:
      break;
  }
  return 0;
}

// The line of that shape for the record and the number given.
ReportLine lineOf(LineShape shape, const GoodsRecord& record, std::int16_t given = 0);

// The record a number line is made with: it prints none of its fields.
const GoodsRecord& noRecord();

// The four shapes, by name.
inline ReportLine recordLine(const GoodsRecord& record) {
  return lineOf(LineShape::Record, record);
}
inline ReportLine zonedRecordLine(const GoodsRecord& record) {
  return lineOf(LineShape::ZonedRecord, record);
}
inline ReportLine returnLine(const GoodsRecord& record, std::int16_t quantityReturned) {
  return lineOf(LineShape::Return, record, quantityReturned);
}
inline ReportLine numberLine(std::int16_t value) {
  return lineOf(LineShape::Number, noRecord(), value);
}

}  // namespace korvane
