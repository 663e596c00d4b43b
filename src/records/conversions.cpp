// The entry and display conversions. Both number readers first gather what they accept into a
// plain ASCII number ("-12.5e3") and let std::from_chars turn it into a double, which reads the
// same whatever locale the program runs in.
#include "records/conversions.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <system_error>

#include "base/store_error.h"

namespace korvane {
namespace {

constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;

[[noreturn]] void throwOverflow(const std::string& box) {
  throw overflowError(box);
}

// "-32768 到 32767": the range of every number of a record.
std::string int16RangeText() {
  return std::to_string(kInt16Min) + " 到 " + std::to_string(kInt16Max);
}

[[noreturn]] void throwTypeMismatch(const std::string& box) {
  throw StoreError(ErrorKind::TypeMismatch, typeMismatchContext(box)).inBox(box);
}

// A full-width form counts as its ASCII counterpart, the ideographic space as a blank.
char32_t foldWidth(char32_t c) {
  if (c >= U'\uFF01' && c <= U'\uFF5E') return c - (U'\uFF01' - U'!');
  if (c == U'\u3000') return U' ';
  return c;
}

Text foldedWidths(std::u32string_view text) {
  Text folded;
  folded.reserve(text.size());
  for (char32_t c : text) folded.push_back(foldWidth(c));
  return folded;
}

bool isDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
bool isSign(char32_t c) {
  return c == U'+' || c == U'-';
}
bool isExponentMark(char32_t c) {
  return c == U'E' || c == U'e';
}

// The value of c as a digit of the radix, or -1 when it is none.
int digitValue(char32_t c, int radix) {
  int value = radix;  // no digit of any radix
  if (isDigit(c)) value = static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') value = static_cast<int>(c - U'A') + 10;
  if (c >= U'a' && c <= U'f') value = static_cast<int>(c - U'a') + 10;
  return value < radix ? value : -1;
}

// 16 for a text that begins with &H, 8 for &O (either case), 0 otherwise.
int radixPrefix(std::u32string_view text) {
  if (text.size() < 2 || text[0] != U'&') return 0;
  if (text[1] == U'H' || text[1] == U'h') return 16;
  if (text[1] == U'O' || text[1] == U'o') return 8;
  return 0;
}

// The digits of the radix at the start of `digits` and how many there were.
struct RadixDigits {
  std::uint64_t value = 0;
  bool wider32 = false;  // the value needs more than 32 bits; `value` is then meaningless
  std::size_t count = 0;
};

RadixDigits readRadixDigits(std::u32string_view digits, int radix) {
  RadixDigits read;
  for (; read.count < digits.size(); ++read.count) {
    const int digit = digitValue(digits[read.count], radix);
    if (digit < 0) break;
    // Once past 32 bits the value can only grow, so it is not followed any further.
    if (!read.wider32) {
      read.value = read.value * radix + digit;
      read.wider32 = read.value > 0xFFFF'FFFFu;
    }
  }
  return read;
}

// 16 bits as 16-bit two's complement, else 32 bits as 32-bit two's complement.
double radixValue(const RadixDigits& read, const std::string& box) {
  if (read.wider32) throwOverflow(box);
  if (read.value <= 0xFFFFu)
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(read.value));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(read.value));
}

// True when the ASCII number, which from_chars found out of range, is too large rather than too
// small: its decimal order of magnitude (the digits before the point that follow the leading
// zeros, less the zeros after the point before the first other digit, plus the exponent) is
// positive. Out of range means that order is hundreds away from 0, so a rough count decides.
bool isBeyondLargest(std::string_view ascii) {
  std::size_t i = 0;
  if (i < ascii.size() && ascii[i] == '-') ++i;
  long order = 0;
  bool significant = false;
  for (; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i) {
    significant = significant || ascii[i] != '0';
    if (significant) ++order;
  }
  if (i < ascii.size() && ascii[i] == '.') {
    for (++i; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i) {
      significant = significant || ascii[i] != '0';
      if (!significant) --order;
    }
  }
  if (i < ascii.size() && (ascii[i] == 'e' || ascii[i] == 'E')) {
    ++i;
    const bool negative = i < ascii.size() && ascii[i] == '-';
    if (i < ascii.size() && (ascii[i] == '-' || ascii[i] == '+')) ++i;
    long exponent = 0;
    for (; i < ascii.size(); ++i) {
      if (exponent < 1'000'000) exponent = exponent * 10 + (ascii[i] - '0');
    }
    order += negative ? -exponent : exponent;
  }
  return order > 0;
}

