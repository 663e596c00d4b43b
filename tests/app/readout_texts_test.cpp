// The read-outs' facts as the command line prints them: the check's report on a clean and on a
// damaged folder (read-only), the takings table, each over real files; and the lines that facts
// the files seldom hold give.
#include "app/readout_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "guards/sales_book.h"
#include "press/journal.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::writeBytes;

TEST(CheckReportTest, ACleanFolderWithAGapOfZeroRecordsHasNothingToReport) {
  DataFolder folder;
  folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001), GoodsRecord{},
                     record(3, U"雪碧", 500, 3, 12, 88, 1002)});
  folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});

  const DataFolderCheck check = checkDataFolder(posixFileSystem(), folder.path());

  EXPECT_FALSE(check.anythingFound());
  EXPECT_EQ(say(describeCheck(check)), "Data folder: " + folder.path() +
                                           "\n"
                                           "Stock file data1.dat: 3 records (66 bytes)\n"
                                           "Sales file dat2.dat: 1 record (22 bytes)\n"
                                           "Nothing wrong.\n");
}

TEST(CheckReportTest, ReportsEveryKindOfDamageAndChangesNothing) {
  DataFolder folder;
  Bytes stock =
      recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                   record(7, U"雪碧", 500, 3, 12, 88, 1002), record(3, U"ab", 1, 2, 3, 4, 5)});
  stock[2 * 22 + 4] = 0xFF;  // the third name's third byte: no GBK character
  for (int i = 0; i < 8; ++i) stock.push_back(0x11);
  writeBytes(folder.stockPath(), stock);
  writeBytes(korvane::DataFolder(folder.path()).journal(), {'J'});
  FaultyFileSystem fileSystem;

  const DataFolderCheck check = checkDataFolder(fileSystem, folder.path());

  EXPECT_TRUE(check.anythingFound());
  EXPECT_EQ(say(describeCheck(check)),
            "Data folder: " + folder.path() +
                "\n"
                "Stock file data1.dat: 3 records (74 bytes)\n"
                "  a partial trailing record of 8 bytes after record 3\n"
                "  1 record whose goodsNo is not its record number:\n"
                "    record 2: goodsNo 7\n"
                "  1 record whose name is not valid GBK:\n"
                "    record 3: \"ab\\xFF       \"\n"
                "Sales file dat2.dat: not there (read as no records)\n"
                "Journal korvane.journal: left by a press that was cut off; the next start of "
                "Korvane deals with it\n"
                "Found the above.\n");
  EXPECT_EQ(fileSystem.calls(Call::Change), 0);
  EXPECT_EQ(readBytes(folder.stockPath()), stock);
  EXPECT_FALSE(std::filesystem::exists(folder.salesPath()));
}

