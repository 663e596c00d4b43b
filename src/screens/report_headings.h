// What each press that prints makes, named for the printouts and the saved files: the title, and
// the columns of its lines named as the screens' labels name the fields (Form1's "进货号",
// "品名", ... ; a sale record's number is its "销售号").
#pragma once

#include "widgets/report_heading.h"

namespace korvane {

// goodsNo, name, netWeight, unitPrice, quantity, makerCode, barcode of a stock record.
inline constexpr const char* kStockRecordColumns[] = {"进货号", "品名",     "净重", "单价",
                                                      "数量",   "厂家代码", "条码"};
// The same of a sale record, whose goodsNo is its sale number.
inline constexpr const char* kSaleRecordColumns[] = {"销售号", "品名",     "净重", "单价",
                                                     "数量",   "厂家代码", "条码"};
// A return line: the stock record's goodsNo, name, netWeight, the quantity entered, then its
// makerCode and barcode.
inline constexpr const char* kReturnColumns[] = {"进货号", "品名",     "净重",
                                                 "数量",   "厂家代码", "条码"};

// Form4 "开始检索".
inline constexpr ReportHeading kGoodsSearchHeading{"货品", "检索", kStockRecordColumns};
// Form5 "库 存 盘 点" and "销 售 盘 点".
inline constexpr ReportHeading kStockListingHeading{"库存", "盘点", kStockRecordColumns};
inline constexpr ReportHeading kSalesListingHeading{"销售", "盘点", kSaleRecordColumns};
// Form6 "确    定".
inline constexpr ReportHeading kCounterSaleHeading{"柜台", "销售", kSaleRecordColumns};
// Form7 "确   定": its return lines; the number lines between them hold the barcode of each
// sale record found.
inline constexpr ReportHeading kCounterReturnHeading{"柜台", "退货", kReturnColumns};
// Form8 "确   定".
inline constexpr ReportHeading kSupplierReturnHeading{"业务", "退货", kReturnColumns};

}  // namespace korvane
