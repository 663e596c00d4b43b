// The table of product codes and its text. The decode takes only the layout the encode writes,
// so a table read and written again is the same bytes, and anything else is refused for a reason
// a person can mend by hand.
#include "records/product_code_table.h"

#include <algorithm>
#include <cassert>
#include <tuple>
#include <vector>

#include "base/byte_fields.h"

namespace korvane {
namespace {

constexpr std::string_view kVersionPrefix = "korvane product codes ";
constexpr std::string_view kCheckPrefix = "check ";
constexpr std::size_t kCheckHexDigits = 8;
constexpr std::size_t kShortBarcodeMaxDigits = 5;

std::string checkLine(std::uint32_t checksum) {
  return std::string(kCheckPrefix) + hex8(checksum) + "\n";
}

bool allDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// The checksum a check line (without its line feed) names; nullopt for another line.
std::optional<std::uint32_t> checksumNamedBy(std::string_view line) {
  if (!line.starts_with(kCheckPrefix) || line.size() != kCheckPrefix.size() + kCheckHexDigits)
    return std::nullopt;
  const std::optional<std::uint64_t> checksum =
      digitsValue(line.substr(kCheckPrefix.size()), 16, kCheckHexDigits);
  if (!checksum) return std::nullopt;
  return static_cast<std::uint32_t>(*checksum);
}

DecodedTable refused(TableFault fault, std::size_t line) {
  return {.table = std::nullopt, .fault = fault, .line = line};
}

// A line of a code ("6901234567892 1", without its line feed) added to the table, or the fault
// that keeps it out.
std::optional<TableFault> addLine(ProductCodeTable& table, std::string_view line) {
  const auto blank = line.find(' ');
  if (blank == std::string_view::npos) return TableFault::LineOfAnotherShape;
  const std::string_view digits = line.substr(0, blank);
  const std::string_view number = line.substr(blank + 1);
  const bool codeShape = (digits.size() == 8 || digits.size() == 13) && allDigits(digits);
  // The number as the encode writes it: no sign, no leading zero (0 itself is a number, outside).
  const bool numberShape = allDigits(number) && (number.size() == 1 || number.front() != '0');
  if (!codeShape || !numberShape) return TableFault::LineOfAnotherShape;

  const std::optional<ProductCode> code = ProductCode::fromDigits(digits);
  if (!code) return TableFault::WrongCheckDigit;
  if (number.size() > kShortBarcodeMaxDigits) return TableFault::ShortBarcodeOutside;
  // Five digits at most, so the value fits an int.
  const int shortBarcode = static_cast<int>(*digitsValue(number, 10, kShortBarcodeMaxDigits));
  if (shortBarcode < kFirstShortBarcode || shortBarcode > kLastShortBarcode)
    return TableFault::ShortBarcodeOutside;
  if (table.shortBarcodeOf(*code)) return TableFault::CodeTwice;
  if (table.size() == kMaxProductCodes) return TableFault::TooManyCodes;
  const bool added = table.add(*code, static_cast<std::int16_t>(shortBarcode));
  assert(added && "every reason add refuses for is told above");
  (void)added;
  return std::nullopt;
}

}  // namespace

std::optional<std::int16_t> ProductCodeTable::shortBarcodeOf(const ProductCode& code) const {
  const auto found = codes_.find(code);
  if (found == codes_.end()) return std::nullopt;
  return found->second;
}

bool ProductCodeTable::add(const ProductCode& code, std::int16_t shortBarcode) {
  if (shortBarcode < kFirstShortBarcode || shortBarcode > kLastShortBarcode) return false;
  if (codes_.size() >= kMaxProductCodes) return false;
  return codes_.emplace(code, shortBarcode).second;
}

std::string encodeProductCodeTable(const ProductCodeTable& table) {
  // In the order the codes were given their short barcodes, which is how a person reads the
  // shop's goods; the codes of one short barcode in the order of their digits.
  std::vector<std::pair<std::int16_t, const ProductCode*>> lines;
  lines.reserve(table.size());
  for (const auto& [code, shortBarcode] : table.codes()) lines.emplace_back(shortBarcode, &code);
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, *a.second) < std::tie(b.first, *b.second);
  });

  std::string text = std::string(kProductCodeTableFirstLine) + "\n";
  for (const auto& [shortBarcode, code] : lines)
    text += code->digits() + " " + std::to_string(shortBarcode) + "\n";
  return text + checkLine(crc32Of(text));
}

