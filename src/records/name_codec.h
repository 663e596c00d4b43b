// The 10-byte name field in code page 936 (GBK), as every data file in this format holds it,
// whichever computer or program made the file.
//
// Decoding maps each byte sequence to characters so that encoding them gives the same bytes
// again, whatever the bytes were: a byte that does not start a valid GBK character (a lone lead
// byte at the end, FF, a lead byte with a bad trail byte) becomes a code point of its own,
// kRawByteBase + byte, which encodes back to exactly that byte. A name read and written back is
// therefore never damaged.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/goods_record.h"

namespace korvane {

// Code points kRawByteBase + 0x80 .. kRawByteBase + 0xFF stand for raw bytes that are not GBK.
// They lie in the Private Use Area, where code page 936 maps nothing.
inline constexpr char32_t kRawByteBase = 0xF700;

// Whether the character stands for a raw byte that is not GBK.
constexpr bool isRawByteCharacter(char32_t c) {
  return c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF;
}

using NameBytes = std::array<std::uint8_t, kNameBytes>;

// The characters the 10 bytes hold, one for each byte or two-byte character: fewer than 10 when
// the field holds two-byte characters. Ten zero bytes give ten zero characters.
Text nameCharacters(const NameBytes& bytes);

// Decodes the 10 bytes into exactly 10 characters: nameCharacters, filled up with blanks when
// two-byte characters make fewer than 10.
Text decodeName(const NameBytes& bytes);

// The same into `name`, replacing what it held: a scan that decodes every record it reads into
// one working record reuses the name's room instead of allocating a new one per record.
void decodeNameInto(const NameBytes& bytes, Text& name);

// The name field as readable UTF-8 text, exactly what the bytes hold (no filling blanks added):
// each character as itself, with these written visibly instead, so a reader can tell every byte:
// a byte that is not GBK as \xFF (two upper-case hexadecimal digits), a zero byte as \0, another
// control byte as \x1F, and the backslash itself as \\.
std::string visibleName(const NameBytes& bytes);

// Whether the field holds a byte that is not GBK.
bool holdsRawBytes(const NameBytes& bytes);

// Encodes a name into 10 bytes: its characters in GBK, cut after 10 bytes. Where the cut falls
// inside a two-byte character, that character is dropped and its byte is a blank, so half a
// character is never written. A character that GBK cannot hold is written as '?'.
NameBytes encodeName(const Text& name);

}  // namespace korvane
