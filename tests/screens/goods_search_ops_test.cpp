// Searching the stock by maker code (Form4's "开始检索"): which records are listed, in which
// order, what an empty box or an odd number seeks, and that a search only reads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "screens/box_names.h"
#include "screens/goods_search.h"
#include "screens/stock_in.h"
#include "support/data_folder.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::readBytes;
using testing::record;

class SearchTest : public ::testing::Test {
 protected:
  // The channel is open before a test writes its records, so each search has to see what the file
  // holds by then.
  SearchTest() { store.openChannel(kSearchStockChannel, DataFile::Stock); }

  PressOutcome search(const Text& makerCode) { return searchByMakerCode(store, makerCode, state); }

  // The record lines of these stock records, as on disk now.
  std::vector<ReportLine> linesOf(const std::vector<int>& recordNumbers) const {
    // The expected lines come from the same recordLine the program offers, so comparing against
    // them checks which records are listed and in what order, not how a line is laid out. Numbers
    // are positions in the file, counted from 1.
    std::vector<ReportLine> lines;
    for (const int n : recordNumbers) lines.push_back(recordLine(folder.stockRecord(n)));
    return lines;
  }

  // The folder is declared before the store because members are built in this order and the store
  // takes the folder's path; it also outlives the store on teardown.
  testing::DataFolder folder;
  Store store{folder.path()};
  SearchState state;
};

// Nine records, maker code 42 at records 2, 5 and 9 (the last): every match gets its line.
TEST_F(SearchTest, EveryMatchIsListedInRecordOrder) {
  // The other records are near misses for 42: record 1 has it as barcode, record 3 as both its own
  // number and barcode, record 7 has -42, and records 1 and 4 have the neighbours 41 and 43.
  folder.writeStock({record(1, U"a", 1, 1, 1, 41, 42), record(2, U"面粉", 2, 2, 2, 42, 7),
                     record(42, U"c", 3, 3, 3, 3, 42), record(4, U"d", 4, 4, 4, 43, 4),
                     record(5, U"e", -5, 5, 5, 42, 5), record(6, U"f", 6, 6, 6, 6, 6),
                     record(7, U"g", 7, 7, 7, -42, 7), record(8, U"h", 8, 8, 8, 8, 8),
                     record(9, U"i", 9, 9, 9, 42, 9)});
  const auto bytesBefore = readBytes(folder.stockPath());

  const PressOutcome outcome = search(U"42");
  EXPECT_TRUE(testing::sameLines(outcome.lines, linesOf({2, 5, 9})));
  EXPECT_EQ(outcome.message, "");
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(readBytes(folder.stockPath()), bytesBefore) << "a search only reads";
}

struct SoughtRow {
  const char* name;
  Text text1;
  // Positions of the records expected, in file order; an empty list means the sold-out message is
  // expected instead.
  std::vector<int> listed;
  friend std::ostream& operator<<(std::ostream& out, const SoughtRow& row) {
    return out << row.name;
  }
};

class SearchTextTest : public SearchTest, public ::testing::WithParamInterface<SoughtRow> {};

// Record 1 was never written (all zeros); records 2 to 5 carry maker codes 2, 4, -5 and 0.
TEST_P(SearchTextTest, BoxIsReadByNumberEntry) {
  testing::truncateTo(folder.stockPath(), kRecordSize);
  // The records go in through the stock-in channel and are searched through the fixture's own,
  // both on the same stock file.
  store.openChannel(kStockInStockChannel, DataFile::Stock);
  store.commit({{kStockInStockChannel, 2, record(2, U"b", 0, 0, 0, 2, 0)},
                {kStockInStockChannel, 3, record(3, U"c", 0, 0, 0, 4, 0)},
                {kStockInStockChannel, 4, record(4, U"d", 0, 0, 0, -5, 0)},
                {kStockInStockChannel, 5, record(5, U"e", 0, 0, 0, 0, 2)}});

  const PressOutcome outcome = search(GetParam().text1);
  EXPECT_TRUE(testing::sameLines(outcome.lines, linesOf(GetParam().listed)));
  EXPECT_EQ(outcome.message, GetParam().listed.empty() ? kSoldOutMessage : "");
}

// Halves round to the even number: 2.5 seeks 2 and finds record 2, 3.5 seeks 4 and finds record 3.
// Record 5 has barcode 2 and is not listed for 2.5. The empty box seeks 0, which also matches the
// all-zero record 1.
INSTANTIATE_TEST_SUITE_P(Rows, SearchTextTest,
                         ::testing::Values(SoughtRow{"EmptyBoxSeeksZero", U"", {1, 5}},
                                           SoughtRow{"Negative", U"-5", {4}},
                                           SoughtRow{"HalfwayDownToEven", U"2.5", {2}},
                                           SoughtRow{"HalfwayUpToEven", U"3.5", {3}},
                                           SoughtRow{"LeadingDigits", U" 4 abc", {3}},
                                           SoughtRow{"BarcodeIsNotSought", U"9", {}},
                                           SoughtRow{"NoMatch", U"7", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, EmptyFileIsSoldOut) {
  // Zero is sought because an all-zero record would match it, so a search that read past the end
  // as zeros would show up here.
  const PressOutcome outcome = search(U"0");
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_EQ(outcome.message, kSoldOutMessage);
}

TEST_F(SearchTest, OverflowingBoxRaisesBeforeAnythingIsListed) {
  folder.writeStock({record(1, U"a", 0, 0, 0, 0, 0)});
  const StoreError error = testing::raisedError([&] { search(U"40000"); });
  EXPECT_EQ(error.kind(), ErrorKind::Overflow) << error.what();
  EXPECT_EQ(error.context(), overflowContext(kSearchTermBox));
}

}  // namespace
}  // namespace korvane
