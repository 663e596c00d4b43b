// GBK names through two tables that the system's own converter fills once: one from bytes to
// characters, one from characters back to bytes. After that, decoding and encoding a name are
// lookups only, cheap enough for one of each per record of a scan.
#include "records/name_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstddef>
#include <vector>

#include "base/store_error.h"
#include "records/conversions.h"

namespace korvane {
namespace {

constexpr char kCodePage[] = "CP936";
constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kUnencodable = '?';

// GBK two-byte characters: a lead byte 81..FE followed by a trail byte 40..FE other than 7F.
constexpr std::uint8_t kFirstLead = 0x81;
constexpr std::uint8_t kLastLead = 0xFE;
constexpr std::uint8_t kFirstTrail = 0x40;
constexpr std::uint8_t kLastTrail = 0xFE;
constexpr std::size_t kTrailsPerLead = kLastTrail - kFirstTrail + 1;
constexpr std::size_t kPairCount = (kLastLead - kFirstLead + 1) * kTrailsPerLead;

constexpr char32_t kNoCharacter = 0;  // no sequence of 0x80 or above decodes to U+0000
// The converter maps nothing beyond the Basic Multilingual Plane, so the encoding table stops
// there; characters above it are unencodable.
constexpr std::size_t kEncodableCodePoints = 0x10000;

bool isTwoByteSequence(std::uint8_t lead, std::uint8_t trail) {
  return lead >= kFirstLead && lead <= kLastLead && trail >= kFirstTrail && trail <= kLastTrail &&
         trail != 0x7F;
}

std::size_t pairIndex(std::uint8_t lead, std::uint8_t trail) {
  return (lead - kFirstLead) * kTrailsPerLead + (trail - kFirstTrail);
}

// One conversion descriptor, reset before each use so no shift state carries over.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      const int saved = errno;
      throwSystemError(saved,
                       Message::of(KORVANE_TEXT("korvane", "code page 936 (GBK) conversion")));
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of `in`; false if the converter refuses any part of it or calls its
  // conversion irreversible.
  bool convert(const std::uint8_t* in, std::size_t inSize, std::vector<std::uint8_t>& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::uint8_t buffer[32];
    char* inPtr = reinterpret_cast<char*>(const_cast<std::uint8_t*>(in));
    std::size_t inLeft = inSize;
    char* outPtr = reinterpret_cast<char*>(buffer);
    std::size_t outLeft = sizeof buffer;
    const std::size_t irreversible = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    if (irreversible != 0 || inLeft != 0) return false;
    out.assign(buffer, buffer + (sizeof buffer - outLeft));
    return true;
  }

 private:
  iconv_t cd_;
};

// The character that `bytes` decode to, if they make exactly one character that encodes back to
// exactly these bytes; kNoCharacter otherwise.
char32_t roundTripCharacter(Converter& decoder, Converter& encoder, const std::uint8_t* bytes,
                            std::size_t size) {
  std::vector<std::uint8_t> utf32;
  if (!decoder.convert(bytes, size, utf32) || utf32.size() != 4) return kNoCharacter;
  const char32_t c = char32_t{utf32[0]} | char32_t{utf32[1]} << 8 | char32_t{utf32[2]} << 16 |
                     char32_t{utf32[3]} << 24;
  // A character below 0x80 belongs to its ASCII byte; a character in the raw-byte range would
  // encode back as raw bytes. Either would break the round trip of a name.
  assert(!isRawByteCharacter(c) && "code page 936 maps a byte sequence into the raw-byte range");
  if (c < 0x80 || c >= kEncodableCodePoints || isRawByteCharacter(c)) return kNoCharacter;

  std::vector<std::uint8_t> back;
  if (!encoder.convert(utf32.data(), utf32.size(), back)) return kNoCharacter;
  if (back.size() != size || !std::equal(back.begin(), back.end(), bytes)) return kNoCharacter;
  return c;
}

struct GbkTables {
  // The character of each single byte 80..FF, kNoCharacter where it is none.
  char32_t singleByte[0x80] = {};
  // The character of each two-byte sequence, at pairIndex(lead, trail).
  std::vector<char32_t> pair = std::vector<char32_t>(kPairCount, kNoCharacter);
  // The bytes of each character below 0x10000: 0 for none, 80..FF for a single byte, and
  // lead << 8 | trail (8140 and above) for two bytes.
  std::vector<std::uint16_t> encoded = std::vector<std::uint16_t>(kEncodableCodePoints, 0);
};

// Only sequences that survive a round trip go into the tables, so each character has exactly
// one byte sequence and decoding and encoding are inverse on everything they hold.
GbkTables buildTables() {
  Converter decoder("UTF-32LE", kCodePage);
  Converter encoder(kCodePage, "UTF-32LE");
  GbkTables tables;
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    const char32_t c = roundTripCharacter(decoder, encoder, &byte, 1);
    if (c == kNoCharacter) continue;
    tables.singleByte[b - 0x80] = c;
    tables.encoded[c] = static_cast<std::uint16_t>(b);
  }
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(lead),
                                     static_cast<std::uint8_t>(trail)};
      if (!isTwoByteSequence(bytes[0], bytes[1])) continue;
      const char32_t c = roundTripCharacter(decoder, encoder, bytes, 2);
      if (c == kNoCharacter) continue;
      assert(tables.encoded[c] == 0 && "no character round-trips through two byte sequences");
      tables.pair[pairIndex(bytes[0], bytes[1])] = c;
      tables.encoded[c] = static_cast<std::uint16_t>(lead << 8 | trail);
    }
  }
  return tables;
}

