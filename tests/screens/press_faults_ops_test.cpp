// Every writing press of the program, run through the real operation over a real store, with the
// disk failing at every step of it in turn: a refused or short write, a refused sync, the
// process killed, the power lost. Each time both files end exactly as before the press or
// exactly as after it, and a press that did not go through raised its error.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/store_error.h"
#include "press/store.h"
#include "screens/counter_return.h"
#include "screens/counter_sale.h"
#include "screens/stock_in.h"
#include "screens/supplier_return.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_faults.h"

namespace korvane {
namespace {

using testing::Call;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::PressUnderTest;
using testing::record;

// Two goods with barcode 7 around one with barcode 9; two sales of barcode 7 and one of 9.
void prepareShop(const DataFolder& folder) {
  folder.writeStock({record(1, U"大米", 500, 12, 10, 88, 7), record(2, U"酱油", 250, 6, 50, 31, 9),
                     record(3, U"大米小袋", 100, 3, 4, 88, 7)});
  folder.writeSales({record(1, U"大米", 500, 12, 5, 88, 7), record(2, U"酱油", 250, 6, 1, 31, 9),
                     record(3, U"大米小袋", 100, 3, 3, 88, 7)});
}

struct NamedPress {
  const char* name;
  PressUnderTest press;
};

void PrintTo(const NamedPress& press, std::ostream* os) {
  *os << press.name;
}

// Each press as its screen runs it: its Load's channels, then one press of its confirm button
// with the screen's state as a fresh start of the program has it.
const NamedPress kPresses[] = {
    {"stock_in",  // a new purchase number past the end of the file
     {prepareShop, [](Store& store) { store.openChannel(kStockInStockChannel, DataFile::Stock); },
      [](Store& store) {
        StockInState state;
        bookEntry(store,
                  {.purchaseNumber = U"5",
                   .name = U"盐",
                   .netWeight = U"1000",
                   .unitPrice = U"2",
                   .quantity = U"30",
                   .makerCode = U"12",
                   .barcode = U"5"},
                  state, {});
      }}},
    {"counter_sale",  // more than the first record holds: two sold from, two sale records added
     {prepareShop,
      [](Store& store) {
        store.openChannel(kCounterSaleStockChannel, DataFile::Stock);
        store.openChannel(kCounterSaleSalesChannel, DataFile::Sales);
      },
      [](Store& store) {
        CounterSaleState state;
        startSaleCounter(store, state);
        sell(store, {.barcode = U"7", .quantity = U"12"}, state);
      }}},
    {"counter_return",  // more than the newest sale holds: two sale records lowered, and the
                        // two stock records they were sold from raised
     {prepareShop,
      [](Store& store) {
        store.openChannel(kCounterReturnStockChannel, DataFile::Stock);
        store.openChannel(kCounterReturnSalesChannel, DataFile::Sales);
      },
      [](Store& store) {
        CounterReturnState state;
        takeBack(store, {.barcode = U"7", .quantity = U"5"}, state);
      }}},
    {"supplier_return",  // more than the first record holds: two stock records lowered
     {prepareShop,
      [](Store& store) { store.openChannel(kSupplierReturnStockChannel, DataFile::Stock); },
      [](Store& store) {
        SupplierReturnState state;
        returnToSupplier(store, {.barcode = U"7", .quantity = U"12"}, state);
      }}},
};

class PressFaultTest : public ::testing::TestWithParam<NamedPress> {};

TEST_P(PressFaultTest, ARefusedWriteOrSyncAtAnyStepLeavesTheFilesAsBeforeOrAsAfter) {
  const PressUnderTest& press = GetParam().press;
  struct Fault {
    const char* name;
    testing::FaultAtStep arm;
    ErrorKind kind;
  };
  const Fault faults[] = {
      {"write refused, disk full",
       [](FaultyFileSystem& fs, int n) { fs.failCall(Call::Write, n, ENOSPC); },
       ErrorKind::DiskFull},
      {"every write from then on refused, the rollback's too",
       [](FaultyFileSystem& fs, int n) { fs.failCall(Call::Write, n, EIO, true); }, ErrorKind::Io},
      {"write cut short one byte before its end",
       [](FaultyFileSystem& fs, int n) { fs.shortWrite(n, 21); }, ErrorKind::DiskFull},
      {"write refused, file too big",
       [](FaultyFileSystem& fs, int n) { fs.failCall(Call::Write, n, EFBIG); }, ErrorKind::Io},
      {"sync refused", [](FaultyFileSystem& fs, int n) { fs.failCall(Call::Sync, n, EIO); },
       ErrorKind::Io},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    EXPECT_GE(testing::sweepRefusedCall(press, fault.arm, fault.kind), 2)
        << "the journal and at least one record are written";
  }
}

TEST_P(PressFaultTest, AProcessKilledAtAnyStepIsUndoneAtTheNextStart) {
  EXPECT_GE(testing::sweepKills(GetParam().press), 7);
}

TEST_P(PressFaultTest, APowerLossAtAnyStepGivesTheFilesAsBeforeOrAsAfter) {
  EXPECT_GE(testing::sweepPowerLosses(GetParam().press), 7);
}

INSTANTIATE_TEST_SUITE_P(EveryWritingPress, PressFaultTest, ::testing::ValuesIn(kPresses),
                         [](const ::testing::TestParamInfo<NamedPress>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace korvane
