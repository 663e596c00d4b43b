/*
 * Builds a ReportLine by walking its shape's row in order, taking the name as text and every other
 * item as a 16-bit number from numberOf.
 */
#include "report/report_line.h"

namespace korvane {

Text itemText(const ReportItem& item) {
  if (const auto* text = std::get_if<Text>(&item.value)) return *text;
  return Text(IntegerItemChars(std::get<std::int16_t>(item.value)).view());
}

const GoodsRecord& noRecord() {
  static const GoodsRecord none;
  return none;
}

ReportLine lineOf(LineShape shape, const GoodsRecord& record, std::int16_t given) {
  ReportLine line;
  line.items.reserve(itemsOf(shape).size());
  for (const ShapeItem& item : itemsOf(shape)) {
    ReportItem& added = line.items.emplace_back();
    added.followUp = item.followUp;
    // The name needs its own branch: numberOf can only answer 0 for it.
    if (item.value == ShapeValue::Name)
      added.value.emplace<Text>(record.name);
    else
      added.value.emplace<std::int16_t>(numberOf(item.value, record, given));
  }
  return line;
}

}  // namespace korvane
