#include "base/byte_fields.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace korvane {

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t running) {
  // zlib takes at most a uInt at a time.
  while (n > 0) {
    const auto step = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
    running = static_cast<std::uint32_t>(::crc32(running, data, step));
    data += step;
    n -= step;
  }
  return running;
}

std::uint32_t crc32Of(std::string_view text) {
  return crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

std::optional<std::uint64_t> digitsValue(std::string_view text, int base, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  return value;
}

void putUint(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t FieldReader::take(std::size_t width) {
  assert(width <= 8 && "a field fits in 64 bits");
  if (!ok_ || left_ < width) {
    ok_ = false;
    return 0;
  }
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{at_[i]} << (8 * i);
  at_ += width;
  left_ -= width;
  return value;
}

void FieldReader::takeBytes(std::uint8_t* out, std::size_t n) {
  if (!ok_ || left_ < n) {
    ok_ = false;
    return;
  }
  std::memcpy(out, at_, n);
  at_ += n;
  left_ -= n;
}

}  // namespace korvane
