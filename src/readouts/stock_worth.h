// What the stock is worth and how far its numbers reach: the pieces and worth of the goods in
// stock, the purchase numbers still free, and the sale numbers still free. Each purchase number
// can be booked only once (stock-in writes nothing for a number some record already bears) and
// each sale takes the next sale number, both up to 32767, so a shop is told in time when either
// runs low.
#pragma once

#include <cstdint>
#include <string>

#include "disk/file.h"

namespace korvane {

// Below this many free numbers, purchase or sale, the start tells the clerk.
inline constexpr int kFewNumbersLeft = 1000;

struct StockWorth {
  std::uint64_t recordsInStock = 0;  // stock records with a positive quantity
  std::int64_t pieces = 0;           // the sum of their quantities
  std::int64_t worth = 0;            // the sum of unitPrice × quantity over them, in 64 bits
  int freePurchaseNumbers = 0;       // of 1..32767, those no stock record's goodsNo bears
};

// The stock file at `path` (opened read-only; a missing one is a stock of nothing), read once.
// Raises the error of a read the system refuses.
StockWorth stockWorthOf(FileSystem& fileSystem, const std::string& path);

// Of the sale numbers 1..32767, those past the whole records of the sales file at `path` (a
// missing file holds none). Raises the error of an open the system refuses.
int freeSaleNumbers(FileSystem& fileSystem, const std::string& path);

}  // namespace korvane
