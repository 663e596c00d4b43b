#include "base/byte_fields.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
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