// The double of an ASCII number in the form "-12.5e-3" (no '+' signs).
// Overflow beyond the range of a double; a number too small for a double is 0.
double asciiToDouble(const std::string& ascii, const std::string& box) {
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  assert(error == std::errc::result_out_of_range || end == ascii.data() + ascii.size());
  if (error == std::errc::result_out_of_range) {
    if (isBeyondLargest(ascii)) throwOverflow(box);
    return ascii.front() == '-' ? -0.0 : 0.0;
  }
  assert(error == std::errc{} && "the readers hand over only well-formed numbers");
  return value;
}

void appendAscii(std::string& ascii, char32_t c) {
  assert(c < 0x80);
  ascii.push_back(static_cast<char>(c));
}

// An optional sign at text[i]: a minus goes into `ascii` (a plus leaves no trace), and i steps
// past it.
void readSign(std::u32string_view text, std::size_t& i, std::string& ascii) {
  if (i >= text.size() || !isSign(text[i])) return;
  if (text[i] == U'-') ascii.push_back('-');
  ++i;
}

// Reads "sign? digits-with-one-period (e sign? digits)?" from the start of `text` into ASCII;
// an E that no digit follows is not part of the number. Empty when no digit of the mantissa was
// read.
std::string leadingDecimal(std::u32string_view text) {
  std::string ascii;
  std::size_t i = 0;
  readSign(text, i, ascii);
  bool sawDigit = false;
  bool sawPoint = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      sawDigit = true;
    } else if (text[i] == U'.' && !sawPoint) {
      sawPoint = true;
    } else {
      break;
    }
    appendAscii(ascii, text[i]);
  }
  if (!sawDigit) return {};
  if (i < text.size() && isExponentMark(text[i])) {
    std::size_t j = i + 1;
    const bool negativeExponent = j < text.size() && text[j] == U'-';
    if (j < text.size() && isSign(text[j])) ++j;
    if (j < text.size() && isDigit(text[j])) {
      ascii += negativeExponent ? "e-" : "e";
      for (; j < text.size() && isDigit(text[j]); ++j) appendAscii(ascii, text[j]);
    }
  }
  return ascii;
}

bool isBlank(char32_t c) {
  return c == U' ' || c == U'\t';
}

std::u32string_view trimmedBlanks(std::u32string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole of `text` as a number in `format`, in ASCII; nothing when it is not one.
std::optional<std::string> wholeDecimal(std::u32string_view text, const NumberFormat& format) {
  const char32_t decimalSeparator = foldWidth(format.decimalSeparator);
  const char32_t groupSeparator = foldWidth(format.groupSeparator);
  assert(decimalSeparator != groupSeparator && "a number format needs two distinct separators");

  std::string ascii;
  std::size_t i = 0;
  readSign(text, i, ascii);
  bool sawDigit = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      appendAscii(ascii, text[i]);
      sawDigit = true;
    } else if (text[i] == groupSeparator && sawDigit && i + 1 < text.size() &&
               isDigit(text[i + 1])) {
      // A group separator between two digits is dropped; anywhere else it ends the digits, and
      // the text is then no number.
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == decimalSeparator) {
    ascii.push_back('.');
    for (++i; i < text.size() && isDigit(text[i]); ++i) {
      appendAscii(ascii, text[i]);
      sawDigit = true;
    }
  }
  if (!sawDigit) return std::nullopt;
  if (i < text.size() && isExponentMark(text[i])) {
    ascii.push_back('e');
    ++i;
    readSign(text, i, ascii);
    const std::size_t exponentStart = i;
    for (; i < text.size() && isDigit(text[i]); ++i) appendAscii(ascii, text[i]);
    if (i == exponentStart) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return ascii;
}

}  // namespace

