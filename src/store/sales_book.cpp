#include "store/sales_book.h"

#include "store/backup.h"

namespace korvane {

std::string salesBooksFolder(const std::string& dataFolder) {
  return backupsFolder(dataFolder) + "/" + kSalesBooksFolderName;
}

}  // namespace korvane
