// Listing the stock file and the sales file (Form5's "库 存 盘 点" and "销 售 盘 点"): the same
// cases for both listings, which differ only in the zone step of the stock lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screens/stocktaking.h"
#include "support/data_folder.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::record;

struct Listing {
  const char* name;
  PressOutcome (*list)(Store&, StocktakingState&);
  ReportLine (*lineOf)(const GoodsRecord&);
  std::string (testing::DataFolder::*path)() const;
  friend std::ostream& operator<<(std::ostream& out, const Listing& listing) {
    return out << listing.name;
  }
};

class StocktakingTest : public ::testing::TestWithParam<Listing> {
 protected:
  StocktakingTest() {
    store.openChannel(kStocktakingStockChannel, DataFile::Stock);
    store.openChannel(kStocktakingSalesChannel, DataFile::Sales);
  }

  std::string listedPath() const { return (folder.*GetParam().path)(); }
  std::string otherPath() const {
    return listedPath() == folder.stockPath() ? folder.salesPath() : folder.stockPath();
  }
  // Record n of the listed file as the file holds it, its name decoded from the disk.
  GoodsRecord recordOnDisk(int n) const {
    return listedPath() == folder.stockPath() ? folder.stockRecord(n) : folder.salesRecord(n);
  }

  // Runs the listing and checks that neither file changed by a byte and nothing was said.
  std::vector<ReportLine> list() {
    const Bytes stockBefore = readBytes(folder.stockPath());
    const Bytes salesBefore = readBytes(folder.salesPath());
    const PressOutcome outcome = GetParam().list(store, state);
    EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
    EXPECT_EQ(readBytes(folder.salesPath()), salesBefore);
    EXPECT_EQ(outcome.message, "");
    EXPECT_FALSE(outcome.refused);
    return outcome.lines;
  }

  std::vector<ReportLine> linesOf(const std::vector<GoodsRecord>& records) const {
    std::vector<ReportLine> lines;
    for (const GoodsRecord& r : records) lines.push_back(GetParam().lineOf(r));
    return lines;
  }

  testing::DataFolder folder;
  Store store{folder.path()};
  StocktakingState state;
};

const std::vector<GoodsRecord> kThree = {record(1, U"面粉", 12, 30, 7, 9, 1234),
                                         record(2, U"abc", -5, 0, 1, 2, 3),
                                         record(3, U"abcdefghij", 32767, -32768, 0, 0, 0)};

// The other file holds a different record, so listing the wrong file shows.
TEST_P(StocktakingTest, ListsEveryRecordInOrder) {
  folder.writeRecords(listedPath(), kThree);
  folder.writeRecords(otherPath(), {record(9, U"other", 9, 9, 9, 9, 9)});
  EXPECT_TRUE(
      testing::sameLines(list(), linesOf({recordOnDisk(1), recordOnDisk(2), recordOnDisk(3)})));
}

TEST_P(StocktakingTest, EmptyFileListsNothing) {
  EXPECT_TRUE(list().empty());
}

// 30 bytes: record 1 and 8 bytes of a record that is never read.
TEST_P(StocktakingTest, PartialTrailingRecordIsNotListed) {
  folder.writeRecords(listedPath(),
                      {record(1, U"a", 1, 1, 1, 1, 1), record(2, U"b", 2, 2, 2, 2, 2)});
  testing::truncateTo(listedPath(), 30);
  EXPECT_TRUE(testing::sameLines(list(), linesOf({record(1, U"a", 1, 1, 1, 1, 1)})));
}

TEST_P(StocktakingTest, NeverWrittenRecordsAreListedAsZeros) {
  testing::truncateTo(listedPath(), 5 * kRecordSize);
  testing::setByte(listedPath(), 4 * kRecordSize, 5);  // record 5's goodsNo, the rest zeros
  const GoodsRecord never{};
  GoodsRecord fifth{};
  fifth.goodsNo = 5;
  EXPECT_TRUE(testing::sameLines(list(), linesOf({never, never, never, never, fifth})));
}

INSTANTIATE_TEST_SUITE_P(Listings, StocktakingTest,
                         ::testing::Values(Listing{"Stock", stockListing, zonedRecordLine,
                                                   &testing::DataFolder::stockPath},
                                           Listing{"Sales", salesListing, recordLine,
                                                   &testing::DataFolder::salesPath}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane
