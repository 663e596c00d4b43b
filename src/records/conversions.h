// Conversions between the text of a box and the fields of a record. Pure functions; the ones
// that can fail raise StoreError (Overflow or TypeMismatch) naming the `box` given, so the clerk
// is told which box holds the number, and each error names it as its box() too:
//   - TypeMismatch: the context is typeMismatchContext(box), the box followed by what it takes
//     ("净重：须为一个数，允许 -32768 到 32767").
//   - Overflow: the context is overflowContext(box), the box followed by the range every numeric
//     field takes ("数量：允许 -32768 到 32767"), so the message says what would have been right.
//
// Characters of the full-width forms (U+FF01..U+FF5E, what a Chinese input method types in its
// full-width mode) count as their ASCII counterparts in every number entry: ４２ reads as 42,
// －７ as -7, ＆Ｈ１０ as &H10. The ideographic space U+3000 counts as a blank.
//
// Hexadecimal (&H) and octal (&O) numbers: a value that fits in 16 bits is a 16-bit two's
// complement number (&HFFFF is -1, &H7FFF is 32767); a wider value that fits in 32 bits is a
// 32-bit two's complement number (&H10000 is 65536, &HFFFFFFFF is -1); a value wider than 32 bits
// raises Overflow. Leading zeros do not count towards the width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/store_error.h"
#include "records/goods_record.h"

namespace korvane {

// The system's number format, which the strict conversions read numbers in. The two separators
// differ from each other and from digits, signs and the letter E.
struct NumberFormat {
  char32_t decimalSeparator = U'.';
  char32_t groupSeparator = U',';
};

// The context of an Overflow raised for `box`: "数量：允许 -32768 到 32767", or the range alone
// when no box is named.
std::string overflowContext(const std::string& box);

// The Overflow error for `box`, its context overflowContext(box) and marked as naming the range.
StoreError overflowError(const std::string& box);

// The context of a TypeMismatch raised for `box`: "净重：须为一个数，允许 -32768 到 32767".
std::string typeMismatchContext(const std::string& box);

// roundToInt16(leadingNumber(text)): the forgiving entry of most boxes.
std::int16_t numberEntry(std::u32string_view text, const std::string& box = {});

// The number a text begins with. Blanks, tabs, line feeds and carriage returns are ignored
// wherever they stand ("1 2 3" is 123). Then either &H or &O (either case) and the hexadecimal or
// octal digits that follow, or: an optional sign, digits with at most one period (whatever the
// system's format), and optionally E or e, an optional sign and digits. Reading stops at the
// first character that does not continue the number ("12abc" is 12, "1,500" is 1, "1e" is 1), and
// gives 0 when no digit was read. Overflow beyond the range of a double (or for &H/&O wider than
// 32 bits); a number too small for a double is 0.
double leadingNumber(std::u32string_view text, const std::string& box = {});

// Nearest integer, halves to even (2.5 is 2, 3.5 is 4, -32768.5 is -32768). Overflow when that
// integer lies outside -32768..32767, and for NaN or an infinity.
std::int16_t roundToInt16(double value, const std::string& box = {});

// The whole text, blanks and tabs around it ignored, must be one number in the system's format,
// or an &H/&O number with at least one digit; TypeMismatch otherwise (the empty text, blanks only,
// "abc", "12abc", "1e"). A number in the system's format is: an optional sign; digits, among
// which group separators may stand, each between two digits ("1,500" and "1,5" are taken, ",5",
// "1,,5" and "1," are not); optionally the decimal separator with further digits, where the
// mantissa needs one digit before or after it ("12." and ".5" are taken); optionally E or e with
// an optional sign and digits. Group sizes are not checked. Then rounded as roundToInt16, with
// its Overflow.
std::int16_t strictIntegerEntry(std::u32string_view text, const NumberFormat& format = {},
                                const std::string& box = {});

// As strictIntegerEntry without the rounding: TypeMismatch for a text that is not one number;
// Overflow beyond the range of a double (or for &H/&O wider than 32 bits).
double realFromText(std::u32string_view text, const NumberFormat& format = {},
                    const std::string& box = {});

// The decimal digits, a minus sign before a negative value, no blanks: 0 is "0", -32768 is
// "-32768".
Text numberDisplay(std::int16_t value);

// The first 10 characters of the text, filled up with blanks to 10.
Text nameEntry(std::u32string_view text);

// The 10 characters of the name as they are, the filling blanks included.
Text nameDisplay(const Text& name);

// UTF-8 to characters and back, for messages and tests. Ill-formed UTF-8 becomes U+FFFD, one for
// each longest run of bytes that could still have begun a character: a sequence cut short is one
// U+FFFD, and so is each byte of a stray, overlong or surrogate sequence. A surrogate or a value
// beyond U+10FFFF among the characters is written as U+FFFD.
Text fromUtf8(std::string_view utf8);
std::string toUtf8(std::u32string_view text);

}  // namespace korvane
