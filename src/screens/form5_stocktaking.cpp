#include "screens/form5_stocktaking.h"

#include "screens/report_headings.h"
#include "widgets/report_area.h"

namespace korvane {
namespace {

using enum ControlKind;

// No text boxes; the upper part of the window, down to 3960 twips, is left to the listings.
constexpr ControlSpec kControls[] = {
    {.name = "Command4",
     .kind = Button,
     .caption = "销 售 盘 点",
     .twips = {1200, 3960, 3855, 1335},
     .fontSize = 26.25,
     .tabIndex = 4},
    {.name = "Command2",
     .kind = Button,
     .caption = "清   屏",
     .twips = {6360, 3960, 3855, 1335},
     .fontSize = 26.25,
     .tabIndex = 2},
    {.name = "Command1",
     .kind = Button,
     .caption = "库 存 盘 点",
     .twips = {1200, 5880, 3855, 1335},
     .fontSize = 26.25,
     .tabIndex = 1},
    {.name = "Command3",
     .kind = Button,
     .caption = "退   出",
     .twips = {6360, 5880, 3855, 1335},
     .fontSize = 26.25,
     .tabIndex = 3},
    {.name = "Label1",
     .kind = Label,
     .caption = "盘  点  界  面",
     .twips = {120, 7440, 10695, 1935},
     .fontSize = 72,
     .tabIndex = 0},
};

}  // namespace

Form5::Form5(Shell& shell, const ScreenEntry& entry, StocktakingState& state)
    : ScreenWindow(shell, entry, kClientSize, kControls, "Command3"), state_(state) {
  onPress("Command1", &Form5::listStock);
  onPress("Command4", &Form5::listSales);
  onPress("Command2", &Form5::clearScreen);
}

void Form5::listStock() {
  showOutcome(stockListing(store(), state_), kStockListingHeading);
}

void Form5::listSales() {
  showOutcome(salesListing(store(), state_), kSalesListingHeading);
}

void Form5::clearScreen() {
  report()->clearReport();
}

}  // namespace korvane
