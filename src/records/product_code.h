// The codes the makers print on their goods (EAN-13, EAN-8, UPC-A), and what the clerk typed or
// scanned into a barcode box read as one of them or as the short barcode every record carries.
//
// The records keep a barcode as a signed 16-bit number, which a maker's code never fits in; the
// table of product codes (product_code_table.h) gives each code the short barcode its records
// carry. A box's text is read so (barcodeEntry):
//   - A number in -32768..32767 is a short barcode exactly as the number entry reads it
//     (numberEntry, conversions.h), whatever its length: "01001" is 1001, "12abc" is 12, the empty
//     box is 0. So is a code whose value fits, such as "00001007": its digits are a short barcode.
//   - Otherwise a text of 8, 12 or 13 digits is a product code when its check digit holds, and a
//     misread scan when it does not (the scanner or the clerk dropped or changed a digit).
//   - Anything else raises what the number entry raises (Overflow naming the box for
//     "123456789", "-6901234567892" or "6901234567892x").
// The digits are seen as the number entry sees them: a full-width digit (０ to ９, what an input
// method types in its full-width mode) is its ASCII digit, and blanks (space, tab, line feed,
// carriage return, the ideographic space U+3000) are dropped wherever they stand, so the code as
// it is printed under the bars, "6 901234 567892", reads as 6901234567892.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace korvane {

// What the counter screens tell the clerk. A scan whose check digit does not hold: nothing is
// written, and the clerk scans again or types the digits printed on the goods.
inline constexpr const char* kMisreadScanMessage =
    "条码没有读对（校验位不符），请重新扫描，或照着包装上的数字输入";
// A product code the table does not hold, %1 its digits (productCodeNotBookedInMessage).
inline constexpr const char* kProductCodeNotBookedInMessage = "条码 %1 还没有进过货";
// Stock-in's line for a new product code, %1 its digits and %2 the short barcode it was given
// (productCodeGivenMessage).
inline constexpr const char* kProductCodeGivenMessage = "条码 %1 记作短条码 %2";

// A maker's code: 13 ASCII digits (EAN-13, and UPC-A as the EAN-13 with a leading 0) or 8
// (EAN-8), whose last digit is the check digit of the others. An EAN-8 is kept as it is, never
// widened to 13.
class ProductCode {
 public:
  // The code of 8, 12 or 13 ASCII digits whose check digit holds, a 12-digit one with a 0 put
  // before it; nullopt for anything else (another length, a character that is no ASCII digit, a
  // wrong check digit).
  static std::optional<ProductCode> fromDigits(std::string_view digits);

  // 13 or 8 ASCII digits.
  const std::string& digits() const { return digits_; }

  friend auto operator<=>(const ProductCode&, const ProductCode&) = default;

 private:
  explicit ProductCode(std::string digits) : digits_(std::move(digits)) {}
  std::string digits_;
};

// Whether the last of `digits` (ASCII digits, at least two) is the check digit of those before
// it: counted from the digit next to it leftwards, the digits weigh 3, 1, 3, 1, ..., and the
// check digit brings their sum up to a multiple of 10. One rule for EAN-13, EAN-8 and UPC-A.
bool checkDigitHolds(std::string_view digits);

// What a barcode box holds, read as the file header says.
struct BarcodeEntry {
  enum class Kind {
    ShortBarcode,  // shortBarcode is the number
    ProductCode,   // productCode is the code
    MisreadScan,   // 8, 12 or 13 digits beyond -32768..32767 whose check digit does not hold
  };
  Kind kind = Kind::ShortBarcode;
  std::int16_t shortBarcode = 0;
  std::optional<ProductCode> productCode;
};

// Reads the text of a barcode box as the file header says. Raises what numberEntry(text, box)
// raises for a text that is neither a short barcode nor 8, 12 or 13 digits.
BarcodeEntry barcodeEntry(std::u32string_view text, const std::string& box = {});

// "条码 6901234567892 还没有进过货".
std::string productCodeNotBookedInMessage(const ProductCode& code);

// "条码 6901234567892 记作短条码 1".
std::string productCodeGivenMessage(const ProductCode& code, std::int16_t shortBarcode);

}  // namespace korvane
