#include "report/report_line.h"

namespace korvane {

Text itemText(const ReportItem& item) {
  if (const auto* text = std::get_if<Text>(&item.value)) return *text;
  return Text(IntegerItemChars(std::get<std::int16_t>(item.value)).view());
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
