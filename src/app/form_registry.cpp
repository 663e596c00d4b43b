/*
 * Ties each form name to its window class and the state type that window works on, and gives the
 * shell a factory for each pair.
 */
#include "app/form_registry.h"

#include <memory>

#include "screens/form1_stock_in.h"
#include "screens/form3_warehouse_browse.h"
#include "screens/form4_goods_search.h"
#include "screens/form5_stocktaking.h"
#include "screens/form6_counter_sale.h"
#include "screens/form7_counter_return.h"
#include "screens/form8_supplier_return.h"
#include "shell/shell.h"

namespace korvane {
namespace {

// The state is made once, here; every window the factory makes gets that same one.
template <typename Window, typename State>
void registerScreen(Shell& shell, const QString& formName) {
  const auto state = std::make_shared<State>();
  // The lambda holds the shared pointer by value, so the state outlives this call and stays alive
  // while the shell keeps the factory; copies of the factory share it too.
  shell.registerScreen(formName, [state](Shell& s) { return std::make_unique<Window>(s, *state); });
}

}  // namespace

// Form2, the main menu, has no entry here: main builds it directly.
void registerScreens(Shell& shell) {
  registerScreen<Form1, StockInState>(shell, QStringLiteral("Form1"));
  registerScreen<Form3, BrowseState>(shell, QStringLiteral("Form3"));
  registerScreen<Form4, SearchState>(shell, QStringLiteral("Form4"));
  registerScreen<Form5, StocktakingState>(shell, QStringLiteral("Form5"));
  registerScreen<Form6, CounterSaleState>(shell, QStringLiteral("Form6"));
  registerScreen<Form7, CounterReturnState>(shell, QStringLiteral("Form7"));
  registerScreen<Form8, SupplierReturnState>(shell, QStringLiteral("Form8"));
}

}  // namespace korvane
