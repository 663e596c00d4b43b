// The backup of the day on real files: each copy verified by reading it back, the data files never
// written by a backup, old days removed, where a day's pair goes, the files short of a kept backup,
// and every refused, killed or cut-off call leaving the data files as they were.
#include "guards/day_backup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>

#include "base/store_error.h"
#include "guards/backup_fixture.h"
#include "guards/backup_manifest.h"
#include "guards/backup_pair.h"
#include "guards/restore.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "guards/verified_copy.h"
#include "support/change_sweep.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"
#include "support/press_faults.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::Cut;
using testing::CutRun;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::fileExists;
using testing::raisedError;
using testing::readBytes;
using testing::record;
using testing::runInChild;
using testing::SimulatedCrash;
using testing::sweepChanges;
using testing::TempFolder;
using testing::writeBytes;
using testing::backup_fixture::BackupTest;
using testing::backup_fixture::Contents;
using testing::backup_fixture::contentsOf;
using testing::backup_fixture::entriesOf;
using testing::backup_fixture::kBothNames;
using testing::backup_fixture::kPairNames;
using testing::backup_fixture::manyRecords;
using testing::backup_fixture::NoSwapFileSystem;

// How a failing disk or cable spoils what is written to a temporary file: the copy is what the
// read-back must catch, wherever in the file the damage lies.
enum class Spoil {
  MiddleOfEachWrite,  // a bit of the byte in the middle of every write
  FirstByte,          // a bit of the file's byte 0, and nothing else
  LastByteOfEachWrite,
  PastTheFirstChunk,  // a bit only in writes from 64 KiB on: the read-back's second chunk
  OneByteMore,        // every write lands one stray byte past its end
};

class BitFlippingFileSystem final : public FileSystemWrapper {
 public:
  explicit BitFlippingFileSystem(FileSystem& target, Spoil spoil = Spoil::MiddleOfEachWrite)
      : FileSystemWrapper(target), spoil_(spoil) {}

  std::unique_ptr<File> createNew(const std::string& path) override {
    std::unique_ptr<File> file = target().createNew(path);
    if (!path.ends_with(kTemporarySuffix)) return file;
    return std::make_unique<FlippingFile>(std::move(file), spoil_);
  }

 private:
  class FlippingFile final : public File {
   public:
    FlippingFile(std::unique_ptr<File> inner, Spoil spoil)
        : inner_(std::move(inner)), spoil_(spoil) {}
    std::uint64_t size() override { return inner_->size(); }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
      return inner_->readAt(offset, out, n);
    }
    void writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t n) override {
      std::vector<std::uint8_t> spoiled(data, data + n);
      if (!spoiled.empty()) {
        switch (spoil_) {
          case Spoil::MiddleOfEachWrite:
            spoiled[n / 2] ^= 0x10;
            break;
          case Spoil::FirstByte:
            if (offset == 0) spoiled[0] ^= 0x01;
            break;
          case Spoil::LastByteOfEachWrite:
            spoiled[n - 1] ^= 0x80;
            break;
          case Spoil::PastTheFirstChunk:
            if (offset >= 64 * 1024) spoiled[n / 2] ^= 0x04;
            break;
          case Spoil::OneByteMore:
            spoiled.push_back(0x5a);
            break;
        }
      }
      inner_->writeAt(offset, spoiled.data(), spoiled.size());
    }
    void truncate(std::uint64_t length) override { inner_->truncate(length); }
    void sync() override { inner_->sync(); }
    FileIdentity identity() override { return inner_->identity(); }
    void dropCachedPages() override { inner_->dropCachedPages(); }

   private:
    std::unique_ptr<File> inner_;
    Spoil spoil_;
  };

  Spoil spoil_;
};

TEST_F(BackupTest, CopiesBothFilesOncePerDayAndAgainOnlyWhenTheyChanged) {
  const Contents before = contentsOf(folder_.path());

  const DailyBackup first = backUp();
  EXPECT_EQ(first.kind, DailyBackup::Kind::Made);
  EXPECT_EQ(first.folder, day("2026-03-07"));
  EXPECT_EQ(contentsOf(first.folder), before);
  EXPECT_EQ(entriesOf(first.folder), kPairNames);  // no temporary file left
  EXPECT_TRUE(checkBackupPair(fileSystem_, first.folder).checked);

  const int writes = fileSystem_.calls(Call::Write);
  const int renames = fileSystem_.calls(Call::Rename);
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::AlreadyHeld);
  EXPECT_EQ(fileSystem_.calls(Call::Write), writes);
  EXPECT_EQ(fileSystem_.calls(Call::Rename), renames);

  folder_.writeSales(
      {record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"雪碧", 500, 3, 1, 88, 1002)});
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::Made);
  EXPECT_EQ(contentsOf(day("2026-03-07")), contentsOf(folder_.path()));

  now_ = {2026, 3, 8, 9, 0, 0};
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::Made);
  EXPECT_EQ(contentsOf(day("2026-03-08")), contentsOf(folder_.path()));
  EXPECT_EQ(entriesOf(backups()), (std::set<std::string>{"2026-03-07", "2026-03-08"}));
  expectDataFilesNotWritten();
}

