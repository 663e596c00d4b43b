// The round trip of the 22-byte record, as one check that the record fuzz target and the replay
// test share: whatever bytes a data file holds, reading a record and writing it back gives the
// same bytes, so a clerk who only looks at a record never changes the file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/goods_record.h"

namespace korvane::fuzz {

namespace detail {

inline std::string hexBytes(const std::uint8_t* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    if (i != 0) hex += ' ';
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

// Little-endian two's complement, spelt out apart from the record codec.
inline std::int16_t int16At(const RecordBytes& bytes, std::size_t offset) {
  const unsigned bits = bytes[offset] + 256u * bytes[offset + 1];
  return static_cast<std::int16_t>(bits >= 0x8000 ? static_cast<int>(bits) - 0x10000
                                                  : static_cast<int>(bits));
}

inline std::string checkOneRecord(const RecordBytes& bytes) {
  const std::string which = "record " + hexBytes(bytes.data(), bytes.size()) + ": ";
  const GoodsRecord record = decodeRecord(bytes);
  if (record.name.size() != kNameChars) {
    return which + "the name decodes to " + std::to_string(record.name.size()) +
           " characters, not 10";
  }
  const std::int16_t fields[] = {record.goodsNo,  record.netWeight, record.unitPrice,
                                 record.quantity, record.makerCode, record.barcode};
  const std::size_t offsets[] = {0, 12, 14, 16, 18, 20};
  for (std::size_t f = 0; f < 6; ++f) {
    if (fields[f] != int16At(bytes, offsets[f])) {
      return which + "the field at offset " + std::to_string(offsets[f]) + " decodes to " +
             std::to_string(fields[f]) + ", not " + std::to_string(int16At(bytes, offsets[f]));
    }
  }
  const RecordBytes again = encodeRecord(record);
  if (again != bytes) {
    return which + "encodes back to " + hexBytes(again.data(), again.size());
  }
  if (decodeRecord(again) != record) return which + "decodes differently the second time";
  return {};
}

}  // namespace detail

// Splits the input into 22-byte records back to back (a short last piece is filled up with zero
// bytes) and checks each: it decodes to a 10-character name and the six numbers the bytes hold,
// and encodes back to exactly its bytes. Empty when all hold, else what went wrong.
inline std::string checkRecordRoundTrip(const std::uint8_t* data, std::size_t size) {
  for (std::size_t start = 0; start < size; start += kRecordSize) {
    RecordBytes bytes{};
    std::copy(data + start, data + std::min(size, start + kRecordSize), bytes.begin());
    if (std::string failure = detail::checkOneRecord(bytes); !failure.empty()) return failure;
  }
  return {};
}

}  // namespace korvane::fuzz
