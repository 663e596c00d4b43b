#include "records/goods_record.h"

#include <algorithm>

#include "records/name_codec.h"

namespace korvane {
namespace {

// Explicit little-endian, whatever the machine's byte order.
void putInt16(std::uint8_t* at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::uint8_t>(bits & 0xFF);
  at[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t getInt16(const std::uint8_t* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

}  // namespace

std::int16_t numberAt(const RecordBytes& bytes, std::size_t offset) {
  return getInt16(&bytes[offset]);
}

void setNumberAt(RecordBytes& bytes, std::size_t offset, std::int16_t value) {
  putInt16(&bytes[offset], value);
}

bool sameApartFromQuantity(const RecordBytes& a, const RecordBytes& b) {
  return std::equal(a.begin(), a.begin() + kQuantityOffset, b.begin()) &&
         std::equal(a.begin() + kQuantityOffset + 2, a.end(), b.begin() + kQuantityOffset + 2);
}

RecordBytes encodeRecord(const GoodsRecord& record) {
  RecordBytes bytes{};
  putInt16(&bytes[kGoodsNoOffset], record.goodsNo);
  const NameBytes name = encodeName(record.name);
  std::copy(name.begin(), name.end(), bytes.begin() + kNameOffset);
  putInt16(&bytes[12], record.netWeight);
  putInt16(&bytes[kUnitPriceOffset], record.unitPrice);
  putInt16(&bytes[kQuantityOffset], record.quantity);
  putInt16(&bytes[18], record.makerCode);
  putInt16(&bytes[20], record.barcode);
  return bytes;
}

GoodsRecord decodeRecord(const RecordBytes& bytes) {
  GoodsRecord record;
  decodeRecordInto(bytes, record);
  return record;
}

void decodeRecordInto(const RecordBytes& bytes, GoodsRecord& record) {
  NameBytes name;
  std::copy(bytes.begin() + kNameOffset, bytes.begin() + kNameOffset + kNameBytes, name.begin());
  record.goodsNo = getInt16(&bytes[0]);
  decodeNameInto(name, record.name);
  record.netWeight = getInt16(&bytes[12]);
  record.unitPrice = getInt16(&bytes[14]);
  record.quantity = getInt16(&bytes[16]);
  record.makerCode = getInt16(&bytes[18]);
  record.barcode = getInt16(&bytes[20]);
}

}  // namespace korvane
