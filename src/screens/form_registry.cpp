/*
 * Gives the shell one factory per screen name, along with the state that each screen keeps between
 * loads. The states are made once per call of registerScreens, while a window is built anew
 * whenever its factory runs. Each factory captures its state by shared_ptr and passes that same
 * object to every window it builds, so a screen left and loaded again finds what it kept.
 */
#include "screens/form_registry.h"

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

void registerScreens(Shell& shell) {
  // Each screen adds its registration here as it is written.
  const auto stockIn = std::make_shared<StockInState>();
  shell.registerScreen(QStringLiteral("Form1"), [stockIn](Shell& s) {
    return std::make_unique<Form1>(s, *stockIn);
  });
  const auto browse = std::make_shared<BrowseState>();
  shell.registerScreen(QStringLiteral("Form3"), [browse](Shell& s) {
    return std::make_unique<Form3>(s, *browse);
  });
  const auto search = std::make_shared<SearchState>();
  // Form4 stores a plain reference to the state, so this factory's share must outlive the window.
  shell.registerScreen(QStringLiteral("Form4"), [search](Shell& s) {
    return std::make_unique<Form4>(s, *search);
  });
  const auto stocktaking = std::make_shared<StocktakingState>();
  shell.registerScreen(QStringLiteral("Form5"), [stocktaking](Shell& s) {
    return std::make_unique<Form5>(s, *stocktaking);
  });
  const auto counterSale = std::make_shared<CounterSaleState>();
  // A new state per window would lose the running sale counter, and Form6's afterLoad would start
  // it afresh at each load.
  shell.registerScreen(QStringLiteral("Form6"), [counterSale](Shell& s) {
    return std::make_unique<Form6>(s, *counterSale);
  });
  const auto counterReturn = std::make_shared<CounterReturnState>();
  shell.registerScreen(QStringLiteral("Form7"), [counterReturn](Shell& s) {
    return std::make_unique<Form7>(s, *counterReturn);
  });
  const auto supplierReturn = std::make_shared<SupplierReturnState>();
  shell.registerScreen(QStringLiteral("Form8"), [supplierReturn](Shell& s) {
    return std::make_unique<Form8>(s, *supplierReturn);
  });
}

}  // namespace korvane
