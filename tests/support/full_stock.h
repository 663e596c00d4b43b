// A stock file that has used every purchase number, as a shop's looks after years of deliveries:
// records sold out, live, negative, of zeros (never written), some bearing a purchase number that
// is not their record number, and barcodes sold out in several records; for the new stock book's
// tests, which check it against a model of their own.
#pragma once

#include "support/data_folder.h"

namespace korvane::testing {

// 32767 records; record n is one of seven kinds by n % 7, or of zeros when n % 700 is 0
// (full_stock.cpp says which). Fewer than a thousand purchase numbers are left in it.
Bytes fullStockFile();

}  // namespace korvane::testing
