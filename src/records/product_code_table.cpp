// The table of product codes and its text. The decode takes only the layout the encode writes,
// so a table read and written again is the same bytes, and anything else is refused for a reason
// a person can mend by hand.
#include "records/product_code_table.h"

#include <algorithm>
#include <cassert>
#include <tuple>
#include <utility>
#include <variant>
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

// What is wrong with the text's first line, which ends at firstEnd; nullopt for this format's.
std::optional<TableFault> firstLineFault(std::string_view text, std::size_t firstEnd) {
  const std::string_view first = text.substr(0, firstEnd);
  if (firstEnd != std::string_view::npos && first == kProductCodeTableFirstLine)
    return std::nullopt;
  const bool versioned = first.starts_with(kVersionPrefix) &&
                         allDigits(first.substr(kVersionPrefix.size())) &&
                         firstEnd != std::string_view::npos;
  return versioned ? TableFault::OtherVersion : TableFault::NotATable;
}

DecodedTable refused(TableFault fault, std::size_t line) {
  return {.table = std::nullopt, .fault = fault, .line = line};
}

// A line of a code, read: the code, its short barcode, and where it stands.
struct CodeLine {
  ProductCode code;
  std::size_t line;
  std::int16_t shortBarcode;
};

// A number that orders codes as their digits do, one character after the other, a shorter code
// before the longer ones it begins: each of 13 places a digit from 1 to 10, or 0 past the code's
// end. 11^13 is below 2^45.
constexpr int kOrderKeyBits = 45;
std::uint64_t orderKeyOf(const ProductCode& code) {
  const std::string& digits = code.digits();
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 13; ++i)
    key = key * 11 + (i < digits.size() ? static_cast<std::uint64_t>(digits[i] - '0' + 1) : 0);
  return key;
}

// The codes' positions among `lines` sorted as the codes are, those of one code in line order,
// each as its order key above 16 bits of its position: one number a code, so that the sort moves
// and compares plain numbers. At most kMaxProductCodes + 1 lines, which 16 bits count.
static_assert(kMaxProductCodes < (1u << 16) && kOrderKeyBits + 16 <= 64);
std::vector<std::uint64_t> inOrderOfTheCodes(const std::vector<CodeLine>& lines) {
  std::vector<std::uint64_t> order;
  order.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    order.push_back(orderKeyOf(lines[i].code) << 16 | i);
  std::sort(order.begin(), order.end());
  return order;
}

// The code of a line ("6901234567892 1", without its line feed), or the fault of the line itself
// (a code twice and a table too long are faults of the lines together).
std::variant<CodeLine, TableFault> readLine(std::string_view line, std::size_t lineNumber) {
  const auto blank = line.find(' ');
  if (blank == std::string_view::npos) return TableFault::LineOfAnotherShape;
  const std::string_view digits = line.substr(0, blank);
  const std::string_view number = line.substr(blank + 1);
  const bool codeShape = (digits.size() == 8 || digits.size() == 13) && allDigits(digits);
  // The number as the encode writes it: no sign, no leading zero (0 itself is a number, outside).
  const bool numberShape = allDigits(number) && (number.size() == 1 || number.front() != '0');
  if (!codeShape || !numberShape) return TableFault::LineOfAnotherShape;

  std::optional<ProductCode> code = ProductCode::fromDigits(digits);
  if (!code) return TableFault::WrongCheckDigit;
  if (number.size() > kShortBarcodeMaxDigits) return TableFault::ShortBarcodeOutside;
  // Five digits at most, so the value fits an int.
  const int shortBarcode = static_cast<int>(*digitsValue(number, 10, kShortBarcodeMaxDigits));
  if (shortBarcode < kFirstShortBarcode || shortBarcode > kLastShortBarcode)
    return TableFault::ShortBarcodeOutside;
  return CodeLine{std::move(*code), lineNumber, static_cast<std::int16_t>(shortBarcode)};
}

// A line of a code added to the table, or the fault that keeps it out: its own, or one it has
// against the lines before it that hold.
std::optional<TableFault> addLine(ProductCodeTable& table, std::string_view line) {
  auto read = readLine(line, 0);
  if (const TableFault* lineFault = std::get_if<TableFault>(&read)) return *lineFault;
  const CodeLine& code = std::get<CodeLine>(read);
  if (table.shortBarcodeOf(code.code)) return TableFault::CodeTwice;
  if (table.size() == kMaxProductCodes) return TableFault::TooManyCodes;
  const bool added = table.add(code.code, code.shortBarcode);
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
  if (const std::optional<TableFault> fault = firstLineFault(text, firstEnd)) {
    reading.faults.push_back({*fault, 1});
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
  const auto firstEnd = text.find('\n');
  if (const std::optional<TableFault> fault = firstLineFault(text, firstEnd))
    return refused(*fault, 1);

  // The check line is the last: everything before it is what its checksum was made of.
  if (!text.ends_with('\n')) return refused(TableFault::NoChecksum, 0);
  const std::size_t checkStart = text.rfind('\n', text.size() - 2) + 1;
  const std::optional<std::uint32_t> checksum =
      checksumNamedBy(text.substr(checkStart, text.size() - 1 - checkStart));
  if (checkStart <= firstEnd || !checksum) return refused(TableFault::NoChecksum, 0);
  if (*checksum != crc32Of(text.substr(0, checkStart)))
    return refused(TableFault::ChecksumDisagrees, 0);

  // The lines are read first and the codes sorted, so that a table read at every press that takes
  // a code is put together in its order at a constant cost a code. The fault told is the one of
  // the first line at fault, as a reading line by line would find it: a line of its own fault, a
  // code that an earlier line holds, or the code one past the most a table holds.
  std::vector<CodeLine> lines;
  lines.reserve(static_cast<std::size_t>(
      std::count(text.begin() + static_cast<std::ptrdiff_t>(firstEnd) + 1,
                 text.begin() + static_cast<std::ptrdiff_t>(checkStart), '\n')));
  std::optional<std::pair<std::size_t, TableFault>> fault;
  std::size_t lineNumber = 1;
  for (std::size_t at = firstEnd + 1; at < checkStart;) {
    const std::size_t end = text.find('\n', at);
    ++lineNumber;
    auto read = readLine(text.substr(at, end - at), lineNumber);
    if (const TableFault* lineFault = std::get_if<TableFault>(&read)) {
      fault = {lineNumber, *lineFault};
      break;
    }
    lines.push_back(std::move(std::get<CodeLine>(read)));
    if (lines.size() > kMaxProductCodes) {
      fault = {lineNumber, TableFault::TooManyCodes};
      break;
    }
    at = end + 1;
  }
  const std::vector<std::uint64_t> order = inOrderOfTheCodes(lines);
  const auto at = [&](std::size_t i) -> CodeLine& { return lines[order[i] & 0xFFFF]; };
  for (std::size_t i = 1; i < order.size(); ++i) {
    // A code twice is told at its second line, before a table too long at the same line.
    if (order[i] >> 16 == order[i - 1] >> 16 && (!fault || at(i).line <= fault->first))
      fault = {at(i).line, TableFault::CodeTwice};
  }
  if (fault) return refused(fault->second, fault->first);

  ProductCodeTable table;
  for (std::size_t i = 0; i < order.size(); ++i)
    table.codes_.emplace_hint(table.codes_.end(), std::move(at(i).code), at(i).shortBarcode);
  return {.table = std::move(table), .fault = TableFault::NotATable, .line = 0};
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
