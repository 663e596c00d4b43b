// The channel each screen holds each data file on: its operations read and write through them, and
// its row of the screen catalogue (app/screen_catalogue.cpp) has its Load open them. No two
// screens share a channel, which the catalogue checks as it is built, so every screen can be open
// at once and each file is open on several channels.
#pragma once

namespace korvane {

inline constexpr int kStockInStockChannel = 1;          // Form1
inline constexpr int kBrowseStockChannel = 2;           // Form3
inline constexpr int kSearchStockChannel = 3;           // Form4
inline constexpr int kStocktakingStockChannel = 4;      // Form5
inline constexpr int kStocktakingSalesChannel = 7;      // Form5
inline constexpr int kCounterSaleStockChannel = 5;      // Form6
inline constexpr int kCounterSaleSalesChannel = 6;      // Form6
inline constexpr int kCounterReturnStockChannel = 8;    // Form7
inline constexpr int kCounterReturnSalesChannel = 9;    // Form7
inline constexpr int kSupplierReturnStockChannel = 10;  // Form8

}  // namespace korvane
