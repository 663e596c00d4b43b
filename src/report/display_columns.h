// How wide a text stands where it is laid out in blanks, on a terminal or in a listing: a
// character of the East Asian scripts (an ideograph, a Chinese punctuation mark, a full-width
// form) takes two columns, every other character one.
#pragma once

#include <string_view>

namespace korvane {

// The character takes two columns.
bool isWide(char32_t c);

// The columns the text takes.
int displayColumns(std::u32string_view text);

}  // namespace korvane
