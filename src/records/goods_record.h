// records/: the 22 bytes, GBK names, the box-text conversions, the walk over a file's records.
//
// The goods record and its 22 bytes on file. Both data files are nothing but these records back
// to back: record n (the first is 1, 0 means none) occupies bytes (n - 1) * 22 up to
// (n - 1) * 22 + 21. Bytes after the last whole record (a partial trailing record) belong to no
// record: a scan never reaches them and nothing here writes them.
//
//   offset  width  field      encoding
//        0      2  goodsNo    two's complement, little-endian
//        2     10  name       code page 936 (GBK), first 10 bytes of the encoded name
//       12      2  netWeight  two's complement, little-endian
//       14      2  unitPrice  two's complement, little-endian
//       16      2  quantity   two's complement, little-endian
//       18      2  makerCode  two's complement, little-endian
//       20      2  barcode    two's complement, little-endian
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

inline constexpr std::size_t kGoodsNoOffset = 0;
inline constexpr std::size_t kNameOffset = 2;
inline constexpr std::size_t kUnitPriceOffset = 14;
inline constexpr std::size_t kQuantityOffset = 16;
inline constexpr std::size_t kBarcodeOffset = 20;
inline constexpr std::size_t kNameBytes = 10;
inline constexpr std::size_t kNameChars = 10;
inline constexpr std::size_t kRecordSize = 2 + kNameBytes + 5 * 2;
static_assert(kRecordSize == 22, "a goods record takes exactly 22 bytes on file");

// The highest record number: record numbers come from signed 16-bit values.
inline constexpr int kMaxRecordNumber = 32767;

// The longest data file the program can have written: records 1..32767 and a partial trailing
// record. A press refuses a longer file (its journal could not undo it), and no longer file is
// restored as a backup.
inline constexpr std::uint64_t kMaxDataFileLength =
    std::uint64_t{kMaxRecordNumber} * kRecordSize + kRecordSize - 1;

// A file's length as records: the whole records it holds and the bytes of a partial trailing
// record after them.
struct RecordShape {
  std::uint64_t length = 0;
  std::uint64_t wholeRecords = 0;
  std::uint64_t partialBytes = 0;  // a partial trailing record, 0 when there is none
  bool partialTrails() const { return partialBytes != 0; }
  // Whole records past record 32767, which no record number reaches, are there.
  bool beyondLastRecord() const { return wholeRecords > kMaxRecordNumber; }
  friend bool operator==(const RecordShape&, const RecordShape&) = default;
};

constexpr RecordShape recordShapeOf(std::uint64_t length) {
  return {length, length / kRecordSize, length % kRecordSize};
}

// Where record n begins in its file.
inline std::uint64_t byteOffsetOf(int recordNumber) {
  return static_cast<std::uint64_t>(recordNumber - 1) * kRecordSize;
}

// A text as the clerk types it: one char32_t per character, so a Chinese character counts as one.
using Text = std::u32string;

struct GoodsRecord {
  std::int16_t goodsNo = 0;
  Text name = Text(kNameChars, U'\0');  // always exactly 10 characters
  std::int16_t netWeight = 0;
  std::int16_t unitPrice = 0;
  std::int16_t quantity = 0;
  std::int16_t makerCode = 0;
  std::int16_t barcode = 0;

  friend bool operator==(const GoodsRecord&, const GoodsRecord&) = default;
};

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// Encodes the record into its 22 bytes. The name goes through the GBK codec (name_codec.h).
RecordBytes encodeRecord(const GoodsRecord& record);

// Decodes 22 bytes. Never fails: any 22 bytes give a record that encodes back to the same bytes.
GoodsRecord decodeRecord(const RecordBytes& bytes);

// The number field at `offset` (kGoodsNoOffset, kUnitPriceOffset, kQuantityOffset, ...) of the
// bytes, for a pass over a whole file that needs a few numbers and no name.
std::int16_t numberAt(const RecordBytes& bytes, std::size_t offset);

// Writes `value` into the number field at `offset` of the bytes, the others left as they are: a
// record renumbered keeps every other byte it had.
void setNumberAt(RecordBytes& bytes, std::size_t offset, std::int16_t value);

// Whether two records are the same but for their quantity: what a press may change in a record
// that is there already (a sale, a return), so a file that still holds a copy's records so has
// grown from that copy.
bool sameApartFromQuantity(const RecordBytes& a, const RecordBytes& b);

// The same into `record`, replacing all seven fields; its name's room is reused, so a scan that
// reads every record into one working record allocates nothing per record.
void decodeRecordInto(const RecordBytes& bytes, GoodsRecord& record);

}  // namespace korvane
