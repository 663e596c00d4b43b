// Sales books: when the sales file fills up (sale numbers stop at 32767), the shop closes it and
// starts an empty one. Each closed book is kept for good, never pruned, in
// "backups/sales-books/<YYYY-MM-DD-hhmmss>/" as its dat2.dat with the stock file of that moment
// beside it.
#pragma once

#include <string>

namespace korvane {

inline constexpr char kSalesBooksFolderName[] = "sales-books";

// "<dataFolder>/backups/sales-books".
std::string salesBooksFolder(const std::string& dataFolder);

}  // namespace korvane
