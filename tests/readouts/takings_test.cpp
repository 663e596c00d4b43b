// The day's takings over real day folders: a day's figure from the backups it rests on, worked
// out here by hand; gaps, restores, new sales books and copies that do not follow each other
// shown as not known; and which names are calendar days.
#include "readouts/takings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/store_error.h"
#include "guards/backup_pair.h"
#include "guards/day_backup.h"
#include "guards/sales_book.h"
#include "press/journal.h"
#include "readouts/csv_export.h"
#include "support/data_folder.h"

namespace korvane {
namespace {

using testing::DataFolder;
using testing::record;
using testing::recordBytes;
using testing::writeBytes;
using Known = DayTakings::Known;

CalendarDay day(const char* name) {
  const std::optional<CalendarDay> parsed = parseCalendarDay(name);
  EXPECT_TRUE(parsed) << name;
  return parsed.value_or(CalendarDay{});
}

// Sale n of goods at this price and quantity.
GoodsRecord sale(std::int16_t n, std::int16_t unitPrice, std::int16_t quantity,
                 std::int16_t barcode = 1001) {
  return record(n, U"可乐", 500, unitPrice, quantity, 88, barcode);
}

class TakingsTest : public ::testing::Test {
 protected:
  // A day folder holding the stock file and these sales.
  void backUp(const std::string& name, const std::vector<GoodsRecord>& sales) const {
    folder_.writeDayFolder(name, {record(1, U"可乐", 500, 3, 24, 88, 1001)}, sales);
  }
  void markFolder(const std::string& path) const {
    std::filesystem::create_directories(folder_.file(path));
  }
  Takings takings(const char* from, const char* to, const char* today) const {
    return takingsOf(posixFileSystem(), folder_.path(), day(from), day(to), day(today));
  }

