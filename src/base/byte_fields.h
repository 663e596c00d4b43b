// Little-endian fields and the CRC-32 that the store's own small files (the press journal, the
// replace plan) are made of, so both lay out and check their bytes the same way; and the CRC's
// text form that its text files (a backup's manifest, the table of product codes) end with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// CRC-32 with the zlib polynomial (0xEDB88320 reflected), worked out by zlib, the library made
// for it; every checksum the store writes or checks is this one. A file
// read in pieces passes each piece's result on as `running` for the next.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t running = 0);

// The CRC-32 of a text's bytes.
std::uint32_t crc32Of(std::string_view text);

// The value as the text files write a checksum: eight lower-case hex digits, "00c0ffee".
std::string hex8(std::uint32_t value);

// The number that `text` writes in `base` (10, or 16 with lower-case a-f), of at least one and
// at most maxDigits digits and nothing else; nullopt for any other text.
std::optional<std::uint64_t> digitsValue(std::string_view text, int base, std::size_t maxDigits);

// Appends the low `width` bytes of value, low byte first.
void putUint(std::vector<std::uint8_t>& out, std::uint64_t value, int width);

// Reads fixed-width little-endian fields off the front of a byte range; once a read runs past
// the end, every later read gives zero and ok() stays false.
class FieldReader {
 public:
  FieldReader(const std::uint8_t* at, std::size_t n) : at_(at), left_(n) {}

  // The next `width` bytes (at most 8) as a number, low byte first.
  std::uint64_t take(std::size_t width);
  void takeBytes(std::uint8_t* out, std::size_t n);

  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && left_ == 0; }

 private:
  const std::uint8_t* at_;
  std::size_t left_;
  bool ok_ = true;
};

}  // namespace korvane
