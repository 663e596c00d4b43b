#include "support/full_stock.h"

namespace korvane::testing {

Bytes fullStockFile() {
  Bytes bytes;
  bytes.reserve(std::size_t{kMaxRecordNumber} * kRecordSize);
  for (int n = 1; n <= kMaxRecordNumber; ++n) {
    const auto no = static_cast<std::int16_t>(n);
    const int round = n / 7;
    GoodsRecord goods;
    if (n % 700 == 0) {  // never written, so its purchase number is free
      bytes.insert(bytes.end(), kRecordSize, 0);
      continue;
    }
    switch (n % 7) {
      case 0:
      case 1:  // in stock, of 3000 barcodes
        goods = record(no, U"可乐", 500, 3, static_cast<std::int16_t>(1 + n % 50), 88,
                       static_cast<std::int16_t>(1 + n % 3000));
        break;
      case 2:  // sold beyond the stock: a negative quantity
        goods = record(no, U"雪碧", 330, 4, static_cast<std::int16_t>(-1 - n % 5), 88,
                       static_cast<std::int16_t>(5000 + n % 100));
        break;
      case 3:  // sold out, of a barcode that may be in stock elsewhere
        goods = record(no, U"可乐", 500, 3, 0, 88, static_cast<std::int16_t>(1 + n % 3000));
        break;
      case 4:  // sold out, 2000 barcodes each in two or three such records
        goods = record(no, U"茶", 250, 12, 0, 40, static_cast<std::int16_t>(10000 + round % 2000));
        break;
      case 5:  // sold out, a barcode of its own, negative every other time
        goods = record(no, U"酱油", 500, 6, 0, 31,
                       static_cast<std::int16_t>(round % 2 == 0 ? 20000 + round : -1 - round));
        break;
      default:  // in stock; one in ten written by another program under a number of its own
        goods = record(static_cast<std::int16_t>(n % 70 == 6 ? -n : n), U"大米", 1000, 9,
                       static_cast<std::int16_t>(round % 9 + 1), 12,
                       static_cast<std::int16_t>(30000 + round % 500));
        break;
    }
    const RecordBytes one = encodeRecord(goods);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

}  // namespace korvane::testing