TEST_F(BackupTest, AMissingDataFileIsCopiedAsAnEmptyFileAndNoFileAtAllMeansNoBackup) {
  std::filesystem::remove(folder_.salesPath());
  const DailyBackup backup = backUp();
  ASSERT_EQ(backup.kind, DailyBackup::Kind::Made);
  ASSERT_EQ(backup.copies.size(), 2u);
  EXPECT_FALSE(backup.copies[0].sourceMissing);
  EXPECT_TRUE(backup.copies[1].sourceMissing);
  EXPECT_TRUE(fileExists(day("2026-03-07") + "/dat2.dat"));
  EXPECT_TRUE(readBytes(day("2026-03-07") + "/dat2.dat").empty());
  EXPECT_FALSE(fileExists(folder_.salesPath())) << "a backup creates no data file";

  DataFolder empty;
  EXPECT_EQ(backUpToday(fileSystem_, empty.path(), clock_).kind, DailyBackup::Kind::NothingThere);
  EXPECT_TRUE(entriesOf(empty.path()).empty());
}

TEST_F(BackupTest, ACopyThatReadsBackWrongIsRefusedAndTheDaysGoodCopyStays) {
  // The stock file grows from the day's pair to more than the read-back compares at once, so
  // damage past its first chunk is damage too.
  std::vector<GoodsRecord> grown = manyRecords(3500);
  grown[0] = record(1, U"可乐", 500, 3, 24, 88, 1001);
  grown[1] = record(2, U"雪碧", 500, 3, 12, 88, 1002);
  ASSERT_GT(grown.size() * kRecordSize, 64u * 1024);
  for (const Spoil spoil : {Spoil::MiddleOfEachWrite, Spoil::FirstByte, Spoil::LastByteOfEachWrite,
                            Spoil::PastTheFirstChunk, Spoil::OneByteMore}) {
    SCOPED_TRACE(static_cast<int>(spoil));
    std::filesystem::remove_all(backups());
    folder_.writeStock(
        {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
    ASSERT_EQ(backUp().kind, DailyBackup::Kind::Made);
    const Contents morning = contentsOf(day("2026-03-07"));
    const Bytes manifest = readBytes(day("2026-03-07") + "/" + kManifestFileName);
    folder_.writeRecords(folder_.stockPath(), grown);
    const Contents now = contentsOf(folder_.path());

    BitFlippingFileSystem flipping(fileSystem_, spoil);
    const StoreError error = raisedError([&] { backUpToday(flipping, folder_.path(), clock_); });
    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_EQ(error.systemText(), "读回的副本与原文件不一致");
    EXPECT_EQ(contentsOf(day("2026-03-07")), morning);
    EXPECT_EQ(readBytes(day("2026-03-07") + "/" + kManifestFileName), manifest);
    EXPECT_EQ(entriesOf(day("2026-03-07")), kPairNames);
    EXPECT_EQ(contentsOf(folder_.path()), now);
    expectDataFilesNotWritten();
  }
}

// Every call of the backup that changes the disk, refused in turn: the data files stay as they
// were, whatever lies in today's folder is a true copy, and the next backup completes.
TEST_F(BackupTest, ARefusedCallAtAnyStepLeavesTheDataAloneAndNoFalseCopy) {
  for (const Cut cut : {Cut::DiskFull, Cut::Refused}) {
    const int cutOff = sweepChanges(cut, [&](CutRun& run) {
      const int n = run.n();
      DataFolder folder;
      folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
      folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
      const Contents before = contentsOf(folder.path());
      if (run.through([&](FileSystem& fs) { backUpToday(fs, folder.path(), clock_); })) {
        const std::string made = folder.file("backups/2026-03-07");
        EXPECT_EQ(contentsOf(made), before) << "what the run made is not in place";
        EXPECT_TRUE(checkBackupPair(posixFileSystem(), made).checked);
        return;
      }
      EXPECT_EQ(run.error()->kind(), cut == Cut::DiskFull ? ErrorKind::DiskFull : ErrorKind::Io)
          << n;
      EXPECT_EQ(contentsOf(folder.path()), before) << "step " << n;
      const std::string today = folder.file("backups/2026-03-07");
      for (const std::string& name : entriesOf(today)) {
        ASSERT_TRUE(kPairNames.count(name)) << "left behind at step " << n << ": " << name;
        if (name != kManifestFileName) {
          EXPECT_EQ(readBytes(today + "/" + name), readBytes(folder.file(name))) << n;
        }
      }
      if (fileExists(today + "/" + kManifestFileName)) {
        EXPECT_TRUE(checkBackupPair(posixFileSystem(), today).checked) << n;
      }
      run.fileSystem().clearFaults();
      backUpToday(run.fileSystem(), folder.path(), clock_);
      EXPECT_EQ(contentsOf(today), before) << "step " << n;
    });
    EXPECT_GE(cutOff, 6) << "the sweep reached every write, sync, rename and folder sync";
  }
}

TEST_F(BackupTest, AWriteTheDiskTakesOnlyInPartIsADiskFull) {
  fileSystem_.shortWrite(1, 5);
  EXPECT_EQ(raisedError([&] { backUp(); }).kind(), ErrorKind::DiskFull);
  EXPECT_TRUE(entriesOf(day("2026-03-07")).empty());
}

// The days from first to last, as folder names.
std::vector<std::string> daysOf(int month, int first, int last) {
  std::vector<std::string> days;
  for (int d = first; d <= last; ++d) days.push_back(dayName({2026, month, d, 0, 0, 0}));
  return days;
}

// "backups" a link, even to a folder of old backups: the day's backup writes nothing there and
// removes nothing, and no data file is said to be short of a backup read through it.
TEST_F(BackupTest, NothingIsWrittenOrRemovedThroughABackupsFolderThatIsALink) {
  TempFolder elsewhere;
  for (int d = 1; d <= 31; ++d) {
    const std::string old = elsewhere.file(dayName({2026, 1, d, 0, 0, 0}));
    std::filesystem::create_directories(old);
    writeBytes(old + "/data1.dat", readBytes(folder_.stockPath()));
    writeBytes(old + "/dat2.dat", testing::recordBytes({record(1, U"可乐", 500, 3, 2, 88, 1001),
                                                        record(2, U"可乐", 500, 3, 2, 88, 1001)}));
  }
  std::filesystem::create_directory_symlink(elsewhere.path(), backups());
  const std::set<std::string> before = entriesOf(elsewhere.path());
  EXPECT_EQ(ownFoldersThatAreNot(fileSystem_, folder_.path()), std::vector<std::string>{backups()});
  EXPECT_EQ(raisedError([&] { backUp(); }).kind(), ErrorKind::Io);
  EXPECT_EQ(entriesOf(elsewhere.path()), before);
  EXPECT_TRUE(dataFilesShortOfBackups(fileSystem_, folder_.path()).empty());
  std::filesystem::remove(backups());
  std::filesystem::create_directories(backups());
  EXPECT_TRUE(ownFoldersThatAreNot(fileSystem_, folder_.path()).empty());
  std::filesystem::create_directory_symlink(elsewhere.path(), backups() + "/sales-books");
  EXPECT_EQ(ownFoldersThatAreNot(fileSystem_, folder_.path()),
            std::vector<std::string>{backups() + "/sales-books"});
  // The stock books' folder is looked at whether or not the sales books' one is there.
  std::filesystem::remove(backups() + "/sales-books");
  std::filesystem::create_directory_symlink(elsewhere.path(), backups() + "/stock-books");
  EXPECT_EQ(ownFoldersThatAreNot(fileSystem_, folder_.path()),
            std::vector<std::string>{backups() + "/stock-books"});
  EXPECT_EQ(raisedError([&] { requireOwnFolders(fileSystem_, folder_.path()); }).kind(),
            ErrorKind::Io);
}

TEST_F(BackupTest, KeepsTheNewest30DaysAndRemovesOnlyOlderDayFoldersOfItsOwn) {
  std::vector<std::string> days = daysOf(2, 1, 28);
  for (const std::string& d : daysOf(3, 1, 6)) days.push_back(d);
  days.push_back("2026-01-15");
  for (const std::string& d : days) {
    std::filesystem::create_directories(day(d));
    writeBytes(day(d) + "/data1.dat", {1, 2, 3});
    writeBytes(day(d) + "/dat2.dat", {});
  }
  writeBytes(day("2026-01-15") + "/mine.txt", {'x'});  // something the clerk put there
  for (const char* other : {"before-restore-2026-01-02-101010", "2026-13-01", "2026-04-01"})
    std::filesystem::create_directories(day(other));
  writeBytes(backups() + "/notes.txt", {'n'});

  const DailyBackup backup = backUp();

  EXPECT_EQ(backup.removed, (std::vector<std::string>{"2026-02-05", "2026-02-04", "2026-02-03",
                                                      "2026-02-02", "2026-02-01"}));
  std::set<std::string> expected{"2026-01-15", "before-restore-2026-01-02-101010",
                                 "2026-13-01", "2026-04-01",
                                 "notes.txt",  "2026-03-07"};
  for (const std::string& d : daysOf(2, 6, 28)) expected.insert(d);
  for (const std::string& d : daysOf(3, 1, 6)) expected.insert(d);
  EXPECT_EQ(entriesOf(backups()), expected);
  EXPECT_EQ(entriesOf(day("2026-01-15")), std::set<std::string>{"mine.txt"});
  EXPECT_EQ(entriesOf(day("2026-02-06")), kBothNames);
}

// ---- Where a day's backup goes ----

TEST_F(BackupTest, FilesThatAreNoLaterStateOfTheDaysPairGoBesideItAndTheDaysPairStays) {
  struct Case {
    const char* name;
    std::function<void()> change;
    // Grows the changed files, but not to a later state of the day's pair.
    std::function<void()> grow = {};
  };
  const auto addSale = [&] {
    folder_.writeSales(
        {record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"可乐", 500, 3, 1, 88, 1001)});
  };
  const std::vector<Case> cases{
      {"StockFileDeleted", [&] { std::filesystem::remove(folder_.stockPath()); }, addSale},
      {"StockFileShorter", [&] { folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)}); },
       addSale},
      {"SalesFileEmptied", [&] { folder_.writeSales({}); },
       [&] {
         folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                             record(2, U"雪碧", 500, 3, 12, 88, 1002),
                             record(3, U"茶", 1, 1, 1, 1, 1)});
       }},
      // A sales file copied in by hand, shorter, then sold on past the length of the day's copy:
      // its sales 1 and 2 are not those the day's pair holds, so it grew from no state of it.
      {"SalesFileReplacedThenSoldOnPastTheDaysLength", [&] { folder_.writeSales({}); },
       [&] {
         folder_.writeSales({record(1, U"茶", 1, 9, 1, 1, 7), record(2, U"茶", 1, 9, 1, 1, 7)});
       }},
      {"ClockSetBackToADayWithABackup",
       [&] {
         folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                             record(2, U"雪碧", 500, 3, 12, 88, 1002),
                             record(3, U"茶", 1, 1, 1, 1, 1)});
         now_ = {2026, 3, 10, 9, 0, 0};
         backUp();  // the real day
         now_ = {2026, 3, 7, 16, 45, 0};
       },
       addSale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(backups());
    folder_.writeStock(
        {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
    folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
    now_ = {2026, 3, 7, 10, 30, 5};
    ASSERT_EQ(backUp().kind, DailyBackup::Kind::Made);
    const Contents days = contentsOf(day("2026-03-07"));
    c.change();

    const DailyBackup beside = backUp();
    EXPECT_EQ(beside.kind, DailyBackup::Kind::Made);
    EXPECT_TRUE(beside.besideTheDays);
    EXPECT_EQ(folderOf(beside.folder), day("2026-03-07"));
    EXPECT_TRUE(beside.folder.starts_with(day("2026-03-07") + "/" + kLaterPairPrefix));
    EXPECT_EQ(contentsOf(day("2026-03-07")), days) << "the day's own pair was replaced";
    EXPECT_TRUE(checkBackupPair(fileSystem_, day("2026-03-07")).checked);
    EXPECT_EQ(contentsOf(beside.folder), contentsOf(folder_.path()));
    EXPECT_EQ(entriesOf(beside.folder), kPairNames);

    // The same files again are held already; grown, they replace the pair beside, not the day's.
    EXPECT_EQ(backUp().kind, DailyBackup::Kind::AlreadyHeld);
    c.grow();
    const DailyBackup grown = backUp();
    EXPECT_EQ(grown.folder, beside.folder);
    EXPECT_EQ(contentsOf(grown.folder), contentsOf(folder_.path()));
    EXPECT_EQ(contentsOf(day("2026-03-07")), days);
  }
}

