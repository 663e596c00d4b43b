// The 10-byte name field, as one check that the name codec fuzz target and the replay test share.
// The bytes of a name come straight from the system's own code page 936 converter, character by
// character, so the codec's tables and its cut at 10 bytes are checked against a route of their
// own.
#pragma once

#include <iconv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "records/goods_record.h"
#include "records/name_codec.h"

namespace korvane::fuzz {

namespace detail {

inline std::string codePoints(const Text& text) {
  std::string shown;
  for (const char32_t c : text) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%sU+%04X", shown.empty() ? "" : " ",
                  static_cast<unsigned>(c));
    shown += buffer;
  }
  return shown;
}

inline std::string nameHex(const NameBytes& bytes) {
  std::string hex;
  for (const std::uint8_t b : bytes) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%s%02x", hex.empty() ? "" : " ", b);
    hex += buffer;
  }
  return hex;
}

// One direction of the system converter, kept open for the whole run.
class SystemConverter {
 public:
  SystemConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~SystemConverter() {
    if (isOpen()) iconv_close(cd_);
  }
  SystemConverter(const SystemConverter&) = delete;
  SystemConverter& operator=(const SystemConverter&) = delete;

  bool isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // All of `in` converted, or nothing when the converter refuses any of it or calls the
  // conversion irreversible.
  std::optional<std::vector<std::uint8_t>> convert(std::vector<std::uint8_t> in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::uint8_t out[16];
    char* inPtr = reinterpret_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != 0 || inLeft != 0) return std::nullopt;
    return std::vector<std::uint8_t>(out, out + (sizeof out - outLeft));
  }

 private:
  iconv_t cd_;
};

inline std::vector<std::uint8_t> utf32Bytes(char32_t c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>(c >> 24)};
}

inline bool isGbkPair(std::uint8_t lead, std::uint8_t trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

inline bool isRawByte(char32_t c) {
  return c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF;
}

// The bytes one character of a name is written as: ASCII as itself, a raw-byte code point as its
// byte, a character that GBK holds (one byte 80..FF or a lead and trail byte, and back to the same
// character) as those bytes, anything else as '?'.
inline std::vector<std::uint8_t> expectedBytes(char32_t c) {
  if (c < 0x80) return {static_cast<std::uint8_t>(c)};
  if (isRawByte(c)) return {static_cast<std::uint8_t>(c - kRawByteBase)};
  static SystemConverter toGbk("CP936", "UTF-32LE");
  static SystemConverter fromGbk("UTF-32LE", "CP936");
  const std::vector<std::uint8_t> unencodable = {'?'};
  if (!toGbk.isOpen() || !fromGbk.isOpen()) return unencodable;
  const auto gbk = toGbk.convert(utf32Bytes(c));
  if (!gbk) return unencodable;
  const bool oneByte = gbk->size() == 1 && (*gbk)[0] >= 0x80;
  const bool twoBytes = gbk->size() == 2 && isGbkPair((*gbk)[0], (*gbk)[1]);
  if (!oneByte && !twoBytes) return unencodable;
  if (fromGbk.convert(*gbk) != utf32Bytes(c)) return unencodable;
  return *gbk;
}

// A character from three input bytes; the first picks the kind, so that every kind of character
// a name can meet is reached often.
inline char32_t characterFrom(std::uint8_t kind, std::uint8_t high, std::uint8_t low) {
  const unsigned value = high * 256u + low;
  switch (kind % 8) {
    case 0:
    case 1:
      return value & 0x7F;  // ASCII
    case 2:
    case 3:
      return 0x4E00 + value % 0x5200;  // CJK ideographs
    case 4:
      return kRawByteBase + 0x80 + (value & 0x7F);  // raw bytes
    case 5:
      return value;  // anywhere in the BMP
    case 6:
      return 0x80 + value % 0x2F80;  // Latin to CJK symbols
    default:
      return ((kind >> 3) * 65536u + value) % 0x110000;  // any code point
  }
}

}  // namespace detail

// Two checks on one input. Its first 10 bytes (filled up with zero bytes) as a name field: they
// decode to exactly 10 characters that encode back to the same bytes. The input read as
// characters, three bytes each (see characterFrom), the first 10 of them filled up with blanks:
// encoding gives each character's own bytes up to the last character that fits whole into 10
// bytes and blanks after it, so no half character is ever written; and, when no raw-byte code
// point is among them, decoding that gives back the characters written ('?' for those GBK does
// not hold), blanks after. Empty when all hold, else what went wrong.
inline std::string checkNameCodec(const std::uint8_t* data, std::size_t size) {
  NameBytes field{};
  std::copy(data, data + std::min(size, kNameBytes), field.begin());
  const Text decoded = decodeName(field);
  if (decoded.size() != kNameChars) {
    return "bytes " + detail::nameHex(field) + " decode to " + std::to_string(decoded.size()) +
           " characters: " + detail::codePoints(decoded);
  }
  if (const NameBytes again = encodeName(decoded); again != field) {
    return "bytes " + detail::nameHex(field) + " decode to " + detail::codePoints(decoded) +
           ", which encode to " + detail::nameHex(again);
  }

  Text name;
  for (std::size_t i = 0; i + 3 <= size && name.size() < kNameChars; i += 3) {
    name.push_back(detail::characterFrom(data[i], data[i + 1], data[i + 2]));
  }
  name.resize(kNameChars, U' ');

  NameBytes expected;
  expected.fill(' ');
  Text written;
  bool rawBytesWritten = false;
  std::size_t used = 0;
  for (const char32_t c : name) {
    const std::vector<std::uint8_t> bytes = detail::expectedBytes(c);
    if (used + bytes.size() > kNameBytes) break;
    std::copy(bytes.begin(), bytes.end(), expected.begin() + used);
    used += bytes.size();
    written.push_back(bytes.size() == 1 && bytes[0] == '?' ? U'?' : c);
    rawBytesWritten = rawBytesWritten || detail::isRawByte(c);
  }
  written.resize(kNameChars, U' ');

  const NameBytes encoded = encodeName(name);
  if (encoded != expected) {
    return "name " + detail::codePoints(name) + " encodes to " + detail::nameHex(encoded) +
           ", not " + detail::nameHex(expected);
  }
  if (rawBytesWritten) return {};  // a raw byte may pair with the byte after it when read back
  if (const Text back = decodeName(encoded); back != written) {
    return "name " + detail::codePoints(name) + " encodes to " + detail::nameHex(encoded) +
           ", which decode to " + detail::codePoints(back) + ", not " + detail::codePoints(written);
  }
  return {};
}

}  // namespace korvane::fuzz
