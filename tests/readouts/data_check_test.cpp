// The check of a data folder: the report on a clean and on a damaged folder, read-only.
#include "readouts/data_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "press/journal.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::fromHex;
using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::writeBytes;

TEST(DataCheckTest, ACleanFolderWithAGapOfZeroRecordsHasNothingToReport) {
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

TEST(DataCheckTest, ReportsEveryKindOfDamageAndChangesNothing) {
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
TEST(DataCheckTest, AJournalOrPlanSetAsideAndASalesBookLeftHalfDoneAreReported) {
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

TEST(DataCheckTest, AFolderInPlaceOfADataFileCannotBeReadAndAMissingFolderStaysMissing) {
  DataFolder folder;
  std::filesystem::create_directory(folder.salesPath());
  const DataFolderCheck check = checkDataFolder(posixFileSystem(), folder.path());
  EXPECT_TRUE(check.anythingFound());
  ASSERT_TRUE(check.sales.unreadable);
  EXPECT_EQ(check.sales.unreadable->systemText(), kNotAPlainFile);

  const std::string missing = folder.file("nowhere/korvane");
  const DataFolderCheck none = checkDataFolder(posixFileSystem(), missing);
  EXPECT_TRUE(none.anythingFound()) << "a folder that is not there holds no books to trust";
  EXPECT_NE(say(describeCheck(none)).find(" (not there)\n"), std::string::npos)
      << say(describeCheck(none));
  EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));
}

TEST(DataCheckTest, RecordsPastTheLastRecordNumberAreReported) {
  DataFolder folder;
  writeBytes(folder.stockPath(), {});
  testing::truncateTo(folder.stockPath(), (kMaxRecordNumber + 2) * kRecordSize);
  const DataFolderCheck check = checkDataFolder(posixFileSystem(), folder.path());
  EXPECT_TRUE(check.anythingFound());
  EXPECT_TRUE(check.stock.goodsNoMismatches.empty()) << "zero records are gaps";
  EXPECT_NE(say(describeCheck(check)).find("2 records past record 32767"), std::string::npos);
}

}  // namespace
}  // namespace korvane