TEST_F(BackupTest, TheNewestPairBesideTheDaysIsTheOneThatGoesOnGrowing) {
  backUp();
  // Three shorter states beside the day's pair, none a later state of the one before; the second
  // was made in the same second as the first.
  folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  folder_.writeSales({});
  now_ = {2026, 3, 7, 9, 59, 59};
  const std::string first = backUp().folder;
  folder_.writeStock({});
  folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
  const std::string second = backUp().folder;
  EXPECT_EQ(second, first + "-2");
  folder_.writeSales({});
  now_ = {2026, 3, 7, 10, 0, 0};
  const std::string third = backUp().folder;
  EXPECT_EQ(third, day("2026-03-07") + "/later-100000");

  // The newest is 10:00's, whatever the names' lengths; a later state of it replaces it.
  const Contents secondHeld = contentsOf(second);
  folder_.writeSales({record(1, U"可乐", 500, 3, 5, 88, 1001)});
  now_ = {2026, 3, 7, 12, 0, 0};
  EXPECT_EQ(backUp().folder, third);
  EXPECT_EQ(contentsOf(third), contentsOf(folder_.path()));
  EXPECT_EQ(contentsOf(second), secondHeld);
}

TEST_F(BackupTest, FilesThePressesGrewFromTheDaysPairReplaceIt) {
  // Presses change a record's quantity only, and a stock-in books a record of zeros that an
  // earlier one past the end left: each is a later state of the day's pair.
  folder_.writeStock(
      {record(1, U"可乐", 500, 3, 24, 88, 1001), GoodsRecord{}, record(3, U"茶", 1, 1, 1, 1, 1)});
  folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
  backUp();
  folder_.writeStock({record(1, U"可乐", 500, 3, 20, 88, 1001),
                      record(2, U"雪碧", 500, 3, 12, 88, 1002), record(3, U"茶", 1, 1, 1, 1, 1)});
  folder_.writeSales(
      {record(1, U"可乐", 500, 3, 1, 88, 1001), record(2, U"可乐", 500, 3, 4, 88, 1001)});

  const DailyBackup later = backUp();

  EXPECT_EQ(later.folder, day("2026-03-07"));
  EXPECT_FALSE(later.besideTheDays);
  EXPECT_EQ(contentsOf(later.folder), contentsOf(folder_.path()));
}

