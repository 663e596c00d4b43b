// Data files in this format made on another computer or by another program, and damaged ones:
// every screen loaded over them, browsed, searched and listed, and every writing screen pressed
// where it finds nothing to do. Nothing crashes, and neither file changes a byte, its length or
// its time stamp; the only thing created is the lock. A press that does write leaves a partial
// trailing record alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "press/journal.h"
#include "press/store.h"
#include "screens/counter_return.h"
#include "screens/counter_sale.h"
#include "screens/goods_search.h"
#include "screens/stock_in.h"
#include "screens/stocktaking.h"
#include "screens/supplier_return.h"
#include "screens/warehouse_browse.h"
#include "support/data_folder.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::DataFolder;
using testing::entriesOf;
using testing::fromHex;
using testing::readBytes;
using testing::toHex;
using testing::writeBytes;

// 1, "大米", 500, 12, 10, 88, 7.
const char* const kRiceHex = "0100 B4F3C3D7202020202020 F401 0C00 0A00 5800 0700";

Bytes hex(const std::string& text) {
  return fromHex(text);
}

Bytes repeated(const std::string& text, int times) {
  Bytes bytes;
  for (int i = 0; i < times; ++i) {
    const Bytes one = fromHex(text);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

// Record n holds `recordHex`; every record before it is zeros.
Bytes recordAt(int recordNumber, const std::string& recordHex) {
  Bytes bytes(static_cast<std::size_t>(recordNumber - 1) * kRecordSize, 0);
  const Bytes record = fromHex(recordHex);
  bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

struct FilesRow {
  const char* name;
  Bytes bytes;  // put into both files
};

void PrintTo(const FilesRow& row, std::ostream* os) {
  *os << row.name;
}

const FilesRow kRows[] = {
    {"one_record_and_one_byte_23", hex(std::string(kRiceHex) + "AB")},
    {"one_record_and_21_bytes_43",
     hex(std::string(kRiceHex) + "0200 BDB4D3CD202020202020 FA00 0600 0500 1F00 09")},
    {"name_ending_in_a_lone_lead_byte", hex("0300 414243444546474849B0 0100 0100 0100 5800 0700")},
    {"name_holding_ff_fe", hex("0400 FFFE2020202020202020 0100 0100 0100 5800 0700")},
    {"records_of_nothing_but_ff", repeated("FF", 2 * kRecordSize)},
    {"record_2000_in_an_empty_file",
     recordAt(2000, "0000 00000000000000000000 0000 0000 0000 0000 0001")},
};

// What reading must not change about a file.
struct Stamp {
  Bytes bytes;
  timespec modified;

  friend bool operator==(const Stamp& a, const Stamp& b) {
    return a.bytes == b.bytes && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
  }
};

void PrintTo(const Stamp& stamp, std::ostream* os) {
  *os << stamp.bytes.size() << " bytes, modified " << stamp.modified.tv_sec << "."
      << stamp.modified.tv_nsec;
}

Stamp stampOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {readBytes(path), st.st_mtim};
}

void openEveryScreensChannels(Store& store) {
  store.openChannel(kStockInStockChannel, DataFile::Stock);
  store.openChannel(kBrowseStockChannel, DataFile::Stock);
  store.openChannel(kSearchStockChannel, DataFile::Stock);
  store.openChannel(kStocktakingStockChannel, DataFile::Stock);
  store.openChannel(kStocktakingSalesChannel, DataFile::Sales);
  store.openChannel(kCounterSaleStockChannel, DataFile::Stock);
  store.openChannel(kCounterSaleSalesChannel, DataFile::Sales);
  store.openChannel(kCounterReturnStockChannel, DataFile::Stock);
  store.openChannel(kCounterReturnSalesChannel, DataFile::Sales);
  store.openChannel(kSupplierReturnStockChannel, DataFile::Stock);
}

class DamagedFilesTest : public ::testing::TestWithParam<FilesRow> {};

TEST_P(DamagedFilesTest, AreReadByEveryScreenWithoutAChange) {
  DataFolder folder;
  writeBytes(folder.stockPath(), GetParam().bytes);
  writeBytes(folder.salesPath(), GetParam().bytes);
  const Stamp stock = stampOf(folder.stockPath());
  const Stamp sales = stampOf(folder.salesPath());
  const double count = static_cast<double>(GetParam().bytes.size()) / kRecordSize;

  {
    // The start: the lock, then the recovery, which finds no journal.
    auto lock = posixFileSystem().tryLock(folder.file("korvane.lock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow).outcome,
              Recovery::Outcome::NothingToUndo);

    Store store(folder.path());
    openEveryScreensChannels(store);

    BrowseState browse;
    for (int press = 0; press < static_cast<int>(count) + 2; ++press) showNextRecord(store, browse);
    SearchState search;
    for (const char32_t* makerCode : {U"88", U"0", U"-1"})
      searchByMakerCode(store, makerCode, search);
    StocktakingState stocktaking;
    EXPECT_EQ(stockListing(store, stocktaking).lines.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(salesListing(store, stocktaking).lines.size(), static_cast<std::size_t>(count));

    // The writing screens, pressed for goods that no record carries.
    CounterSaleState sale;
    startSaleCounter(store, sale);
    EXPECT_EQ(sell(store, {.barcode = U"999", .quantity = U"1"}, sale).message,
              kGoodsSoldOutMessage);
    CounterReturnState counterReturn;
    EXPECT_EQ(takeBack(store, {.barcode = U"999", .quantity = U"1"}, counterReturn).press.message,
              kGoodsNeverSoldMessage);
    SupplierReturnState supplierReturn;
    EXPECT_EQ(
        returnToSupplier(store, {.barcode = U"999", .quantity = U"1"}, supplierReturn).message,
        kReturnFailedMessage);

    // Every record read encodes back to the very bytes it was read from, so a press that
    // writes it back changes only the field it means to.
    GoodsRecord working;
    scanRecords(store, kBrowseStockChannel, working, [&](int recordNumber, const GoodsRecord& r) {
      const auto at = GetParam().bytes.begin() + (recordNumber - 1) * kRecordSize;
      const RecordBytes encoded = encodeRecord(r);
      EXPECT_EQ(toHex(Bytes(encoded.begin(), encoded.end())), toHex(Bytes(at, at + kRecordSize)))
          << "record " << recordNumber;
    });
    store.closeAll();
  }

  EXPECT_EQ(stampOf(folder.stockPath()), stock);
  EXPECT_EQ(stampOf(folder.salesPath()), sales);
  EXPECT_EQ(entriesOf(folder.path()),
            (std::set<std::string>{"data1.dat", "dat2.dat", "korvane.lock"}));
}

INSTANTIATE_TEST_SUITE_P(OldAndDamaged, DamagedFilesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FilesRow>& info) {
                           return std::string(info.param.name);
                         });

// A supplier return lowers record 1 of a 43-byte stock file: the 21 bytes after it, which
// belong to no record, stay as they were.
TEST(PartialTrailingRecord, IsKeptByAPressThatWritesTheRecordBeforeIt) {
  DataFolder folder;
  const Bytes before = kRows[1].bytes;
  writeBytes(folder.stockPath(), before);
  Store store(folder.path());
  store.openChannel(kSupplierReturnStockChannel, DataFile::Stock);
  SupplierReturnState state;

  returnToSupplier(store, {.barcode = U"7", .quantity = U"4"}, state);

  const Bytes after = readBytes(folder.stockPath());
  ASSERT_EQ(after.size(), 43u);
  EXPECT_EQ(folder.stockRecord(1).quantity, 6);
  EXPECT_EQ(toHex(Bytes(after.begin() + kRecordSize, after.end())),
            toHex(Bytes(before.begin() + kRecordSize, before.end())));
}

}  // namespace
}  // namespace korvane
