// The number boxes, as one check that the number entry fuzz target and the replay test share.
// Each conversion is compared with a reference reader of its own, written plainly over a
// std::string: regular expressions find the number, the C library's strtod_l and strtoull read
// it, std::nearbyint rounds it. The two agree on a value, or both raise the same error.
#pragma once

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/store_error.h"
#include "records/conversions.h"

namespace korvane::fuzz {

namespace detail {

// Longer inputs are cut here: the regular expressions recurse once per character.
inline constexpr std::size_t kMaxNumberInput = 1024;

inline const std::string kNumberBox = "数量";

// A value, or the kind of error raised instead.
template <typename T>
struct Outcome {
  std::optional<ErrorKind> error;
  T value{};

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <typename T>
Outcome<T> failed(ErrorKind kind) {
  return {kind, T{}};
}

inline const char* kindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Overflow:
      return "Overflow";
    case ErrorKind::TypeMismatch:
      return "TypeMismatch";
    default:
      return "another error";
  }
}

template <typename T>
std::string describe(const Outcome<T>& outcome) {
  if (outcome.error) return kindName(*outcome.error);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(outcome.value));
  return buffer;
}

// The text as code points, so that a failure names every character it was given.
inline std::string shownText(const Text& text) {
  std::string shown = "\"";
  for (const char32_t c : text) {
    char buffer[16];
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(c));
      shown += buffer;
    }
  }
  return shown + "\"";
}

// What the reference holds for the non-breaking space, the one character beyond ASCII that a
// number format below uses; every other character beyond ASCII, and the control character
// that stands for it, reads as kOther, which is no part of any number.
inline constexpr char kNoBreakSpace = '\x02';
inline constexpr char kOther = '\x01';

// The text with full-width forms as their ASCII counterparts and the ideographic space as a
// blank.
inline std::string asciiFolded(const Text& text) {
  std::string folded;
  for (char32_t c : text) {
    if (c >= 0xFF01 && c <= 0xFF5E) c = c - 0xFF01 + '!';
    if (c == 0x3000) c = ' ';
    if (c == 0x00A0) {
      folded += kNoBreakSpace;
    } else if (c < 0x80 && c != static_cast<unsigned char>(kNoBreakSpace)) {
      folded += static_cast<char>(c);
    } else {
      folded += kOther;
    }
  }
  return folded;
}

// A decimal number in the C library's own form ("-12.5e3"), read whatever locale is set.
inline Outcome<double> referenceDecimal(const std::string& number) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  errno = 0;
  const double value = strtod_l(number.c_str(), nullptr, cLocale);
  if (errno == ERANGE && std::isinf(value)) return failed<double>(ErrorKind::Overflow);
  return {std::nullopt, value};
}

// &H or &O digits (already known to be only digits of the radix): 16 bits as 16-bit two's
// complement, up to 32 bits as 32-bit two's complement, beyond that Overflow.
inline Outcome<double> referenceRadix(const std::string& digits, int radix) {
  errno = 0;
  const unsigned long long value = strtoull(digits.c_str(), nullptr, radix);
  if (errno == ERANGE || value > 0xFFFFFFFFull) return failed<double>(ErrorKind::Overflow);
  if (value <= 0xFFFF)
    return {std::nullopt, value >= 0x8000 ? double(value) - 65536.0 : double(value)};
  return {std::nullopt, value >= 0x80000000ull ? double(value) - 4294967296.0 : double(value)};
}

inline Outcome<double> referenceLeadingNumber(const std::string& folded) {
  std::string kept;
  for (const char c : folded) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') kept += c;
  }
  static const std::regex radixNumber("^&(?:([Hh])([0-9A-Fa-f]*)|([Oo])([0-7]*))");
  static const std::regex decimalNumber("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[Ee][+-]?[0-9]+)?");
  std::smatch match;
  if (std::regex_search(kept, match, radixNumber)) {
    const bool hex = match[1].matched;
    const std::string digits = hex ? match[2].str() : match[4].str();
    if (digits.empty()) return {std::nullopt, 0.0};
    return referenceRadix(digits, hex ? 16 : 8);
  }
  if (std::regex_search(kept, match, decimalNumber)) return referenceDecimal(match[0].str());
  return {std::nullopt, 0.0};
}