TEST_F(BackupTest, ALaterStateReplacesTheDaysPairAndCarriesThePairsBesideIt) {
  backUp();
  folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  const Contents shorter = contentsOf(folder_.path());
  const std::string beside = backUp().folder;
  folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                      record(2, U"雪碧", 500, 3, 12, 88, 1002), record(3, U"茶", 1, 1, 1, 1, 1)});

  const DailyBackup later = backUp();

  EXPECT_EQ(later.folder, day("2026-03-07"));
  EXPECT_FALSE(later.besideTheDays);
  EXPECT_EQ(contentsOf(later.folder), contentsOf(folder_.path()));
  EXPECT_EQ(contentsOf(beside), shorter);
  EXPECT_TRUE(checkBackupPair(fileSystem_, beside).checked);
  EXPECT_EQ(entriesOf(backups()), std::set<std::string>{"2026-03-07"}) << "nothing left beside";
}

TEST_F(BackupTest, WhatTheClerkPutInADaysFolderStaysThroughTheSwap) {
  backUp();
  writeBytes(day("2026-03-07") + "/mine.txt", {'m'});
  folder_.writeSales(
      {record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"可乐", 500, 3, 1, 88, 1001)});
  backUp();
  EXPECT_EQ(readBytes(day("2026-03-07") + "/mine.txt"), Bytes{'m'});
  EXPECT_EQ(contentsOf(day("2026-03-07")), contentsOf(folder_.path()));
  EXPECT_EQ(entriesOf(backups()), std::set<std::string>{"2026-03-07"});
}

