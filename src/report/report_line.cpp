#include "report/report_line.h"

#include <cstdlib>

namespace korvane {

std::size_t numberChars(std::int16_t value, char32_t* out) {
  char digits[8];
  int count = 0;
  for (int rest = std::abs(int(value)); count == 0 || rest > 0; rest /= 10)
    digits[count++] = char('0' + rest % 10);
  std::size_t n = 0;
  out[n++] = value < 0 ? U'-' : U' ';
  while (count > 0) out[n++] = char32_t(digits[--count]);
  out[n++] = U' ';
  return n;
}

Text itemText(const ReportItem& item) {
  if (const auto* text = std::get_if<Text>(&item.value)) return *text;
  char32_t chars[8];
  return Text(chars, numberChars(std::get<std::int16_t>(item.value), chars));
}

namespace {

ReportItem number(std::int16_t v, FollowUp f = FollowUp::Direct) {
  return {v, f};
}
ReportItem text(const Text& t) {
  return {t, FollowUp::Direct};
}

}  // namespace

ReportLine recordLine(const GoodsRecord& r) {
  return {{number(r.goodsNo), text(r.name), number(r.netWeight), number(r.unitPrice),
           number(r.quantity), number(r.makerCode), number(r.barcode, FollowUp::EndOfLine)}};
}

ReportLine zonedRecordLine(const GoodsRecord& r) {
  ReportLine line = recordLine(r);
  line.items[4].followUp = FollowUp::Zone;
  return line;
}

ReportLine returnLine(const GoodsRecord& r, std::int16_t quantityReturned) {
  return {{number(r.goodsNo), text(r.name), number(r.netWeight), number(quantityReturned),
           number(r.makerCode), number(r.barcode, FollowUp::EndOfLine)}};
}

ReportLine numberLine(std::int16_t value) {
  return {{number(value, FollowUp::EndOfLine)}};
}

}  // namespace korvane
