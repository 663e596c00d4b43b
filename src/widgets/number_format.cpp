#include "widgets/number_format.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace korvane {
namespace {

// The one character a separator consists of; none when it takes more or fewer.
std::optional<char32_t> singleCharacter(const QString& separator) {
  const std::u32string characters = separator.toStdU32String();
  if (characters.size() != 1) return std::nullopt;
  return characters.front();
}

// Digits, signs and the exponent letter belong to the number itself.
bool partOfNumber(char32_t c) {
  return (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'e' || c == U'E';
}

}  // namespace

NumberFormat numberFormatOf(const QLocale& locale) {
  const std::optional<char32_t> decimal = singleCharacter(locale.decimalPoint());
  const std::optional<char32_t> group = singleCharacter(locale.groupSeparator());
  if (!decimal || !group || *decimal == *group || partOfNumber(*decimal) || partOfNumber(*group))
    return NumberFormat{};
  return NumberFormat{*decimal, *group};
}

NumberFormat systemNumberFormat() {
  return numberFormatOf(QLocale::system());
}

}  // namespace korvane