TEST_F(BackupTest, ADayFolderLackingACopyIsNoCompleteBackup) {
  // 30 complete days and, among them, one that lacks its sales copy: it is not counted, so the
  // oldest complete day is still among the 30 kept.
  const std::vector<std::string> days = daysOf(2, 4, 28);
  std::vector<std::string> all = days;
  for (const std::string& d : daysOf(3, 1, 6)) all.push_back(d);
  for (const std::string& d : all) {
    std::filesystem::create_directories(day(d));
    writeBytes(day(d) + "/data1.dat", {1});
    if (d != "2026-03-01") writeBytes(day(d) + "/dat2.dat", {});
  }
  EXPECT_FALSE(isCompleteBackup(fileSystem_, day("2026-03-01")));
  EXPECT_TRUE(isCompleteBackup(fileSystem_, day("2026-03-02")));
  const DailyBackup backup = backUp();
  EXPECT_EQ(backup.removed, (std::vector<std::string>{"2026-02-04"}));
  EXPECT_TRUE(fileExists(day("2026-02-05")));

  // Nor is it the newest backup the start compares the data files with.
  std::filesystem::remove_all(backups());
  std::filesystem::create_directories(day("2026-03-06"));
  writeBytes(day("2026-03-06") + "/data1.dat", Bytes(66, 1));
  std::filesystem::create_directories(day("2026-03-05"));
  writeBytes(day("2026-03-05") + "/data1.dat", Bytes(88, 1));
  writeBytes(day("2026-03-05") + "/dat2.dat", Bytes(22, 1));
  const std::vector<ShortDataFile> short_ = dataFilesShortOfBackups(fileSystem_, folder_.path());
  ASSERT_EQ(short_.size(), 1u);
  EXPECT_EQ(short_[0].day, "2026-03-05");
  EXPECT_EQ(short_[0].file, DataFile::Stock);
  EXPECT_EQ(short_[0].length, 44u);
  EXPECT_EQ(short_[0].backupLength, 88u);
}

TEST_F(BackupTest, DataFilesShortOfTheNewestBackupAreNamed) {
  backUp();
  EXPECT_TRUE(dataFilesShortOfBackups(fileSystem_, folder_.path()).empty());
  std::filesystem::remove(folder_.stockPath());
  folder_.writeSales({});
  const std::vector<ShortDataFile> short_ = dataFilesShortOfBackups(fileSystem_, folder_.path());
  ASSERT_EQ(short_.size(), 2u);
  EXPECT_TRUE(short_[0].missing);
  EXPECT_EQ(short_[0].backupLength, 44u);
  EXPECT_FALSE(short_[1].missing);
  EXPECT_EQ(short_[1].length, 0u);
  EXPECT_EQ(short_[1].day, "2026-03-07");
}

// A data file may be a link, as the store opens it: a link to the whole file is no shortening,
// and a link that leads nowhere is a missing file, as a copy takes it.
TEST_F(BackupTest, ADataFileThatIsALinkIsMeasuredWhereItLeads) {
  backUp();
  TempFolder elsewhere;
  const std::string moved = elsewhere.file("data1.dat");
  std::filesystem::rename(folder_.stockPath(), moved);
  std::filesystem::create_symlink(moved, folder_.stockPath());
  EXPECT_TRUE(dataFilesShortOfBackups(fileSystem_, folder_.path()).empty())
      << "the link reaches every record of the backup's copy";

  std::filesystem::remove(moved);
  const std::vector<ShortDataFile> short_ = dataFilesShortOfBackups(fileSystem_, folder_.path());
  ASSERT_EQ(short_.size(), 1u);
  EXPECT_EQ(short_[0].file, DataFile::Stock);
  EXPECT_TRUE(short_[0].missing);
  EXPECT_EQ(short_[0].backupLength, 44u);
}

TEST_F(BackupTest, ASalesFileEmptiedByANewSalesBookIsNoSalesFileShortOfTheBackup) {
  backUp();
  now_ = {2026, 3, 7, 18, 15, 0};
  startNewSalesBook(fileSystem_, folder_.path(), clock_);
  ASSERT_EQ(readBytes(folder_.salesPath()), Bytes{});
  EXPECT_TRUE(dataFilesShortOfBackups(fileSystem_, folder_.path()).empty())
      << "the book closed since that backup emptied the sales file: nothing to restore";

  // The next day's backup holds the new book's sales; a sales file short of that is told again.
  now_ = {2026, 3, 8, 9, 0, 0};
  folder_.writeSales({record(1, U"茶", 1, 9, 1, 1, 7)});
  backUp();
  folder_.writeSales({});
  const std::vector<ShortDataFile> short_ = dataFilesShortOfBackups(fileSystem_, folder_.path());
  ASSERT_EQ(short_.size(), 1u);
  EXPECT_EQ(short_[0].file, DataFile::Sales);
  EXPECT_EQ(short_[0].day, "2026-03-08");
}