const GbkTables& gbkTables() {
  static const GbkTables tables = buildTables();
  return tables;
}

// The characters the 10 bytes hold, into `out`; returns how many. Every byte gives at most one
// character, so there are at most 10.
std::size_t decodeCharacters(const NameBytes& bytes, char32_t (&out)[kNameChars]) {
  const GbkTables& tables = gbkTables();
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < kNameBytes) {
    const std::uint8_t byte = bytes[i];
    if (byte < 0x80) {
      out[count++] = byte;
      ++i;
      continue;
    }
    // A two-byte character counts only if both its bytes lie inside the field.
    if (i + 1 < kNameBytes && isTwoByteSequence(byte, bytes[i + 1])) {
      const char32_t c = tables.pair[pairIndex(byte, bytes[i + 1])];
      if (c != kNoCharacter) {
        out[count++] = c;
        i += 2;
        continue;
      }
    }
    const char32_t single = tables.singleByte[byte - 0x80];
    out[count++] = single != kNoCharacter ? single : kRawByteBase + byte;
    ++i;
  }
  return count;
}

}  // namespace

Text nameCharacters(const NameBytes& bytes) {
  char32_t characters[kNameChars];
  return Text(characters, decodeCharacters(bytes, characters));
}

Text decodeName(const NameBytes& bytes) {
  Text name;
  decodeNameInto(bytes, name);
  return name;
}

void decodeNameInto(const NameBytes& bytes, Text& name) {
  // The blanks that fill the name encode to bytes beyond the field and are cut off again.
  char32_t characters[kNameChars];
  const std::size_t count = decodeCharacters(bytes, characters);
  name.assign(characters, count);
  name.append(kNameChars - count, U' ');
}

NameBytes encodeName(const Text& name) {
  const GbkTables& tables = gbkTables();
  NameBytes bytes;
  bytes.fill(kBlank);
  std::size_t used = 0;
  for (const char32_t c : name) {
    if (used == kNameBytes) break;
    if (c < 0x80) {
      bytes[used++] = static_cast<std::uint8_t>(c);
      continue;
    }
    if (isRawByteCharacter(c)) {
      bytes[used++] = static_cast<std::uint8_t>(c - kRawByteBase);
      continue;
    }
    const std::uint16_t encoded = c < kEncodableCodePoints ? tables.encoded[c] : 0;
    if (encoded == 0) {
      bytes[used++] = kUnencodable;
    } else if (encoded <= 0xFF) {
      bytes[used++] = static_cast<std::uint8_t>(encoded);
    } else {
      // Half a character is never written: the last byte stays a blank.
      if (used + 1 == kNameBytes) break;
      bytes[used++] = static_cast<std::uint8_t>(encoded >> 8);
      bytes[used++] = static_cast<std::uint8_t>(encoded & 0xFF);
    }
  }
  return bytes;
}

std::string visibleName(const NameBytes& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char32_t c : nameCharacters(bytes)) {
    const bool rawByte = isRawByteCharacter(c);
    if (c == U'\0') {
      shown += "\\0";
    } else if (c == U'\\') {
      shown += "\\\\";
    } else if (rawByte || c < 0x20 || c == 0x7F) {
      const unsigned byte = rawByte ? static_cast<unsigned>(c - kRawByteBase) : c;
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    } else {
      shown += toUtf8(Text(1, c));
    }
  }
  return shown;
}

bool holdsRawBytes(const NameBytes& bytes) {
  const Text characters = nameCharacters(bytes);
  return std::any_of(characters.begin(), characters.end(), isRawByteCharacter);
}

}  // namespace korvane