TableReading readProductCodeTableLeniently(std::string_view text) {
  TableReading reading;
  const auto firstEnd = text.find('\n');
  const std::string_view first = text.substr(0, firstEnd);
  if (firstEnd == std::string_view::npos || first != kProductCodeTableFirstLine) {
    const bool versioned = first.starts_with(kVersionPrefix) &&
                           allDigits(first.substr(kVersionPrefix.size())) &&
                           firstEnd != std::string_view::npos;
    reading.faults.push_back({versioned ? TableFault::OtherVersion : TableFault::NotATable, 1});
    return reading;
  }

  // The check line is the last: everything before it is what its checksum was made of.
  std::size_t checkStart = text.size();
  if (text.ends_with('\n')) checkStart = text.rfind('\n', text.size() - 2) + 1;
  const std::optional<std::uint32_t> checksum =
      checkStart > firstEnd && checkStart < text.size()
          ? checksumNamedBy(text.substr(checkStart, text.size() - 1 - checkStart))
          : std::nullopt;
  if (!checksum) {
    reading.faults.push_back({TableFault::NoChecksum, 0});
    // The lines that stand whole; a last one that means to be the check line is not a code's.
    checkStart = text.rfind('\n') + 1;
    const std::size_t lastStart = text.rfind('\n', checkStart - 2) + 1;
    if (lastStart > firstEnd && text.substr(lastStart).starts_with(kCheckPrefix.substr(0, 5)))
      checkStart = lastStart;
  } else if (*checksum != crc32Of(text.substr(0, checkStart))) {
    reading.faults.push_back({TableFault::ChecksumDisagrees, 0});
  }

  std::size_t lineNumber = 1;
  for (std::size_t at = firstEnd + 1; at < checkStart;) {
    const std::size_t end = text.find('\n', at);
    ++lineNumber;
    if (const auto fault = addLine(reading.table, text.substr(at, end - at)))
      reading.faults.push_back({*fault, lineNumber});
    at = end + 1;
  }
  return reading;
}

DecodedTable decodeProductCodeTable(std::string_view text) {
  TableReading reading = readProductCodeTableLeniently(text);
  if (!reading.faults.empty())
    return refused(reading.faults.front().fault, reading.faults.front().line);
  return {.table = std::move(reading.table), .fault = TableFault::NotATable, .line = 0};
}

const char* tableFaultText(TableFault fault) {
  switch (fault) {
    case TableFault::NotATable:
      return "不是 Korvane 的商品条码表";
    case TableFault::OtherVersion:
      return "是另一版本的商品条码表，这个 Korvane 读不了";
    case TableFault::NoChecksum:
      return "缺少末尾的校验行，文件可能不完整";
    case TableFault::ChecksumDisagrees:
      return "内容与校验行不符，文件已损坏";
    case TableFault::LineOfAnotherShape:
      return "这一行不是“商品条码 短条码”的格式";
    case TableFault::WrongCheckDigit:
      return "商品条码的校验位不对";
    case TableFault::ShortBarcodeOutside:
      return "短条码不在 1 到 32767 之间";
    case TableFault::CodeTwice:
      return "同一个商品条码出现了两次";
    case TableFault::TooManyCodes:
      return "商品条码超过 32767 个";
  }
  assert(false && "every fault has its text");
  return "";
}

std::optional<std::int16_t> smallestFreeShortBarcode(std::span<const std::int16_t> stockBarcodes,
                                                     const ProductCodeTable& table) {
  std::vector<bool> taken(kLastShortBarcode + 1, false);
  for (const std::int16_t barcode : stockBarcodes) {
    if (barcode >= kFirstShortBarcode) taken[barcode] = true;
  }
  for (const auto& [code, shortBarcode] : table.codes()) taken[shortBarcode] = true;
  for (int barcode = kFirstShortBarcode; barcode <= kLastShortBarcode; ++barcode) {
    if (!taken[barcode]) return static_cast<std::int16_t>(barcode);
  }
  return std::nullopt;
}

}  // namespace korvane