// Nor is a stock file a new stock book cut down to what the shop still needs: the start does not
// tell of it, and no backup is kept from pruning for it.
TEST_F(BackupTest, AStockFileShortenedByANewStockBookIsNoStockFileShortOfTheBackup) {
  folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                      record(2, U"雪碧", 500, 3, 0, 88, 1002),
                      record(3, U"雪碧", 500, 3, 0, 88, 1002)});
  backUp();
  now_ = {2026, 3, 7, 18, 15, 0};
  startNewStockBook(fileSystem_, folder_.path(), clock_);
  ASSERT_EQ(readBytes(folder_.stockPath()).size(), 2 * kRecordSize);
  EXPECT_TRUE(dataFilesShortOfBackups(fileSystem_, folder_.path()).empty())
      << "the book closed since that backup shortened the stock file: nothing to restore";

  // The next day's backup holds the new stock file; a stock file short of that is told again.
  now_ = {2026, 3, 8, 9, 0, 0};
  backUp();
  folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  const std::vector<ShortDataFile> short_ = dataFilesShortOfBackups(fileSystem_, folder_.path());
  ASSERT_EQ(short_.size(), 1u);
  EXPECT_EQ(short_[0].file, DataFile::Stock);
  EXPECT_EQ(short_[0].day, "2026-03-08");
}

// The start names a backup only when the restore would take it: a newer day folder that is
// damaged is passed over for the newest good one, and with no good one none is named.
TEST_F(BackupTest, TheStartNamesOnlyABackupTheRestoreWouldTake) {
  struct Damage {
    const char* name;
    std::function<void(const std::string& folder)> spoil;
  };
  const std::vector<Damage> damages{
      {"a stock copy of 32768 records, past what a data file can hold",
       [](const std::string& folder) {
         // The manifest made for it agrees: only the length tells.
         writeBytes(folder + "/data1.dat", Bytes(kMaxDataFileLength + kRecordSize, 1));
         copyPairFiles(posixFileSystem(), folder, folder + "-made",
                       [] { return LocalTime{2026, 3, 6, 18, 0, 0}; });
         std::filesystem::rename(manifestIn(folder + "-made"), manifestIn(folder));
         std::filesystem::remove_all(folder + "-made");
       }},
      {"a byte of the sales copy flipped under its manifest",
       [](const std::string& folder) { testing::setByte(folder + "/dat2.dat", 5, 0x5A); }},
      {"a manifest cut short",
       [](const std::string& folder) { std::filesystem::resize_file(manifestIn(folder), 30); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(backups());
    folder_.writeStock(
        {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
    folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"茶", 1, 9, 1, 1, 7)});
    now_ = {2026, 3, 5, 18, 0, 0};
    backUp();
    now_ = {2026, 3, 6, 18, 0, 0};
    backUp();
    damage.spoil(day("2026-03-06"));
    folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});

    const std::vector<ShortDataFile> short_ = dataFilesShortOfBackups(fileSystem_, folder_.path());
    ASSERT_EQ(short_.size(), 1u);
    EXPECT_EQ(short_[0].file, DataFile::Stock);
    EXPECT_EQ(short_[0].day, "2026-03-05");
    EXPECT_FALSE(restoreWouldTake(fileSystem_, day("2026-03-06")));
    EXPECT_THROW(restoreBackup(fileSystem_, folder_.path(), day("2026-03-06"), clock_), StoreError);
    EXPECT_TRUE(restoreWouldTake(fileSystem_, day("2026-03-05")));

    // The good one damaged too: none is named.
    testing::setByte(day("2026-03-05") + "/data1.dat", 0, 0x7F);
    EXPECT_TRUE(dataFilesShortOfBackups(fileSystem_, folder_.path()).empty());
  }
}

// A sales file deleted, then a month of daily starts: the loss is told at each one, naming the
// backup that still holds the sales, and that backup outlives the 30 days kept.
TEST_F(BackupTest, AFileShortOfAKeptBackupIsToldAtEveryStartAndThatBackupStays) {
  std::vector<GoodsRecord> sales;
  for (std::int16_t n = 1; n <= 200; ++n) sales.push_back(record(n, U"茶", 1, 9, 1, 1, 7));
  folder_.writeRecords(folder_.salesPath(), sales);
  now_ = {2026, 3, 1, 18, 0, 0};
  backUp();
  std::filesystem::remove(folder_.salesPath());
  for (int n = 1; n <= 40; ++n) {
    now_ = {2026, 3 + n / 31, 1 + n % 31, 9, 0, 0};
    SCOPED_TRACE(dayName(now_));
    const std::vector<ShortDataFile> short_ = dataFilesShortOfBackups(fileSystem_, folder_.path());
    ASSERT_EQ(short_.size(), 1u);
    EXPECT_TRUE(short_[0].missing);
    EXPECT_EQ(short_[0].day, "2026-03-01");
    EXPECT_EQ(short_[0].backupLength, 200u * kRecordSize);
    backUp();
    EXPECT_TRUE(fileExists(day("2026-03-01") + "/dat2.dat")) << "the 200 sales are kept";
  }
  EXPECT_EQ(entriesOf(backups()).size(), 31u) << "30 days kept and the one holding the sales";

  // Restored, the files hold the sales again: nothing is told, and the old day may go.
  restoreBackup(fileSystem_, folder_.path(), day("2026-03-01"), clock_);
  EXPECT_TRUE(dataFilesShortOfBackups(fileSystem_, folder_.path()).empty());
  now_ = {2026, 4, 11, 9, 0, 0};
  EXPECT_EQ(backUp().removed, (std::vector<std::string>{"2026-03-12", "2026-03-01"}));
}