inline Outcome<std::int16_t> referenceRound(const Outcome<double>& real) {
  if (real.error) return failed<std::int16_t>(*real.error);
  if (!std::isfinite(real.value)) return failed<std::int16_t>(ErrorKind::Overflow);
  // nearbyint in the default rounding mode takes halves to the even neighbour.
  const double rounded = std::nearbyint(real.value);
  if (rounded < -32768.0 || rounded > 32767.0) return failed<std::int16_t>(ErrorKind::Overflow);
  return {std::nullopt, static_cast<std::int16_t>(rounded)};
}

// A number format as the conversions take it, and the characters the folded text holds for its
// two separators.
struct FormatCase {
  NumberFormat format;
  char decimal;
  char group;

  // A number as a whole: digits with group separators only between two digits, a decimal
  // separator with digits before or after it, an exponent.
  std::regex wholeNumber() const {
    const std::string d = std::string("[") + decimal + "]";
    const std::string g = std::string("[") + group + "]";
    return std::regex("[+-]?(?:[0-9]+(?:" + g + "[0-9]+)*(?:" + d + "[0-9]*)?|" + d +
                      "[0-9]+)(?:[Ee][+-]?[0-9]+)?");
  }
};

inline const FormatCase kFormats[] = {
    {{U'.', U','}, '.', ','},
    {{U',', U'.'}, ',', '.'},
    {{U',', U'\u00A0'}, ',', kNoBreakSpace},
    {{U'\uFF0E', U'\uFF07'}, '.', '\''},  // full-width separators count as ASCII ones
};

inline constexpr std::size_t kFormatCount = std::size(kFormats);

inline Outcome<double> referenceRealFromText(const std::string& folded, std::size_t formIndex) {
  static const std::vector<std::regex> wholeNumbers = [] {
    std::vector<std::regex> patterns;
    for (const FormatCase& form : kFormats) patterns.push_back(form.wholeNumber());
    return patterns;
  }();
  const FormatCase& form = kFormats[formIndex];
  const std::size_t first = folded.find_first_not_of(" \t");
  if (first == std::string::npos) return failed<double>(ErrorKind::TypeMismatch);
  const std::string number = folded.substr(first, folded.find_last_not_of(" \t") - first + 1);

  static const std::regex radixNumber("&(?:([Hh])([0-9A-Fa-f]+)|([Oo])([0-7]+))");
  std::smatch match;
  if (std::regex_match(number, match, radixNumber)) {
    const bool hex = match[1].matched;
    return referenceRadix(hex ? match[2].str() : match[4].str(), hex ? 16 : 8);
  }
  if (!std::regex_match(number, wholeNumbers[formIndex]))
    return failed<double>(ErrorKind::TypeMismatch);
  std::string plain;
  for (const char c : number) {
    if (c == form.group) continue;
    plain += c == form.decimal ? '.' : c;
  }
  return referenceDecimal(plain);
}

// What a conversion gave: its value, or the kind of StoreError it raised. Any other exception
// goes on to the caller, which is a failure in itself.
template <typename T, typename Convert>
Outcome<T> outcomeOf(Convert convert, std::string& wrongContext) {
  try {
    return {std::nullopt, convert()};
  } catch (const StoreError& error) {
    const std::string expected = error.kind() == ErrorKind::Overflow
                                     ? overflowContext(kNumberBox)
                                     : typeMismatchContext(kNumberBox);
    if (error.context() != expected) {
      wrongContext = std::string(kindName(error.kind())) + " names \"" + error.context() +
                     "\", not \"" + expected + "\"";
    }
    return failed<T>(error.kind());
  }
}

// A real the reference gives that the conversion must give exactly. A number too small for a
// double is left out: the conversions may take it as 0.
inline bool isComparableReal(const Outcome<double>& reference) {
  return reference.error || reference.value == 0 || std::fabs(reference.value) >= DBL_MIN;
}

