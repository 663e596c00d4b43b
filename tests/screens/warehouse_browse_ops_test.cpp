// Stepping through the stock file (Form3's "查      询"): the order of records and notices, the
// cursor across leaving the screen, records added meanwhile, and the highest record number.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "records/conversions.h"
#include "screens/stock_in.h"
#include "screens/warehouse_browse.h"
#include "support/data_folder.h"

namespace korvane {
namespace {

using testing::readBytes;
using testing::record;
using Boxes = std::array<Text, 7>;

const Boxes kNotice = {U"回到第一个纪录", U"回到第一个纪录", U"回到第一个纪录", U"回到第一个纪录",
                       U"回到第一个纪录", U"回到第一个纪录", U"回到一个记录"};

class BrowseTest : public ::testing::Test {
 protected:
  BrowseTest() { store.openChannel(kBrowseStockChannel, DataFile::Stock); }

  Boxes press() { return showNextRecord(store, state); }

  testing::DataFolder folder;
  Store store{folder.path()};
  BrowseState state;
};

TEST_F(BrowseTest, ShowsEachRecordThenTheNoticeThenStartsOver) {
  folder.writeStock({record(1, U"abc", 12, 30, 7, 9, 1234), record(2, U"面粉", -5, 0, 1, 2, 3),
                     record(3, U"abcdefghij", 32767, -32768, 0, 0, 0)});
  const auto bytesBefore = readBytes(folder.stockPath());
  const Boxes first = {U"1", U"abc       ", U"12", U"30", U"7", U"9", U"1234"};
  const Boxes second = {U"2", nameDisplay(folder.stockRecord(2).name), U"-5", U"0", U"1", U"2",
                        U"3"};
  const Boxes third = {U"3", U"abcdefghij", U"32767", U"-32768", U"0", U"0", U"0"};

  const std::vector<Boxes> expected = {first, second, third, kNotice, first, second, third};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(press(), expected[i]) << "press " << i + 1;
  EXPECT_EQ(readBytes(folder.stockPath()), bytesBefore) << "browsing only reads";
}

TEST_F(BrowseTest, EmptyFileShowsTheNoticeAtEveryPress) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(press(), kNotice);
    EXPECT_EQ(state.browseCursor, 1);
  }
}

// The cursor belongs to the screen, not to its channel: opening the channel anew (as a Load does)
// keeps it, and leaving the screen starts browsing over at record 1.
TEST_F(BrowseTest, CursorOutlivesTheChannelAndTheExitResetsIt) {
  folder.writeStock({record(1, U"a", 0, 0, 0, 0, 0), record(2, U"b", 0, 0, 0, 0, 0)});
  press();
  store.closeChannel(kBrowseStockChannel);
  store.openChannel(kBrowseStockChannel, DataFile::Stock);
  EXPECT_EQ(press()[0], U"2");

  leaveBrowse(state);
  EXPECT_EQ(state.browseCursor, 0);
  EXPECT_EQ(press()[0], U"1");
}

TEST_F(BrowseTest, RecordAddedThroughAnotherChannelIsShownNext) {
  folder.writeStock({record(1, U"a", 0, 0, 0, 0, 0), record(2, U"b", 0, 0, 0, 0, 0),
                     record(3, U"c", 0, 0, 0, 0, 0)});
  for (int i = 0; i < 3; ++i) press();

  store.openChannel(kStockInStockChannel, DataFile::Stock);
  store.commit({{kStockInStockChannel, 4, record(4, U"d", 0, 0, 0, 0, 0)}});

  EXPECT_EQ(press()[0], U"4");
  EXPECT_EQ(press(), kNotice);
}

TEST_F(BrowseTest, NeverWrittenRecordShowsZerosAndTenZeroCharacters) {
  testing::truncateTo(folder.stockPath(), 2 * kRecordSize);
  const Boxes zeros = {U"0", Text(10, U'\0'), U"0", U"0", U"0", U"0", U"0"};
  EXPECT_EQ(press(), zeros);
}

// The cursor cannot count past 32767: once the highest record has been shown the next press
// shows the notice, and the one after it record 1.
TEST_F(BrowseTest, HighestRecordIsFollowedByTheNoticeWithoutOverflow) {
  testing::truncateTo(folder.stockPath(), kMaxRecordNumber * kRecordSize);
  const std::uint64_t highestRecordOffset = (kMaxRecordNumber - 1) * kRecordSize;
  testing::setByte(folder.stockPath(), highestRecordOffset, 0xFF);  // goodsNo 32767
  testing::setByte(folder.stockPath(), highestRecordOffset + 1, 0x7F);
  state.browseCursor = kMaxRecordNumber;

  EXPECT_EQ(press()[0], U"32767");
  EXPECT_EQ(press(), kNotice);
  EXPECT_EQ(state.browseCursor, 1);
  EXPECT_EQ(press()[0], U"0");
  EXPECT_EQ(state.browseCursor, 2);
}

}  // namespace
}  // namespace korvane
