// Product codes and the reading of a barcode box. A box's text is looked at as a product code
// only when its digits stand alone and their value lies beyond what a short barcode can be;
// everything else goes to the number entry untouched, so every short barcode reads as before.
#include "records/product_code.h"

#include <cassert>

#include "base/message.h"
#include "records/conversions.h"

namespace korvane {
namespace {

constexpr std::size_t kEan8Digits = 8;
constexpr std::size_t kUpcADigits = 12;
constexpr std::size_t kEan13Digits = 13;

// The largest short barcode: a record's barcode is a signed 16-bit number.
constexpr std::uint64_t kLargestShortBarcode = 32767;

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isCodeLength(std::size_t n) {
  return n == kEan8Digits || n == kUpcADigits || n == kEan13Digits;
}

// The blanks the number entry drops wherever they stand (leadingNumber, conversions.h); the
// full-width space counts as one there too.
bool isDroppedBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u3000';
}

// The ASCII digit the number entry reads c as: an ASCII digit, or its full-width form.
std::optional<char> digitOf(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<char>(c);
  if (c >= U'\uFF10' && c <= U'\uFF19') return static_cast<char>('0' + (c - U'\uFF10'));
  return std::nullopt;
}

// The text's digits when, blanks dropped, it is nothing but 8, 12 or 13 digits; nullopt
// otherwise.
std::optional<std::string> codeDigitsOf(std::u32string_view text) {
  std::string digits;
  for (const char32_t c : text) {
    if (isDroppedBlank(c)) continue;
    const std::optional<char> digit = digitOf(c);
    if (!digit || digits.size() == kEan13Digits) return std::nullopt;
    digits.push_back(*digit);
  }
  if (!isCodeLength(digits.size())) return std::nullopt;
  return digits;
}

// Whether the digits' value lies beyond the largest short barcode. At most 13 digits, so the
// value fits in 64 bits.
bool beyondShortBarcodes(std::string_view digits) {
  std::uint64_t value = 0;
  for (const char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value > kLargestShortBarcode;
}

}  // namespace

std::optional<ProductCode> ProductCode::fromDigits(std::string_view digits) {
  if (!isCodeLength(digits.size())) return std::nullopt;
  for (const char c : digits) {
    if (!isAsciiDigit(c)) return std::nullopt;
  }
  if (!checkDigitHolds(digits)) return std::nullopt;
  // A UPC-A is the EAN-13 that begins with 0: one code, whichever way the scanner sends it.
  if (digits.size() == kUpcADigits) return ProductCode("0" + std::string(digits));
  return ProductCode(std::string(digits));
}

bool checkDigitHolds(std::string_view digits) {
  assert(digits.size() >= 2 && "a check digit and at least one digit it checks");
  int sum = 0;
  int weight = 3;
  for (std::size_t i = digits.size() - 1; i-- > 0;) {
    assert(isAsciiDigit(digits[i]));
    sum += weight * (digits[i] - '0');
    weight = 4 - weight;
  }
  return (sum + (digits.back() - '0')) % 10 == 0;
}

BarcodeEntry barcodeEntry(std::u32string_view text, const std::string& box) {
  BarcodeEntry entry;
  const std::optional<std::string> digits = codeDigitsOf(text);
  if (!digits || !beyondShortBarcodes(*digits)) {
    entry.shortBarcode = numberEntry(text, box);
    return entry;
  }
  entry.productCode = ProductCode::fromDigits(*digits);
  entry.kind =
      entry.productCode ? BarcodeEntry::Kind::ProductCode : BarcodeEntry::Kind::MisreadScan;
  return entry;
}

std::string productCodeNotBookedInMessage(const ProductCode& code) {
  return fillIn(kProductCodeNotBookedInMessage, {code.digits()});
}

std::string productCodeGivenMessage(const ProductCode& code, std::int16_t shortBarcode) {
  return fillIn(kProductCodeGivenMessage, {code.digits(), std::to_string(shortBarcode)});
}

}  // namespace korvane
