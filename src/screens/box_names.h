// The names the clerk knows the boxes by, the captions of the labels beside them. An error
// about a box names it so, and the tests name the boxes the same way.
#pragma once

namespace korvane {

inline constexpr const char* kPurchaseNumberBox = "进货号";  // Form1
inline constexpr const char* kNetWeightBox = "净重";         // Form1
inline constexpr const char* kUnitPriceBox = "单价";         // Form1
inline constexpr const char* kQuantityBox = "数量";          // Form1, Form6, Form7, Form8
inline constexpr const char* kMakerCodeBox = "厂家代码";     // Form1
inline constexpr const char* kBarcodeBox = "条码";           // Form1, Form6, Form7, Form8
inline constexpr const char* kSearchTermBox = "检索词";      // Form4

}  // namespace korvane
