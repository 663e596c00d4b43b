#include "screens/form5_stocktaking.h"

#include "screens/channels.h"
#include "shell/report_area.h"

namespace korvane {
namespace {

using enum ControlKind;

// No text boxes; the upper part of the window, down to 3960 twips, is left to the listings.
constexpr ControlSpec kControls[] = {
    {"Command4", Button, "销 售 盘 点", 1200, 3960, 3855, 1335, 26.25, 4},
    {"Command2", Button, "清   屏", 6360, 3960, 3855, 1335, 26.25, 2},
    {"Command1", Button, "库 存 盘 点", 1200, 5880, 3855, 1335, 26.25, 1},
    {"Command3", Button, "退   出", 6360, 5880, 3855, 1335, 26.25, 3},
    {"Label1", Label, "盘  点  界  面", 120, 7440, 10695, 1935, 72, 0},
};

}  // namespace

std::span<const ControlSpec> Form5::controlTable() {
  return kControls;
}

Form5::Form5(Shell& shell, StocktakingState& state)
    : ScreenWindow(shell, "Form5", kClientSize, kControls,
                   {{kStocktakingStockChannel, DataFile::Stock},
                    {kStocktakingSalesChannel, DataFile::Sales}},
                   "Command3"),
      state_(state) {
  onPress("Command1", &Form5::listStock);
  onPress("Command4", &Form5::listSales);
  onPress("Command2", &Form5::clearScreen);
}

void Form5::listStock() {
  showOutcome(stockListing(store(), state_));
}

void Form5::listSales() {
  showOutcome(salesListing(store(), state_));
}

void Form5::clearScreen() {
  report()->clearReport();
}

}  // namespace korvane