// A restore of an older day on purpose shortens the files: the backups it went back past are no
// measure of them. A file short of a backup newer than the restore still is.
TEST_F(BackupTest, FilesARestoreShortenedAreNoFilesShortOfTheBackupsItWentBackPast) {
  now_ = {2026, 3, 5, 18, 0, 0};
  backUp();
  folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"茶", 1, 9, 1, 1, 7),
                      record(3, U"茶", 1, 9, 1, 1, 7)});
  now_ = {2026, 3, 6, 18, 0, 0};
  backUp();
  now_ = {2026, 3, 7, 9, 0, 0};
  restoreBackup(fileSystem_, folder_.path(), day("2026-03-05"), clock_);
  EXPECT_TRUE(dataFilesShortOfBackups(fileSystem_, folder_.path()).empty());

  folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"茶", 1, 9, 1, 1, 7),
                      record(3, U"茶", 1, 9, 1, 1, 7), record(4, U"茶", 1, 9, 1, 1, 7)});
  now_ = {2026, 3, 8, 18, 0, 0};
  backUp();
  folder_.writeSales({});
  const std::vector<ShortDataFile> short_ = dataFilesShortOfBackups(fileSystem_, folder_.path());
  ASSERT_EQ(short_.size(), 1u);
  EXPECT_EQ(short_[0].day, "2026-03-08");
}

// One start with the clock a week ahead, then three real days of two starts each: each day's
// folder ends holding that day's last state, and the folder dated ahead is named.
TEST_F(BackupTest, AClockOnceSetAheadNeverFreezesTheDaysBackups) {
  now_ = {2026, 3, 14, 9, 0, 0};
  backUp();
  std::vector<GoodsRecord> sales{record(1, U"可乐", 500, 3, 2, 88, 1001)};
  for (int d = 7; d <= 9; ++d) {
    SCOPED_TRACE(d);
    now_ = {2026, 3, d, 9, 0, 0};
    EXPECT_EQ(backupDaysAfter(fileSystem_, folder_.path(), dayName(now_)),
              std::vector<std::string>{"2026-03-14"});
    for (int start = 0; start < 2; ++start) {
      sales.push_back(record(static_cast<std::int16_t>(sales.size() + 1), U"茶", 1, 9, 1, 1, 7));
      folder_.writeRecords(folder_.salesPath(), sales);
      now_.hour += 4;
      const DailyBackup backup = backUp();
      EXPECT_FALSE(backup.besideTheDays);
      EXPECT_EQ(contentsOf(day(dayName(now_))), contentsOf(folder_.path()));
    }
  }
  EXPECT_TRUE(backupDaysAfter(fileSystem_, folder_.path(), "2026-03-14").empty());
}

// ---- A day's backup killed or cut by a power loss at every step ----

class DayBackupStepsTest : public BackupTest {
 protected:
  // The data folder as the sweep starts it: with today's pair and one beside it already made,
  // and the data files grown since, when `dayThere`; else with no backups at all.
  void prepare(const DataFolder& folder, bool dayThere) {
    folder.writeStock(
        {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
    folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
    if (!dayThere) return;
    backUpToday(posixFileSystem(), folder.path(), clock_);
    folder.writeSales({});
    backUpToday(posixFileSystem(), folder.path(), [] { return LocalTime{2026, 3, 7, 11, 0, 0}; });
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                       record(2, U"雪碧", 500, 3, 12, 88, 1002), record(3, U"茶", 1, 1, 1, 1, 1)});
    folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"茶", 1, 1, 1, 1, 1)});
  }

  void sweepStep(CutRun& run, FileSystem& real, bool swaps, bool dayThere);

  // The day's folder holds a complete pair its manifest vouches for, the old one or the new.
  static void expectOneWholePair(const std::string& day, const Contents& old, const Contents& now) {
    ASSERT_TRUE(isCompleteBackup(posixFileSystem(), day));
    EXPECT_TRUE(checkBackupPair(posixFileSystem(), day).checked);
    const Contents held = contentsOf(day);
    EXPECT_TRUE(held == old || held == now);
  }
};

TEST_F(DayBackupStepsTest, KilledAtAnyStepTheDaysFolderHoldsTheOldPairOrTheNew) {
  for (const bool swaps : {true, false}) {
    for (const bool dayThere : {true, false}) {
      SCOPED_TRACE(std::string(swaps ? "" : "no swap, ") + (dayThere ? "replacing" : "first"));
      NoSwapFileSystem noSwap(posixFileSystem());
      FileSystem& real = swaps ? posixFileSystem() : noSwap;
      const int killed = sweepChanges(
          Cut::Kill, [&](CutRun& run) { sweepStep(run, real, swaps, dayThere); }, real);
      EXPECT_GE(killed, dayThere ? 30 : 12);
    }
  }
}

// One run of the kill sweep, over `real`.
void DayBackupStepsTest::sweepStep(CutRun& run, FileSystem& real, bool swaps, bool dayThere) {
  DataFolder folder;
  prepare(folder, dayThere);
  const std::string today = folder.file("backups/2026-03-07");
  const Contents old = contentsOf(today);
  const std::string beside = today + "/later-110000";
  const Contents besideHeld = contentsOf(beside);
  const Contents now = contentsOf(folder.path());
  run.through([&](FileSystem& fs) { backUpToday(fs, folder.path(), clock_); });
  EXPECT_EQ(contentsOf(folder.path()), now);
  // Without a swap, the old pair may have stepped aside just before the new took its name.
  const std::string aside = today + ".korvane-old";
  const bool steppedAside = !swaps && !fileExists(today) && fileExists(aside);
  if (steppedAside) {
    expectOneWholePair(aside, old, old);
    EXPECT_EQ(contentsOf(aside + "/later-110000"), besideHeld);
  } else if (dayThere || fileExists(today)) {
    expectOneWholePair(today, old, now);
    if (dayThere) {
      EXPECT_EQ(contentsOf(beside), besideHeld);
      EXPECT_TRUE(checkBackupPair(posixFileSystem(), beside).checked);
    }
  }
  backUpToday(real, folder.path(), clock_);
  EXPECT_EQ(contentsOf(today), now);
  if (dayThere) {
    EXPECT_EQ(contentsOf(beside), besideHeld);
  }
  EXPECT_EQ(entriesOf(folder.file("backups")), std::set<std::string>{"2026-03-07"});
}