// The texts come through fromUtf8, so it is checked on the way: it gives only characters that
// toUtf8 writes back and that read again the same; and where it replaced nothing, the input was
// well-formed and comes back byte for byte. (An input holding U+FFFD itself proves nothing.)
inline std::string checkUtf8RoundTrip(std::string_view utf8, const Text& text) {
  for (const char32_t c : text) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      return "fromUtf8 gives the code point " + std::to_string(c);
    }
  }
  const std::string back = toUtf8(text);
  if (fromUtf8(back) != text) return "fromUtf8(toUtf8(" + shownText(text) + ")) differs";
  if (text.find(U'\uFFFD') == Text::npos && back != utf8) {
    return "fromUtf8 replaced nothing but " + shownText(text) + " is not its input";
  }
  return {};
}

template <typename T>
std::string mismatch(const char* conversion, const Text& text, const Outcome<T>& actual,
                     const Outcome<T>& expected, const std::string& wrongContext) {
  if (!wrongContext.empty()) {
    return std::string(conversion) + "(" + shownText(text) + "): " + wrongContext;
  }
  if (actual == expected) return {};
  return std::string(conversion) + "(" + shownText(text) + ") gives " + describe(actual) +
         ", the reference " + describe(expected);
}

}  // namespace detail

// The input read as UTF-8 (fromUtf8, itself checked) is given to numberEntry and leadingNumber, and
// in each of a few number formats to strictIntegerEntry and realFromText. Each must give the
// reference's value or raise StoreError of the reference's kind (numberEntry and leadingNumber
// Overflow only, the strict ones Overflow or TypeMismatch) with the box's context. Empty when all
// agree, else the first disagreement.
inline std::string checkNumberEntry(const std::uint8_t* data, std::size_t size) {
  using namespace detail;
  if (std::fegetround() != FE_TONEAREST) return "the rounding mode is not to nearest";
  const std::string_view utf8(reinterpret_cast<const char*>(data), std::min(size, kMaxNumberInput));
  const Text text = fromUtf8(utf8);
  if (std::string failure = checkUtf8RoundTrip(utf8, text); !failure.empty()) return failure;
  const std::string folded = asciiFolded(text);
  std::string wrongContext;

  const Outcome<double> leading = referenceLeadingNumber(folded);
  if (isComparableReal(leading)) {
    const auto actual =
        outcomeOf<double>([&] { return leadingNumber(text, kNumberBox); }, wrongContext);
    if (auto failure = mismatch("leadingNumber", text, actual, leading, wrongContext);
        !failure.empty()) {
      return failure;
    }
  }
  const auto entry =
      outcomeOf<std::int16_t>([&] { return numberEntry(text, kNumberBox); }, wrongContext);
  if (auto failure = mismatch("numberEntry", text, entry, referenceRound(leading), wrongContext);
      !failure.empty()) {
    return failure;
  }

  for (std::size_t formIndex = 0; formIndex < kFormatCount; ++formIndex) {
    const FormatCase& form = kFormats[formIndex];
    const Outcome<double> real = referenceRealFromText(folded, formIndex);
    const std::string inFormat =
        std::string(" in the format '") + form.decimal + "' '" +
        (form.group == kNoBreakSpace ? std::string("U+00A0") : std::string(1, form.group)) + "'";
    if (isComparableReal(real)) {
      const auto actual = outcomeOf<double>(
          [&] { return realFromText(text, form.format, kNumberBox); }, wrongContext);
      if (auto failure = mismatch("realFromText", text, actual, real, wrongContext);
          !failure.empty()) {
        return failure + inFormat;
      }
    }
    const auto strict = outcomeOf<std::int16_t>(
        [&] { return strictIntegerEntry(text, form.format, kNumberBox); }, wrongContext);
    if (auto failure =
            mismatch("strictIntegerEntry", text, strict, referenceRound(real), wrongContext);
        !failure.empty()) {
      return failure + inFormat;
    }
  }
  return {};
}

}  // namespace korvane::fuzz