std::string overflowContext(const std::string& box) {
  const std::string range = "允许 " + int16RangeText();
  return box.empty() ? range : box + "：" + range;
}

StoreError overflowError(const std::string& box) {
  return StoreError(ErrorKind::Overflow, overflowContext(box)).markContextGivesRange().inBox(box);
}

std::string typeMismatchContext(const std::string& box) {
  const std::string wanted = "须为一个数，允许 " + int16RangeText();
  return box.empty() ? wanted : box + "：" + wanted;
}

std::int16_t numberEntry(std::u32string_view text, const std::string& box) {
  return roundToInt16(leadingNumber(text, box), box);
}

double leadingNumber(std::u32string_view text, const std::string& box) {
  Text kept;
  kept.reserve(text.size());
  for (char32_t c : text) {
    c = foldWidth(c);
    if (c != U' ' && c != U'\t' && c != U'\n' && c != U'\r') kept.push_back(c);
  }
  if (const int radix = radixPrefix(kept)) {
    const RadixDigits read = readRadixDigits(std::u32string_view(kept).substr(2), radix);
    return read.count == 0 ? 0.0 : radixValue(read, box);
  }
  const std::string ascii = leadingDecimal(kept);
  return ascii.empty() ? 0.0 : asciiToDouble(ascii, box);
}

std::int16_t roundToInt16(double value, const std::string& box) {
  if (!std::isfinite(value)) throwOverflow(box);
  // Rounded by hand rather than through the floating-point rounding mode, which some library
  // might have changed. value - floor is exact for every double.
  double rounded = std::floor(value);
  const double fraction = value - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  if (rounded < kInt16Min || rounded > kInt16Max) throwOverflow(box);
  return static_cast<std::int16_t>(rounded);
}

std::int16_t strictIntegerEntry(std::u32string_view text, const NumberFormat& format,
                                const std::string& box) {
  return roundToInt16(realFromText(text, format, box), box);
}

double realFromText(std::u32string_view text, const NumberFormat& format, const std::string& box) {
  const Text folded = foldedWidths(text);
  const std::u32string_view number = trimmedBlanks(folded);
  if (const int radix = radixPrefix(number)) {
    const std::u32string_view digits = number.substr(2);
    const RadixDigits read = readRadixDigits(digits, radix);
    if (read.count == 0 || read.count != digits.size()) throwTypeMismatch(box);
    return radixValue(read, box);
  }
  const std::optional<std::string> ascii = wholeDecimal(number, format);
  if (!ascii) throwTypeMismatch(box);
  return asciiToDouble(*ascii, box);
}

Text numberDisplay(std::int16_t value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

Text nameEntry(std::u32string_view text) {
  Text name(text.substr(0, kNameChars));
  name.resize(kNameChars, U' ');
  return name;
}

Text nameDisplay(const Text& name) {
  return name;
}

Text fromUtf8(std::string_view utf8) {
  Text text;
  text.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      text.push_back(lead);
      ++i;
      continue;
    }
    // How many continuation bytes follow the lead, and the range the first of them must lie in
    // so that the sequence is neither overlong, nor a surrogate, nor beyond U+10FFFF.
    std::size_t continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      continuations = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuations = 2;
      code = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuations = 3;
      code = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    ++i;
    bool whole = continuations > 0;
    for (std::size_t k = 0; k < continuations; ++k) {
      const auto byte = i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0;
      if (i >= utf8.size() || byte < low || byte > high) {
        whole = false;  // the byte that breaks the sequence starts the next character
        break;
      }
      code = (code << 6) | (byte & 0x3F);
      ++i;
      low = 0x80;
      high = 0xBF;
    }
    text.push_back(whole ? code : U'\uFFFD');
  }
  return text;
}

std::string toUtf8(std::u32string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (char32_t c : text) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return utf8;
}

}  // namespace korvane
