#include "readouts/stock_worth.h"

#include <algorithm>
#include <bitset>
#include <memory>

#include "records/goods_record.h"
#include "records/record_walk.h"

namespace korvane {

StockWorth stockWorthOf(FileSystem& fileSystem, const std::string& path) {
  StockWorth worth;
  // Index n says purchase number n is taken; 0 and negative numbers are no purchase numbers.
  std::bitset<kMaxRecordNumber + 1> taken;
  if (const std::unique_ptr<File> file = fileSystem.openExisting(path)) {
    walkRecords(*file, [&](int, const RecordBytes& bytes) {
      const std::int16_t goodsNo = numberAt(bytes, kGoodsNoOffset);
      const std::int16_t quantity = numberAt(bytes, kQuantityOffset);
      if (goodsNo > 0) taken.set(static_cast<std::size_t>(goodsNo));
      if (quantity <= 0) return;
      ++worth.recordsInStock;
      worth.pieces += quantity;
      worth.worth += std::int64_t{numberAt(bytes, kUnitPriceOffset)} * quantity;
    });
  }
  worth.freePurchaseNumbers = kMaxRecordNumber - static_cast<int>(taken.count());
  return worth;
}

int freeSaleNumbers(FileSystem& fileSystem, const std::string& path) {
  const std::unique_ptr<File> file = fileSystem.openExisting(path);
  const std::uint64_t sales = file ? file->size() / kRecordSize : 0;
  return kMaxRecordNumber - static_cast<int>(std::min<std::uint64_t>(sales, kMaxRecordNumber));
}

}  // namespace korvane
