#include "store/byte_fields.h"

#include <array>
#include <cassert>
#include <cstring>

namespace korvane {

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t running) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = running ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void putUint(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  // 0x1234 with width 2 becomes 34 12. The width may be 8 at most, since a shift by 64 bits is
  // undefined.
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t FieldReader::take(std::size_t width) {
  assert(width <= 8 && "a field fits in 64 bits");
  if (!ok_ || left_ < width) {
    ok_ = false;
    return 0;
  }
  std::uint64_t value = 0;
  // Widened before the shift, as an int would lose the bytes from the fifth on.
  for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{at_[i]} << (8 * i);
  at_ += width;
  left_ -= width;
  return value;
}

void FieldReader::takeBytes(std::uint8_t* out, std::size_t n) {
  // On failure out is left unwritten.
  if (!ok_ || left_ < n) {
    ok_ = false;
    return;
  }
  std::memcpy(out, at_, n);
  at_ += n;
  left_ -= n;
}

}  // namespace korvane
