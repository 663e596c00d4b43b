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

#include "store/goods_record.h"

namespace korvane {

// Code points kRawByteBase + 0x80 .. kRawByteBase + 0xFF stand for raw bytes that are not GBK.
// They lie in the Private Use Area, where code page 936 maps nothing.
inline constexpr char32_t kRawByteBase = 0xF700;

using NameBytes = std::array<std::uint8_t, kNameBytes>;

// Decodes the 10 bytes into exactly 10 characters: what the bytes hold, filled up with blanks
// when two-byte characters make fewer than 10. Ten zero bytes give ten zero characters.
Text decodeName(const NameBytes& bytes);

// Encodes a name into 10 bytes: its characters in GBK, cut after 10 bytes. Where the cut falls
// inside a two-byte character, that character is dropped and its byte is a blank, so half a
// character is never written. A character that GBK cannot hold is written as '?'.
NameBytes encodeName(const Text& name);

}  // namespace korvane