// Each changing call refused in turn while a later state replaces the day's pair and carries the
// pair beside it: a refused copy of the pair beside is an error, never a backup said made without
// it, and the pair beside is whole in the day's folder whatever the run reached.
TEST_F(DayBackupStepsTest, ARefusedCallWhileThePairBesideIsCarriedLeavesItWhole) {
  const int refused = sweepChanges(Cut::Refused, [&](CutRun& run) {
    DataFolder folder;
    prepare(folder, true);
    const std::string today = folder.file("backups/2026-03-07");
    const std::string beside = today + "/later-110000";
    const Contents old = contentsOf(today);
    const Contents besideHeld = contentsOf(beside);
    const Contents now = contentsOf(folder.path());
    bool made = false;
    run.through([&](FileSystem& fs) {
      made = backUpToday(fs, folder.path(), clock_).kind == DailyBackup::Kind::Made;
      EXPECT_TRUE(made);
    });
    EXPECT_EQ(contentsOf(folder.path()), now);
    expectOneWholePair(today, old, now);
    if (made) {
      EXPECT_EQ(contentsOf(today), now);
    }
    ASSERT_TRUE(isCompleteBackup(posixFileSystem(), beside)) << "the pair beside is gone";
    EXPECT_EQ(contentsOf(beside), besideHeld);
    EXPECT_TRUE(checkBackupPair(posixFileSystem(), beside).checked);
    if (made) return;
    run.goOn();
    backUpToday(posixFileSystem(), folder.path(), clock_);
    EXPECT_EQ(contentsOf(today), now);
    EXPECT_EQ(contentsOf(beside), besideHeld);
  });
  EXPECT_GE(refused, 30) << "the sweep reached the copies of the pair beside";
}

// A pair beside the day's that the files grew from, replaced, cut off at every step, where
// folders can be swapped and where they cannot (there the old pair steps aside for a moment):
// the next backup puts back or finishes what the cut left, in the pair's own place.
TEST_F(DayBackupStepsTest, APairBesideCutOffWhileReplacedIsPutBackByTheNextBackup) {
  for (const bool swaps : {true, false}) {
    SCOPED_TRACE(swaps ? "" : "no swap");
    NoSwapFileSystem noSwap(posixFileSystem());
    FileSystem& real = swaps ? posixFileSystem() : noSwap;
    const int cut = sweepChanges(
        Cut::Crash,
        [&](CutRun& run) {
          DataFolder folder;
          prepare(folder, true);
          // Sold on from the pair beside (which an emptied sales file made), not from the day's.
          folder.writeStock(
              {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
          folder.writeSales({record(1, U"茶", 1, 1, 1, 1, 1)});
          const std::string today = folder.file("backups/2026-03-07");
          const std::string beside = today + "/later-110000";
          const Contents old = contentsOf(today);
          const Contents besideHeld = contentsOf(beside);
          const Contents now = contentsOf(folder.path());
          run.through([&](FileSystem& fs) {
            EXPECT_EQ(backUpToday(fs, folder.path(), clock_).folder, beside);
          });
          backUpToday(real, folder.path(), clock_);
          EXPECT_EQ(contentsOf(folder.path()), now);
          EXPECT_EQ(contentsOf(today), old);
          EXPECT_EQ(entriesOf(today), (std::set<std::string>{"data1.dat", "dat2.dat",
                                                             kManifestFileName, "later-110000"}));
          EXPECT_EQ(contentsOf(beside), now);
          EXPECT_TRUE(checkBackupPair(posixFileSystem(), beside).checked);
          EXPECT_NE(besideHeld, now);
        },
        real);
    EXPECT_GE(cut, 12);
  }
}

TEST_F(DayBackupStepsTest, APowerLossAtAnyStepLeavesNoFalsePairAndAFinishedOneSurvives) {
  for (const bool dayThere : {false, true}) {
    SCOPED_TRACE(dayThere ? "replacing" : "first");
    // The power is lost after a finished run too: what it said made must survive.
    sweepChanges(Cut::Crash, [&](CutRun& run) {
      DataFolder folder;
      prepare(folder, dayThere);
      const std::string today = folder.file("backups/2026-03-07");
      const Contents old = contentsOf(today);
      const Contents now = contentsOf(folder.path());
      const bool finished =
          run.through([&](FileSystem& fs) { backUpToday(fs, folder.path(), clock_); });
      run.fileSystem().powerLoss();
      EXPECT_EQ(contentsOf(folder.path()), now);
      if (finished) {
        ASSERT_TRUE(fileExists(today)) << "the finished backup did not survive";
        EXPECT_EQ(contentsOf(today), now);
        EXPECT_TRUE(checkBackupPair(posixFileSystem(), today).checked);
        return;
      }
      if (dayThere || fileExists(today)) expectOneWholePair(today, old, now);
    });
  }
}

}  // namespace
}  // namespace korvane
