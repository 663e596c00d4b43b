// The makers' codes, as one check that the product code fuzz target and the replay test share.
// The input is read twice:
//   - as the text of a barcode box (UTF-8): barcodeEntry reads it as a short barcode exactly when
//     numberEntry would, and as a product code or a misread scan exactly when a reference,
//     written plainly here, finds 8, 12 or 13 digits beyond 32767 (blanks dropped, full-width
//     digits as ASCII ones) whose check digit holds or does not;
//   - as the text of a table of product codes, as it is and sealed with the check line its bytes
//     would have: every text gives the table, or the fault and its line, that a reference decode
//     line by line gives, and a table the decode takes is encoded to the very same lines, only in
//     the order Korvane writes them (which is the text itself when it stands in that order), a
//     text that decodes to the same table and encodes to itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_fields.h"
#include "base/store_error.h"
#include "records/conversions.h"
#include "records/product_code.h"
#include "records/product_code_table.h"

namespace korvane::fuzz {

namespace detail {

inline const std::string kBarcodeBox = "条码";

// The text's digits, blanks dropped and full-width digits as ASCII ones, when it holds nothing but
// those; nullopt when it holds anything else or more than 13 digits.
inline std::optional<std::string> referenceDigits(const Text& text) {
  std::string digits;
  for (const char32_t c : text) {
    if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u3000') continue;
    char digit = 0;
    if (c >= U'0' && c <= U'9') digit = static_cast<char>(c);
    if (c >= U'\uFF10' && c <= U'\uFF19') digit = static_cast<char>('0' + (c - U'\uFF10'));
    if (digit == 0 || digits.size() == 13) return std::nullopt;
    digits.push_back(digit);
  }
  return digits;
}

// The check digit spelt out: the digits before it weigh 3 and 1 in turn from the right.
inline bool referenceCheckDigit(const std::string& digits) {
  int sum = 0;
  for (std::size_t i = 0; i + 1 < digits.size(); ++i) {
    const std::size_t fromTheRight = digits.size() - 2 - i;
    sum += (digits[i] - '0') * (fromTheRight % 2 == 0 ? 3 : 1);
  }
  return (10 - sum % 10) % 10 == digits.back() - '0';
}

inline std::string checkBarcodeEntry(const Text& text) {
  const std::optional<std::string> digits = referenceDigits(text);
  const bool codeShaped = digits &&
                          (digits->size() == 8 || digits->size() == 12 || digits->size() == 13) &&
                          std::stoull(*digits) > 32767;
  BarcodeEntry entry;
  try {
    entry = barcodeEntry(text, kBarcodeBox);
  } catch (const StoreError& error) {
    if (codeShaped) return "barcodeEntry raised for a text of a code's digits";
    try {
      numberEntry(text, kBarcodeBox);
    } catch (const StoreError& expected) {
      if (expected.kind() == error.kind() && expected.context() == error.context()) return {};
    }
    return std::string("barcodeEntry raised ") + error.what() + " where numberEntry does not";
  }
  if (!codeShaped) {
    if (entry.kind != BarcodeEntry::Kind::ShortBarcode) return "a short barcode read as a code";
    if (entry.shortBarcode != numberEntry(text, kBarcodeBox))
      return "a short barcode other than numberEntry's";
    return {};
  }
  const bool holds = referenceCheckDigit(*digits);
  if (!holds) {
    return entry.kind == BarcodeEntry::Kind::MisreadScan && !entry.productCode
               ? std::string()
               : "a wrong check digit not told as a misread scan: " + *digits;
  }
  const std::string expected = digits->size() == 12 ? "0" + *digits : *digits;
  if (entry.kind != BarcodeEntry::Kind::ProductCode || !entry.productCode ||
      entry.productCode->digits() != expected)
    return "the code " + *digits + " not read as " + expected;
  return {};
}

// The table text read line by line into a table by its add, as plainly as it can be said: the
// first fault met, and its line, or the table.
inline DecodedTable referenceDecode(std::string_view text) {
  const auto refused = [](TableFault fault, std::size_t line) {
    return DecodedTable{.table = std::nullopt, .fault = fault, .line = line};
  };
  const std::string first = std::string(kProductCodeTableFirstLine) + "\n";
  if (!text.starts_with(first)) {
    const std::string_view line = text.substr(0, text.find('\n'));
    const std::string_view prefix = "korvane product codes ";
    const std::string_view version =
        line.starts_with(prefix) ? line.substr(prefix.size()) : std::string_view();
    const bool versioned = text.find('\n') != std::string_view::npos && !version.empty() &&
                           version.find_first_not_of("0123456789") == std::string_view::npos;
    return refused(versioned ? TableFault::OtherVersion : TableFault::NotATable, 1);
  }
  if (!text.ends_with('\n') || text.size() < first.size() + 15)
    return refused(TableFault::NoChecksum, 0);
  const std::string_view check = text.substr(text.size() - 15);
  const std::string_view hex = check.substr(6, 8);
  if (!check.starts_with("check ") ||
      hex.find_first_not_of("0123456789abcdef") != std::string::npos ||
      (text.size() > first.size() + 15 && text[text.size() - 16] != '\n'))
    return refused(TableFault::NoChecksum, 0);
  const std::string_view body = text.substr(0, text.size() - 15);
  if (hex != hex8(crc32Of(body))) return refused(TableFault::ChecksumDisagrees, 0);

  ProductCodeTable table;
  std::size_t lineNumber = 1;
  for (std::size_t at = first.size(); at < body.size();) {
    const std::size_t end = body.find('\n', at);
    const std::string_view line = body.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    const std::size_t blank = line.find(' ');
    const std::string_view digits = line.substr(0, blank);
    const std::string_view number =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    const auto allDigits = [](std::string_view s) {
      return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (blank == std::string_view::npos || (digits.size() != 8 && digits.size() != 13) ||
        !allDigits(digits) || !allDigits(number) || (number.size() > 1 && number[0] == '0'))
      return refused(TableFault::LineOfAnotherShape, lineNumber);
    if (!referenceCheckDigit(std::string(digits)))
      return refused(TableFault::WrongCheckDigit, lineNumber);
    if (number.size() > 5 || std::stoi(std::string(number)) < 1 ||
        std::stoi(std::string(number)) > 32767)
      return refused(TableFault::ShortBarcodeOutside, lineNumber);
    const ProductCode code = *ProductCode::fromDigits(digits);
    if (table.shortBarcodeOf(code)) return refused(TableFault::CodeTwice, lineNumber);
    if (!table.add(code, static_cast<std::int16_t>(std::stoi(std::string(number)))))
      return refused(TableFault::TooManyCodes, lineNumber);
  }
  return {.table = std::move(table), .fault = TableFault::NotATable, .line = 0};
}

// The lines of a table's codes (between its first line and its check line), sorted.
inline std::vector<std::string_view> codeLinesOf(std::string_view table) {
  std::vector<std::string_view> lines;
  const std::size_t first = table.find('\n') + 1;
  const std::size_t check = table.rfind('\n', table.size() - 2) + 1;
  for (std::size_t at = first; at < check;) {
    const std::size_t end = table.find('\n', at);
    lines.push_back(table.substr(at, end - at));
    at = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

inline std::string checkTableText(std::string_view text) {
  const DecodedTable decoded = decodeProductCodeTable(text);
  const DecodedTable expected = referenceDecode(text);
  if (decoded.table.has_value() != expected.table.has_value() ||
      (decoded.table && *decoded.table != *expected.table) ||
      (!decoded.table && (decoded.fault != expected.fault || decoded.line != expected.line))) {
    char what[160];
    std::snprintf(
        what, sizeof what, "decode gives %s (fault %d, line %zu), the reference %s (%d, %zu)",
        decoded.table ? "a table" : "no table", static_cast<int>(decoded.fault), decoded.line,
        expected.table ? "a table" : "no table", static_cast<int>(expected.fault), expected.line);
    return what;
  }
  if (!decoded.table) return {};
  const std::string encoded = encodeProductCodeTable(*decoded.table);
  if (codeLinesOf(encoded) != codeLinesOf(text))
    return "a decoded table does not encode to the lines it was read from";
  const DecodedTable again = decodeProductCodeTable(encoded);
  if (!again.table || *again.table != *decoded.table ||
      encodeProductCodeTable(*again.table) != encoded)
    return "an encoded table does not read back as itself";
  return {};
}

}  // namespace detail

// Empty when barcodeEntry and the table's decode and encode hold for the input, else the first
// disagreement.
inline std::string checkProductCodes(const std::uint8_t* data, std::size_t size) {
  using namespace detail;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (std::string failure = checkBarcodeEntry(fromUtf8(bytes)); !failure.empty()) return failure;
  if (std::string failure = checkTableText(bytes); !failure.empty()) return failure;
  // Sealed, so that the lines themselves are read and not only the checksum refused.
  const std::string sealed = std::string(bytes) + "check " + hex8(crc32Of(bytes)) + "\n";
  if (std::string failure = checkTableText(sealed); !failure.empty()) return "sealed: " + failure;
  return {};
}

}  // namespace korvane::fuzz
