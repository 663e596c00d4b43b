#include "app/screen_catalogue.h"

#include <memory>
#include <string_view>

#include "press/store.h"
#include "screens/counter_return.h"
#include "screens/counter_sale.h"
#include "screens/form1_stock_in.h"
#include "screens/form3_warehouse_browse.h"
#include "screens/form4_goods_search.h"
#include "screens/form5_stocktaking.h"
#include "screens/form6_counter_sale.h"
#include "screens/form7_counter_return.h"
#include "screens/form8_supplier_return.h"
#include "screens/goods_search.h"
#include "screens/stock_in.h"
#include "screens/stocktaking.h"
#include "screens/supplier_return.h"
#include "screens/warehouse_browse.h"
#include "shell/form2_main_menu.h"

namespace korvane {
namespace {

// A new State, and the factory that gives it to every Window it makes.
template <typename Window, typename State>
ScreenFactory windowsOverNewState() {
  auto state = std::make_shared<State>();
  return [state](Shell& shell, const ScreenEntry& entry) -> std::unique_ptr<ScreenWindow> {
    return std::make_unique<Window>(shell, entry, *state);
  };
}

constexpr ScreenEntry kCatalogue[] = {
    {.formName = "Form1",
     .menuButton = "Command1",
     .stockChannel = kStockInStockChannel,
     .newFactory = windowsOverNewState<Form1, StockInState>},
    {.formName = "Form3",
     .menuButton = "Command2",
     .stockChannel = kBrowseStockChannel,
     .newFactory = windowsOverNewState<Form3, BrowseState>},
    {.formName = "Form4",
     .menuButton = "Command3",
     .stockChannel = kSearchStockChannel,
     .newFactory = windowsOverNewState<Form4, SearchState>},
    {.formName = "Form5",
     .menuButton = "Command5",
     .stockChannel = kStocktakingStockChannel,
     .salesChannel = kStocktakingSalesChannel,
     .newFactory = windowsOverNewState<Form5, StocktakingState>},
    {.formName = "Form6",
     .menuButton = "Command4",
     .stockChannel = kCounterSaleStockChannel,
     .salesChannel = kCounterSaleSalesChannel,
     .newFactory = windowsOverNewState<Form6, CounterSaleState>},
    {.formName = "Form7",
     .menuButton = "Command7",
     .stockChannel = kCounterReturnStockChannel,
     .salesChannel = kCounterReturnSalesChannel,
     .newFactory = windowsOverNewState<Form7, CounterReturnState>},
    {.formName = "Form8",
     .menuButton = "Command8",
     .stockChannel = kSupplierReturnStockChannel,
     .newFactory = windowsOverNewState<Form8, SupplierReturnState>},
};

// What the rows must keep, checked as the program is built. Every screen can be open at once,
// so no two may share a form name, a menu button or a channel; each file is then open on
// several channels.

constexpr bool eachNameOnce(const char* ScreenEntry::*name) {
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
    for (std::size_t j = i + 1; j < std::size(kCatalogue); ++j)
      if (std::string_view(kCatalogue[i].*name) == kCatalogue[j].*name) return false;
  return true;
}
static_assert(eachNameOnce(&ScreenEntry::formName), "two screens of one form name");
static_assert(eachNameOnce(&ScreenEntry::menuButton), "two screens on one menu button");

constexpr bool noScreenOnTheMenusExit() {
  for (const ScreenEntry& entry : kCatalogue)
    if (std::string_view(entry.menuButton) == Form2::kExitButton) return false;
  return true;
}
static_assert(noScreenOnTheMenusExit(), "the menu's exit button shows no screen");

constexpr bool eachChannelOnceAndInRange() {
  bool taken[kLastChannel + 1] = {};
  for (const ScreenEntry& entry : kCatalogue) {
    for (const int channel : {entry.stockChannel, entry.salesChannel}) {
      if (channel == kNoChannel) continue;
      if (channel < kFirstChannel || channel > kLastChannel || taken[channel]) return false;
      taken[channel] = true;
    }
  }
  return true;
}
static_assert(eachChannelOnceAndInRange(), "a channel out of range or held by two screens");

// A row without a factory is not checked here: the address of a function template's instance
// is no constant a sanitizer build may compare, and the catalogue's tests open every row.

}  // namespace

std::span<const ScreenEntry> screenCatalogue() {
  return kCatalogue;
}

}  // namespace korvane