  DataFolder folder_;
};

struct Expected {
  const char* day;
  Known known;
  std::uint64_t sales = 0;
  std::int64_t pieces = 0;
  std::int64_t amount = 0;
  std::uint64_t firstSale = 0;
  std::uint64_t lastSale = 0;
};

void expectDays(const Takings& takings, const std::vector<Expected>& expected) {
  ASSERT_EQ(takings.days.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const DayTakings& got = takings.days[i];
    const Expected& want = expected[i];
    SCOPED_TRACE(want.day);
    EXPECT_EQ(got.day, want.day);
    EXPECT_EQ(got.known, want.known);
    EXPECT_EQ(got.sales, want.sales);
    EXPECT_EQ(got.pieces, want.pieces);
    EXPECT_EQ(got.amount, want.amount);
    if (want.sales == 0) continue;
    EXPECT_EQ(got.firstSale, want.firstSale);
    EXPECT_EQ(got.lastSale, want.lastSale);
  }
}

// A week of a shop: the first backup, a day whose sales a later return lowers, a day without a
// backup, a hand copy of older files, a restore, and today's sales on the sales file itself.
TEST_F(TakingsTest, EachDayIsWhatItsBackupsShowAndNothingIsGuessed) {
  backUp("2026-03-01", {sale(1, 3, 2), sale(2, 5, 1)});
  // Sale 1 lowered by a return: the copy still follows.
  backUp("2026-03-02", {sale(1, 3, 1), sale(2, 5, 1), sale(3, 10, 3), sale(4, 20000, 2)});
  // 2026-03-03: no backup (the shop was closed). Sale 3 lowered by a return on the 4th.
  backUp("2026-03-04",
         {sale(1, 3, 1), sale(2, 5, 1), sale(3, 10, 1), sale(4, 20000, 2), sale(5, 7, 4)});
  // The files of the 1st copied back by hand: fewer sales than the day before.
  backUp("2026-03-05", {sale(1, 3, 2), sale(2, 5, 1)});
  // A restore on the 6th, whose copy would follow the 5th by its contents alone.
  backUp("2026-03-06", {sale(1, 3, 2), sale(2, 5, 1), sale(3, 9, 1, 2002)});
  markFolder("backups/before-restore-2026-03-06-093000");
  // The restore may have come after the 6th's backup: the 7th is not known either.
  backUp("2026-03-07", {sale(1, 3, 2), sale(2, 5, 1), sale(3, 9, 1, 2002), sale(4, 4, -2, 2002),
                        sale(5, 6, 3, 2002)});
  writeBytes(folder_.salesPath(),
             recordBytes({sale(1, 3, 2), sale(2, 5, 1), sale(3, 9, 1, 2002), sale(4, 4, -2, 2002),
                          sale(5, 6, 3, 2002), sale(6, 4, -2, 2002), sale(7, 6, 3, 2002)}));

  const Takings takings = this->takings("2026-02-28", "2026-03-08", "2026-03-08");
  expectDays(takings, {
                          {"2026-02-28", Known::NoBackup},
                          {"2026-03-01", Known::NoEarlierBackup},
                          // 10 × 1 (as the 4th's copy holds sale 3) + 20000 × 2: past 32767.
                          {"2026-03-02", Known::Yes, 2, 3, 40010, 3, 4},
                          {"2026-03-03", Known::NoBackup},
                          // From the 2nd, past the gap: sale 5, 7 × 4.
                          {"2026-03-04", Known::Yes, 1, 4, 28, 5, 5},
                          {"2026-03-05", Known::NotFollowing},
                          {"2026-03-06", Known::Restored},
                          {"2026-03-07", Known::Restored},
                          // Today, on the sales file itself: 4 × −2 + 6 × 3.
                          {"2026-03-08", Known::Yes, 2, 1, 10, 6, 7},
                      });
  EXPECT_EQ(takings.knownDays, 3u);
  EXPECT_EQ(takings.sales, 5u);
  EXPECT_EQ(takings.pieces, 8);
  EXPECT_EQ(takings.amount, 40048);
  EXPECT_EQ(takings.days[5].countedFrom, "2026-03-04");
}

TEST_F(TakingsTest, WhatBreaksTheChainBetweenYesterdayAndToday) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    Known today;
  };
  const std::vector<GoodsRecord> yesterday{sale(1, 3, 2)};
  const std::vector<Case> cases{
      {"nothing", [] {}, Known::Yes},
      {"a new sales book",
       [this] {
         markFolder(std::string("backups/") + kSalesBooksFolderName + "/2026-03-02-080000");
       },
       Known::NewSalesBook},
      {"a new sales book on the earlier day",
       [this] {
         markFolder(std::string("backups/") + kSalesBooksFolderName + "/2026-03-01-230000");
       },
       Known::NewSalesBook},
      {"a restore today", [this] { markFolder("backups/before-restore-2026-03-02-080000"); },
       Known::Restored},
      {"a restore of an older day is no mark",
       [this] { markFolder("backups/before-restore-2026-02-27-080000"); }, Known::Yes},
      {"a cut-off press's journal",
       [this] {
         writeBytes(folder_.file(kJournalFileName), {1, 2, 3});
       },
       Known::CutOffPressLeft},
      {"a sale of yesterday changed in more than its quantity",
       [this] {
         writeBytes(folder_.salesPath(), recordBytes({sale(1, 4, 2), sale(2, 5, 1)}));
       },
       Known::NotFollowing},
      // Shorter than yesterday's copy: none of its sales is read past its end.
      {"the sales file emptied by hand", [this] { writeBytes(folder_.salesPath(), {}); },
       Known::NotFollowing},
      {"the sales file deleted", [this] { std::filesystem::remove(folder_.salesPath()); },
       Known::NotFollowing},
      {"the sales file cut within its first sale",
       [this] { writeBytes(folder_.salesPath(), testing::Bytes(21, 1)); }, Known::NotFollowing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    backUp("2026-03-01", yesterday);
    writeBytes(folder_.salesPath(), recordBytes({sale(1, 3, 0), sale(2, 5, 1)}));
    c.setUp();
    const Takings takings = this->takings("2026-03-02", "2026-03-02", "2026-03-02");
    ASSERT_EQ(takings.days.size(), 1u);
    EXPECT_EQ(takings.days[0].known, c.today);
    EXPECT_EQ(takings.knownDays, c.today == Known::Yes ? 1u : 0u);
  }
}

// Today's own backup (every start makes one) is no earlier copy: today counts on the sales file
// itself, past yesterday's; a day without a sale is known, as nothing; and a cut-off press's
// journal leaves only today not known, since the backups of the days before were made whole.
TEST_F(TakingsTest, TodayCountsOnTheSalesFileAndAJournalLeavesOnlyTodayNotKnown) {
  backUp("2026-03-01", {sale(1, 3, 2)});
  backUp("2026-03-02", {sale(1, 3, 2), sale(2, 5, 1)});
  backUp("2026-03-03", {sale(1, 3, 2), sale(2, 5, 1)});                 // no sale that day
  backUp("2026-03-04", {sale(1, 3, 2), sale(2, 5, 1), sale(3, 7, 1)});  // this morning's start
  writeBytes(folder_.salesPath(),
             recordBytes({sale(1, 3, 2), sale(2, 5, 1), sale(3, 7, 1), sale(4, 9, 2)}));
  const std::vector<Expected> known{{"2026-03-02", Known::Yes, 1, 1, 5, 2, 2},
                                    {"2026-03-03", Known::Yes},
                                    {"2026-03-04", Known::Yes, 2, 3, 25, 3, 4}};
  expectDays(takings("2026-03-02", "2026-03-04", "2026-03-04"), known);

  writeBytes(folder_.file(kJournalFileName), {1, 2, 3});
  expectDays(takings("2026-03-02", "2026-03-04", "2026-03-04"),
             {known[0], known[1], {"2026-03-04", Known::CutOffPressLeft}});
}

// Which folders are backups a figure may rest on.
TEST_F(TakingsTest, OnlyCompleteBackupsOfRealEarlierDaysCount) {
  backUp("2026-02-27", {sale(1, 3, 2)});
  backUp("2026-02-28", {sale(1, 3, 2), sale(2, 5, 1)});
  std::filesystem::remove(folder_.file("backups/2026-02-28/data1.dat"));  // not complete
  backUp("2026-02-30", {sale(1, 3, 2), sale(2, 5, 1)});                   // no such day
  backUp("2026-03-02", {});  // a clock once set ahead: after today
  writeBytes(folder_.salesPath(), recordBytes({sale(1, 3, 2), sale(2, 5, 1), sale(3, 4, 1)}));

  expectDays(takings("2026-02-28", "2026-03-01", "2026-03-01"),
             {{"2026-02-28", Known::NoBackup}, {"2026-03-01", Known::Yes, 2, 2, 9, 2, 3}});
}

// Days around a new sales book, with the backups and the book as the program makes them: the
// day the book was closed counts the sales the book holds past the day before and those the new
// file holds, whether that day's backup was made before the book or after it; and each sale of
// the CSV carries the day it is counted on.
TEST_F(TakingsTest, ADayIsCountedAcrossANewSalesBookFromTheBooksCopy) {
  struct Case {
    const char* name;
    bool startBeforeTheBook;  // a start on the 2nd before the book made that day's folder
  };
  for (const Case& c :
       {Case{"backup made after the book", false}, Case{"backup made before the book", true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    const auto at = [](int day, int hour) {
      return [=] { return LocalTime{2026, 3, day, hour, 0, 0}; };
    };
    folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    writeBytes(folder_.salesPath(), recordBytes({sale(1, 3, 2), sale(2, 5, 1), sale(3, 7, 1)}));
    backUpToday(posixFileSystem(), folder_.path(), at(1, 18));
    writeBytes(folder_.salesPath(), recordBytes({sale(1, 3, 2), sale(2, 5, 1), sale(3, 7, 1),
                                                 sale(4, 10, 2), sale(5, 100, 1)}));
    if (c.startBeforeTheBook) backUpToday(posixFileSystem(), folder_.path(), at(2, 17));
    ASSERT_EQ(startNewSalesBook(posixFileSystem(), folder_.path(), at(2, 18)).closed.name,
              "2026-03-02-180000");
    writeBytes(folder_.salesPath(), recordBytes({sale(1, 1000, 1)}));
    backUpToday(posixFileSystem(), folder_.path(), at(2, 19));
    writeBytes(folder_.salesPath(), recordBytes({sale(1, 1000, 1), sale(2, 2000, 3)}));

    const Takings takings = this->takings("2026-03-02", "2026-03-03", "2026-03-03");
    if (c.startBeforeTheBook) {
      // The day's folder holds the old file as it ended the 2nd's first run.
      expectDays(takings, {{"2026-03-02", Known::Yes, 2, 3, 120, 4, 5},
                           {"2026-03-03", Known::Yes, 2, 4, 7000, 1, 2}});
      EXPECT_TRUE(takings.days[1].book.empty()) << "none of the book's sales is the 3rd's";
    } else {
      expectDays(takings, {{"2026-03-02", Known::Yes, 3, 4, 1120, 1, 1},
                           {"2026-03-03", Known::Yes, 1, 3, 6000, 2, 2}});
      EXPECT_EQ(takings.days[0].book, "2026-03-02-180000");
      EXPECT_EQ(takings.days[0].bookFirstSale, 4u);
      EXPECT_EQ(takings.days[0].bookLastSale, 5u);
    }

    const auto days = saleDaysOf(posixFileSystem(), folder_.path(), day("2026-03-03"));
    EXPECT_EQ(days.at("2026-03-02-180000"),
              (std::vector<std::string>{"", "", "", "2026-03-02", "2026-03-02"}));
    EXPECT_EQ(days.at(""), (std::vector<std::string>{
                               c.startBeforeTheBook ? "2026-03-03" : "2026-03-02", "2026-03-03"}));
  }
}

// A book whose moment against the day's backup cannot be told (a folder filled by hand, no
// manifest) leaves the day not known, as does a book whose copy does not go on from the day before.
TEST_F(TakingsTest, ABookThatCannotBeCountedAcrossLeavesItsDaysNotKnown) {
  backUp("2026-03-01", {sale(1, 3, 2)});
  backUp("2026-03-02", {sale(1, 4, 1)});
  const std::string book =
      folder_.file(std::string("backups/") + kSalesBooksFolderName + "/2026-03-02-180000");
  std::filesystem::create_directories(book);
  writeBytes(book + "/dat2.dat", recordBytes({sale(1, 3, 2), sale(2, 5, 1)}));
  writeBytes(folder_.salesPath(), recordBytes({sale(1, 4, 1), sale(2, 4, 1)}));
  expectDays(takings("2026-03-02", "2026-03-03", "2026-03-03"),
             {{"2026-03-02", Known::NewSalesBook}, {"2026-03-03", Known::NewSalesBook}});

  std::filesystem::remove_all(folder_.file("backups/2026-03-02"));
  writeBytes(book + "/dat2.dat", recordBytes({sale(1, 9, 2), sale(2, 5, 1)}));
  expectDays(takings("2026-03-03", "2026-03-03", "2026-03-03"),
             {{"2026-03-03", Known::NotFollowing}});
}

// A sale gets a day only while the chain from that day to the file it lies in is unbroken: a
// hand copy in between leaves the sales before it without one.
TEST_F(TakingsTest, ASaleHasADayOnlyWhereTheChainToItsFileHolds) {
  backUp("2026-03-01", {sale(1, 3, 2)});
  backUp("2026-03-02", {sale(1, 3, 2), sale(2, 5, 1)});
  backUp("2026-03-03", {sale(1, 9, 1, 2002), sale(2, 9, 1, 2002)});  // not the 2nd's sales
  writeBytes(folder_.salesPath(),
             recordBytes({sale(1, 9, 1, 2002), sale(2, 9, 1, 2002), sale(3, 9, 1, 2002)}));
  const auto days = saleDaysOf(posixFileSystem(), folder_.path(), day("2026-03-04"));
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days.at(""), (std::vector<std::string>{"", "", "2026-03-04"}));
}

// The backups as a medium the system will not read: every file opened below "backups" is refused.
class BackupsUnreadable final : public FileSystemWrapper {
 public:
  explicit BackupsUnreadable(const std::string& dataFolder)
      : FileSystemWrapper(posixFileSystem()), backups_(dataFolder + "/backups/") {}

  std::unique_ptr<File> openExisting(const std::string& path) override {
    if (path.starts_with(backups_)) throw StoreError(ErrorKind::Io, path);
    return target().openExisting(path);
  }

 private:
  std::string backups_;
};

// The days come from the backups; one the system will not read leaves every sale's day empty
// and says why, and the books are exported all the same.
TEST_F(TakingsTest, ABackupThatCannotBeReadLeavesTheDaysEmptyAndTheExportGoesOn) {
  backUp("2026-02-28", {});
  backUp("2026-03-01", {sale(1, 3, 2)});
  writeBytes(folder_.salesPath(), recordBytes({sale(1, 3, 2), sale(2, 5, 1)}));
  testing::TempFolder out;
  const auto today = [] { return LocalTime{2026, 3, 2, 18, 0, 0}; };
  ASSERT_EQ(saleDaysOf(posixFileSystem(), folder_.path(), day("2026-03-02")).at(""),
            (std::vector<std::string>{"2026-03-01", "2026-03-02"}))
      << "read, the backup gives each sale its day";

  BackupsUnreadable unreadable(folder_.path());
  const std::vector<CsvExport> exports = exportCsv(unreadable, folder_.path(), out.path(), today);
  ASSERT_EQ(exports.size(), 3u);  // and the table's
  EXPECT_FALSE(exports[0].daysUnread) << "the stock's rows have no day";
  ASSERT_TRUE(exports[1].daysUnread);
  EXPECT_EQ(exports[1].rows, 2u);
  const testing::Bytes csv = testing::readBytes(out.file("sales.csv"));
  const std::string text(csv.begin(), csv.end());
  EXPECT_NE(text.find(",6,\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("2026-03-0"), std::string::npos) << text;
}

// A copy that fails its manifest gives no figure, nor does a day that would count from it.
TEST_F(TakingsTest, ADamagedBackupGivesNoFigure) {
  const auto backUpWithManifest = [&](const char* name, int day,
                                      const std::vector<GoodsRecord>& sales) {
    folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    writeBytes(folder_.salesPath(), recordBytes(sales));
    copyPairFiles(posixFileSystem(), folder_.path(), folder_.file(std::string("backups/") + name),
                  [day] { return LocalTime{2026, 3, day, 18, 0, 0}; });
  };
  backUpWithManifest("2026-03-01", 1, {sale(1, 3, 2)});
  backUpWithManifest("2026-03-02", 2, {sale(1, 3, 2), sale(2, 5, 1), sale(3, 2, 10)});
  backUpWithManifest("2026-03-03", 3,
                     {sale(1, 3, 2), sale(2, 5, 1), sale(3, 2, 10), sale(4, 1, 1)});
  writeBytes(folder_.salesPath(), recordBytes({sale(1, 3, 2), sale(2, 5, 1), sale(3, 2, 10),
                                               sale(4, 1, 1), sale(5, 1, 1)}));
  expectDays(takings("2026-03-02", "2026-03-02", "2026-03-04"),
             {{"2026-03-02", Known::Yes, 2, 11, 25, 2, 3}});

  // One byte of sale 3's quantity flipped: it would read as 10 + 256.
  testing::setByte(folder_.file("backups/2026-03-02/dat2.dat"), 2 * 22 + 17, 0x01);
  const Takings takings = this->takings("2026-03-02", "2026-03-04", "2026-03-04");
  expectDays(takings, {{"2026-03-02", Known::Damaged},
                       {"2026-03-03", Known::EarlierDamaged},
                       {"2026-03-04", Known::Yes, 1, 1, 1, 5, 5}});
  EXPECT_EQ(takings.days[1].countedFrom, "2026-03-02");
}

TEST(CalendarDayTest, OnlyRealDaysOfTheCalendarAreDays) {
  for (const char* name : {"2026-03-07", "2024-02-29", "2026-12-31", "2026-01-01"})
    EXPECT_TRUE(parseCalendarDay(name)) << name;
  for (const char* name : {"2026-02-29", "2026-04-31", "2026-00-10", "2026-13-01", "2026-01-00",
                           "2026-3-07", "2026-03-07x", "20a6-03-07", ""})
    EXPECT_FALSE(parseCalendarDay(name)) << name;
  EXPECT_EQ(calendarDayName(nextDay(day("2024-02-28"))), "2024-02-29");
  EXPECT_EQ(calendarDayName(nextDay(day("2026-02-28"))), "2026-03-01");
  EXPECT_EQ(calendarDayName(nextDay(day("2026-12-31"))), "2027-01-01");
}

}  // namespace
}  // namespace korvane