// What a start could not settle, or a step cut off left unsettled: the data files may be half
// done, so the check tells of it for as long as it lies there.
TEST(CheckReportTest, AJournalOrPlanSetAsideAndASalesBookLeftHalfDoneAreReported) {
  struct Row {
    const char* name;
    std::string path;  // below the data folder; a file is made there
    std::string told;
  };
  const std::vector<Row> rows{
      {"JournalSetAside", "korvane.journal.set-aside-20260307-101500",
       "Journal set aside: korvane.journal.set-aside-20260307-101500: a press that was cut off "
       "and not undone; the data files may hold it half done\n"},
      {"PlanSetAside", "korvane.replace-plan.set-aside-20260307-101500-2",
       "Plan set aside: korvane.replace-plan.set-aside-20260307-101500-2: a restore or new sales "
       "book that was cut off and neither finished nor undone; the data files may come from two "
       "sides\n"},
      {"SalesBookLeftHalfDone", "backups/sales-books/2026-03-07-181500/unfinished.korvane",
       "Sales book 2026-03-07-181500 left half done (unfinished.korvane is there): the next "
       "start of Korvane finishes or undoes it\n"},
      {"SalesBookCutOffWhileItsMarkerWasMade",
       "backups/sales-books/2026-03-07-181500/unfinished.korvane.korvane-new",
       "Sales book 2026-03-07-181500 left half done (unfinished.korvane is there): the next "
       "start of Korvane finishes or undoes it\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder;
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    folder.writeSales({});
    std::filesystem::create_directories(std::filesystem::path(folder.file(row.path)).parent_path());
    writeBytes(folder.file(row.path), {});

    const DataFolderCheck check = checkDataFolder(posixFileSystem(), folder.path());

    EXPECT_TRUE(check.anythingFound());
    EXPECT_EQ(say(describeCheck(check)), "Data folder: " + folder.path() +
                                             "\n"
                                             "Stock file data1.dat: 1 record (22 bytes)\n"
                                             "Sales file dat2.dat: 0 records (0 bytes)\n" +
                                             row.told + "Found the above.\n");
  }
}

TEST(CheckReportTest, AFolderThatIsNotThereIsSaidSo) {
  DataFolder folder;
  const DataFolderCheck none = checkDataFolder(posixFileSystem(), folder.file("nowhere/korvane"));
  EXPECT_NE(say(describeCheck(none)).find(" (not there)\n"), std::string::npos)
      << say(describeCheck(none));
}

TEST(CheckReportTest, RecordsPastTheLastRecordNumberAreSaidSo) {
  DataFolder folder;
  writeBytes(folder.stockPath(), {});
  testing::truncateTo(folder.stockPath(), (kMaxRecordNumber + 2) * kRecordSize);
  const DataFolderCheck check = checkDataFolder(posixFileSystem(), folder.path());
  EXPECT_NE(say(describeCheck(check)).find("2 records past record 32767"), std::string::npos);
}

// A table of product codes the system will not read is told as unreadable, and the check goes on
// to the rest; the export, which needs its codes, stops with the system's error and leaves no CSV.
TEST(CheckReportTest, ATableOfProductCodesTheSystemWillNotReadIsToldAndStopsTheExport) {
  DataFolder folder;
  const std::string table = korvane::DataFolder(folder.path()).productCodes();
  const std::string text = "korvane product codes 1\ncheck e8207f97\n";
  writeBytes(table, Bytes(text.begin(), text.end()));
  FaultyFileSystem fileSystem;
  fileSystem.failCall(Call::Read, 1, EIO, true);

  const DataFolderCheck check = checkDataFolder(fileSystem, folder.path());

  EXPECT_TRUE(check.anythingFound());
  EXPECT_EQ(check.productCodes.damage, ProductCodesCheck::Damage::Unreadable);
  EXPECT_NE(say(describeCheck(check))
                .find("Table of product codes korvane-product-codes.txt: cannot be read: "),
            std::string::npos)
      << say(describeCheck(check));
  const DataFolder out;
  EXPECT_THROW(exportCsv(fileSystem, folder.path(), out.file("csv"), [] { return LocalTime{}; }),
               StoreError);
  EXPECT_FALSE(std::filesystem::exists(out.file("csv/stock.csv")));
  EXPECT_EQ(readBytes(table), Bytes(text.begin(), text.end()));
}

// A sales book left half done is told with what is to be done about it, as the book was judged.
TEST(CheckReportTest, ASalesBookLeftHalfDoneIsToldWithTheAdviceOnIt) {
  for (const UnfinishedSalesBook::Left left :
       {UnfinishedSalesBook::Left::TheNextStartSettlesIt,
        UnfinishedSalesBook::Left::FolderNotWritable, UnfinishedSalesBook::Left::NoStartCanTell}) {
    SCOPED_TRACE(static_cast<int>(left));
    DataFolderCheck check;
    check.folder = "/data";
    check.folderThere = true;
    const UnfinishedSalesBook book{"2026-03-07-181500",
                                   "/data/backups/sales-books/2026-03-07-181500", left};
    check.unfinishedSalesBooks = {book};
    const std::string told = say(describeCheck(check));
    EXPECT_NE(told.find("left half done (unfinished.korvane is there): " + say(adviceOn(book))),
              std::string::npos)
        << told;
  }
}

CalendarDay day(const char* name) {
  const std::optional<CalendarDay> parsed = parseCalendarDay(name);
  EXPECT_TRUE(parsed) << name;
  return parsed.value_or(CalendarDay{});
}

// Sale n of goods at this price and quantity.
GoodsRecord sale(std::int16_t n, std::int16_t unitPrice, std::int16_t quantity) {
  return record(n, U"可乐", 500, unitPrice, quantity, 88, 1001);
}

class TakingsTableTest : public ::testing::Test {
 protected:
  // A day folder holding the stock file and these sales.
  void backUp(const std::string& name, const std::vector<GoodsRecord>& sales) const {
    folder_.writeDayFolder(name, {record(1, U"可乐", 500, 3, 24, 88, 1001)}, sales);
  }
  Takings takings(const char* from, const char* to, const char* today) const {
    return takingsOf(posixFileSystem(), folder_.path(), day(from), day(to), day(today));
  }

  DataFolder folder_;
};

// The table: a run of days without backups on one line, a known day's figures in columns, the
// total of the known days only.
TEST_F(TakingsTableTest, TheTablePutsARunOfDaysWithoutBackupsOnOneLine) {
  backUp("2026-02-28", {sale(1, 3, 2)});
  writeBytes(folder_.salesPath(), recordBytes({sale(1, 3, 2), sale(2, 20000, 3)}));
  EXPECT_EQ(say(describeTakings(takings("2026-02-24", "2026-03-01", "2026-03-01"))),
            "day           sales    pieces        amount\n"
            "2026-02-24 to 2026-02-27   not known: no backup of these 4 days\n"
            "2026-02-28   not known: no backup of an earlier day to count from\n"
            "2026-03-01        1         3         60000   sales 2 to 2\n"
            "total             1         3         60000   of 1 day known, 5 days not known\n");
}

// The lines of days that the tables over real files above do not reach: the sales of a day a
// new sales book was closed, in the book and then in the new file; a damaged backup, and the day
// that would count from it.
TEST_F(TakingsTableTest, EachKindOfDayHasItsLine) {
  DayTakings acrossABook;
  acrossABook.day = "2026-03-02";
  acrossABook.known = DayTakings::Known::Yes;
  acrossABook.book = "2026-03-02-180000";
  acrossABook.bookFirstSale = 4;
  acrossABook.bookLastSale = 5;
  acrossABook.firstSale = 1;
  acrossABook.lastSale = 1;
  acrossABook.sales = 3;
  acrossABook.pieces = 4;
  acrossABook.amount = 1120;
  const auto notKnown = [](const char* day, DayTakings::Known why, const char* countedFrom) {
    DayTakings taken;
    taken.day = day;
    taken.known = why;
    taken.countedFrom = countedFrom;
    return taken;
  };
  struct Row {
    const char* name;
    std::vector<DayTakings> days;
    std::string told;  // the lines, as they stand in the table
  };
  const std::vector<Row> rows{
      {"ADayAcrossANewSalesBook",
       {acrossABook},
       "\n2026-03-02        3         4          1120   sales 4 to 5 of the sales book closed "
       "2026-03-02-180000, then 1 to 1\n"},
      {"ADamagedBackupAndTheDayAfterIt",
       {notKnown("2026-03-02", DayTakings::Known::Damaged, "2026-03-01"),
        notKnown("2026-03-03", DayTakings::Known::EarlierDamaged, "2026-03-02")},
       "\n2026-03-02   not known: its backup is damaged\n"
       "2026-03-03   not known: the backup of 2026-03-02 it counts from is damaged\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Takings takings;
    takings.days = row.days;
    EXPECT_NE(say(describeTakings(takings)).find(row.told), std::string::npos)
        << say(describeTakings(takings));
  }
}

}  // namespace
}  // namespace korvane
