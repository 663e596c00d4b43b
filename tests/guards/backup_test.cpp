// The backup of the day, copies into a folder and the restore, on real files: each copy verified
// by reading it back, the data files never written by a backup, old days removed, and every
// refused call of the file system leaving the data files as they were.
#include "guards/backup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "base/byte_fields.h"
#include "base/store_error.h"
#include "guards/backup_manifest.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "guards/verified_copy.h"
#include "press/journal.h"
#include "readouts/csv_export.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"
#include "support/press_faults.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::fileExists;
using testing::raisedError;
using testing::readBytes;
using testing::record;
using testing::runInChild;
using testing::SimulatedCrash;
using testing::TempFolder;
using testing::writeBytes;

std::set<std::string> entriesOf(const std::string& folder) {
  std::set<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

const std::set<std::string> kBothNames{"data1.dat", "dat2.dat"};
// What a backup leaves in its folder: the two copies and their manifest.
const std::set<std::string> kPairNames{"data1.dat", "dat2.dat", kManifestFileName};

// Both data files' bytes: what a backup must copy and never change.
struct Contents {
  Bytes stock;
  Bytes sales;
  friend bool operator==(const Contents&, const Contents&) = default;
};

Contents contentsOf(const std::string& folder) {
  return {readBytes(folder + "/data1.dat"), readBytes(folder + "/dat2.dat")};
}

// Records 1 to count of one kind of goods, their quantities and barcodes differing.
std::vector<GoodsRecord> manyRecords(int count) {
  std::vector<GoodsRecord> records;
  for (int i = 1; i <= count; ++i)
    records.push_back(record(static_cast<std::int16_t>(i), U"大米", 500, 3,
                             static_cast<std::int16_t>(i % 100), 88,
                             static_cast<std::int16_t>(1000 + i)));
  return records;
}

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

class BackupTest : public ::testing::Test {
 protected:
  BackupTest() {
    folder_.writeStock(
        {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
    folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
  }

  std::string backups() const { return folder_.file("backups"); }
  std::string day(const std::string& name) const { return backups() + "/" + name; }

  DailyBackup backUp() { return backUpToday(fileSystem_, folder_.path(), clock_); }

  // No call that changes a file named one of the data files.
  void expectDataFilesNotWritten() const {
    for (const FaultyFileSystem::LoggedCall& call : fileSystem_.log()) {
      const bool changes = call.call == Call::Write || call.call == Call::Truncate ||
                           call.call == Call::Sync || call.call == Call::Remove ||
                           call.call == Call::Rename;
      EXPECT_FALSE(changes &&
                   (call.path == folder_.stockPath() || call.path == folder_.salesPath()))
          << testing::callName(call.call) << " " << call.path;
    }
  }

  DataFolder folder_;
  FaultyFileSystem fileSystem_;
  LocalTime now_{2026, 3, 7, 10, 30, 5};
  Clock clock_ = [this] { return now_; };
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
  for (const int error : {ENOSPC, EIO}) {
    int cutOff = 0;
    for (int n = 1;; ++n) {
      DataFolder folder;
      folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
      folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
      const Contents before = contentsOf(folder.path());
      FaultyFileSystem fileSystem;
      fileSystem.failCall(Call::Change, n, error);
      try {
        backUpToday(fileSystem, folder.path(), clock_);
        const std::string made = folder.file("backups/2026-03-07");
        EXPECT_EQ(contentsOf(made), before) << "what the run made is not in place";
        EXPECT_TRUE(checkBackupPair(posixFileSystem(), made).checked);
        break;
      } catch (const StoreError& raised) {
        ++cutOff;
        EXPECT_EQ(raised.kind(), error == ENOSPC ? ErrorKind::DiskFull : ErrorKind::Io) << n;
      }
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
      fileSystem.clearFaults();
      backUpToday(fileSystem, folder.path(), clock_);
      EXPECT_EQ(contentsOf(today), before) << "step " << n;
    }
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

class RestoreTest : public BackupTest {
 protected:
  // Makes the backup of 2026-03-05 from the files as they are now, then changes both files.
  Contents backUpAndChange() {
    now_ = {2026, 3, 5, 18, 0, 0};
    backUp();
    const Contents backedUp = contentsOf(folder_.path());
    folder_.writeStock({record(1, U"可乐", 500, 3, 0, 88, 1001)});
    folder_.writeSales({});
    now_ = {2026, 3, 7, 10, 30, 5};
    return backedUp;
  }

  Restore restore(const std::string& dayOrFolder) {
    return restoreBackup(fileSystem_, folder_.path(), restoreSource(folder_.path(), dayOrFolder),
                         clock_);
  }
};

TEST_F(RestoreTest, PutsTheDaysCopiesInPlaceAfterSavingTheFilesAsTheyWere) {
  const Contents backedUp = backUpAndChange();
  const Contents changed = contentsOf(folder_.path());

  const Restore done = restore("2026-03-05");

  EXPECT_EQ(contentsOf(folder_.path()), backedUp);
  EXPECT_EQ(done.savedTo, backups() + "/before-restore-2026-03-07-103005");
  EXPECT_EQ(contentsOf(done.savedTo), changed);
  // The saved files' manifest says the moment of the clock that named their folder.
  const Bytes manifest = readBytes(manifestIn(done.savedTo));
  const auto made = parseManifest(std::string(manifest.begin(), manifest.end()));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->made, "2026-03-07 10:30:05");
  EXPECT_EQ(entriesOf(folder_.path()), (std::set<std::string>{"backups", "data1.dat", "dat2.dat"}));
  ASSERT_EQ(done.restored.size(), 2u);
  EXPECT_EQ(done.restored[0].path, folder_.stockPath());
  EXPECT_EQ(done.restored[0].length, backedUp.stock.size());

  // A second restore in the same second keeps the first one's saved files.
  EXPECT_EQ(restore("2026-03-05").savedTo, done.savedTo + "-2");
  EXPECT_EQ(contentsOf(done.savedTo), changed);
}

TEST_F(RestoreTest, ADamagedOrMissingBackupIsRefusedBeforeAnythingIsWritten) {
  backUpAndChange();
  const std::string good = day("2026-03-05");
  struct Damage {
    const char* name;
    std::function<void()> make;
    ErrorKind kind;
    std::function<void(FaultyFileSystem&)> arm = {};
  };
  const std::vector<Damage> damages{
      {"NoSuchDay", [] {}, ErrorKind::PathNotFound},
      {"AFileMissing",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         std::filesystem::remove(day("2026-03-01") + "/dat2.dat");
       },
       ErrorKind::PathNotFound},
      {"AFolderForAFile",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         std::filesystem::remove(day("2026-03-01") + "/data1.dat");
         std::filesystem::create_directory(day("2026-03-01") + "/data1.dat");
       },
       ErrorKind::Io},
      {"LongerThanADataFile",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         testing::truncateTo(day("2026-03-01") + "/dat2.dat", kMaxDataFileLength + 1);
       },
       ErrorKind::Io},
      {"Unreadable", [&] { std::filesystem::copy(good, day("2026-03-01")); }, ErrorKind::Io,
       [](FaultyFileSystem& fileSystem) { fileSystem.failCall(Call::Read, 1, EIO); }},
      {"ACopyOtherThanItsManifestSays",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         testing::setByte(day("2026-03-01") + "/data1.dat", 16, 99);
       },
       ErrorKind::Io},
      {"ACopyFromAnotherMomentOfTheSameLength",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         writeBytes(day("2026-03-01") + "/dat2.dat",
                    testing::recordBytes({record(1, U"可乐", 500, 3, 9, 88, 1001)}));
       },
       ErrorKind::Io},
      {"ItsManifestDamaged",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         testing::setByte(day("2026-03-01") + "/" + kManifestFileName, 30, '7');
       },
       ErrorKind::Io},
      {"CutOffBeforeItsManifestTookItsName",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         std::filesystem::rename(day("2026-03-01") + "/" + kManifestFileName,
                                 day("2026-03-01") + "/" + kManifestFileName + kTemporarySuffix);
       },
       ErrorKind::Io},
      // A copied data folder whose press or step was cut off: its pair vouches for itself, yet
      // its files may be half written.
      {"AJournalOfACutOffPress",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         writeBytes(day("2026-03-01") + "/" + kJournalFileName, {'J'});
       },
       ErrorKind::Io},
      {"APlanOfACutOffStep",
       [&] {
         std::filesystem::copy(good, day("2026-03-01"));
         std::filesystem::create_directory(day("2026-03-01") + "/" + kReplacePlanFileName);
       },
       ErrorKind::Io},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(day("2026-03-01"));
    damage.make();
    const Contents before = contentsOf(folder_.path());
    const std::set<std::string> backupsBefore = entriesOf(backups());
    if (damage.arm) damage.arm(fileSystem_);
    EXPECT_EQ(raisedError([&] { restore("2026-03-01"); }).kind(), damage.kind);
    fileSystem_.clearFaults();
    EXPECT_EQ(contentsOf(folder_.path()), before);
    EXPECT_EQ(entriesOf(backups()), backupsBefore);
    EXPECT_EQ(entriesOf(folder_.path()),
              (std::set<std::string>{"backups", "data1.dat", "dat2.dat"}));
  }
}

TEST_F(RestoreTest, AFolderWithoutAnyManifestIsRestoredAndSaidToBeUnchecked) {
  const Contents backedUp = backUpAndChange();
  EXPECT_FALSE(restore("2026-03-05").unchecked);

  TempFolder byHand;
  writeBytes(byHand.file("data1.dat"), backedUp.stock);
  writeBytes(byHand.file("dat2.dat"), backedUp.sales);
  folder_.writeSales({});
  const Restore done = restore(byHand.path());
  EXPECT_TRUE(done.unchecked);
  EXPECT_EQ(contentsOf(folder_.path()), backedUp);
}

TEST_F(RestoreTest, ANameThatIsNoDayOfTheCalendarIsNoDaysBackup) {
  backUpAndChange();
  std::filesystem::copy(day("2026-03-05"), day("2026-02-30"));
  EXPECT_EQ(restoreSource(folder_.path(), "2026-02-30"), "2026-02-30");
  EXPECT_EQ(restoreSource(folder_.path(), "2028-02-29"), day("2028-02-29"));
  for (int i = 0; i < 31; ++i) {
    const std::string d = dayName({2026, 1, 1 + i, 0, 0, 0});
    std::filesystem::create_directories(day(d));
    writeBytes(day(d) + "/data1.dat", {});
    writeBytes(day(d) + "/dat2.dat", {});
  }
  backUp();
  EXPECT_TRUE(fileExists(day("2026-02-30"))) << "pruned as a day";
}

// A data folder with the backup of 2026-03-05 and both files changed since, for the sweeps.
struct RestoreScene {
  RestoreScene() {
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
    backUpToday(posixFileSystem(), folder.path(), [] { return LocalTime{2026, 3, 5, 0, 0, 0}; });
    backedUp = contentsOf(folder.path());
    folder.writeStock({record(1, U"可乐", 500, 3, 0, 88, 1001), record(2, U"茶", 1, 1, 1, 1, 1)});
    folder.writeSales({});
    changed = contentsOf(folder.path());
  }
  std::string source() const { return folder.file("backups/2026-03-05"); }

  DataFolder folder;
  Contents backedUp;
  Contents changed;
};

// Every changing call of the restore refused in turn: the data files are either both as they
// were or both restored, never one of each, and nothing of the restore is left in the data folder.
TEST_F(RestoreTest, ARefusedCallAtAnyStepLeavesBothFilesAsTheyWereOrBothRestored) {
  int cutOff = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("change " + std::to_string(n));
    const RestoreScene scene;
    FaultyFileSystem fileSystem;
    fileSystem.failCall(Call::Change, n, EIO);
    try {
      restoreBackup(fileSystem, scene.folder.path(), scene.source(), clock_);
      EXPECT_EQ(contentsOf(scene.folder.path()), scene.backedUp);
      break;
    } catch (const StoreError&) {
      ++cutOff;
    }
    EXPECT_EQ(contentsOf(scene.folder.path()), scene.changed) << "a refused restore is undone";
    EXPECT_EQ(entriesOf(scene.folder.path()),
              (std::set<std::string>{"backups", "data1.dat", "dat2.dat"}))
        << "no staged copy and no plan left";
    // Nor a folder of the files as they were: it would mark a restore that did not happen.
    EXPECT_EQ(entriesOf(scene.folder.file("backups")), std::set<std::string>{"2026-03-05"});
  }
  EXPECT_GE(cutOff, 10);
}

// The restore killed before each changing call, with and without a power loss, then the next
// start: both data files come from one side, and once its plan was on the disk, the restore is
// finished.
TEST_F(RestoreTest, KilledAtAnyStepTheRestoreIsFinishedOrNeverBegunAtTheNextStart) {
  for (const bool powerLoss : {false, true}) {
    int killed = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(powerLoss ? "power loss" : "killed") + " before change " +
                   std::to_string(n));
      const RestoreScene scene;
      {
        FaultyFileSystem fileSystem;
        fileSystem.crashBefore(Call::Change, n);
        try {
          restoreBackup(fileSystem, scene.folder.path(), scene.source(), clock_);
          EXPECT_EQ(contentsOf(scene.folder.path()), scene.backedUp);
          break;
        } catch (const testing::SimulatedCrash&) {
          ++killed;
        }
        if (powerLoss) fileSystem.powerLoss();
      }
      const bool planLeft = replacementLeft(posixFileSystem(), scene.folder.path());
      const Settlement settled = settleReplacement(posixFileSystem(), scene.folder.path());
      const Contents after = contentsOf(scene.folder.path());
      if (planLeft) {
        EXPECT_EQ(settled.outcome, Settlement::Outcome::Finished);
        EXPECT_EQ(after, scene.backedUp);
      } else {
        EXPECT_TRUE(after == scene.changed || after == scene.backedUp);
      }
      EXPECT_FALSE(replacementLeft(posixFileSystem(), scene.folder.path()));
    }
    EXPECT_GE(killed, 15);
  }
}

// ---- Names that are days ----

TEST(DayNameTest, OnlyDaysOfTheCalendarAreDays) {
  struct Case {
    const char* name;
    bool isDay;
  };
  const Case cases[] = {
      {"2026-03-07", true},    {"2026-01-31", true},  {"2026-12-31", true},
      {"2026-04-30", true},    {"2028-02-29", true},  {"2000-02-29", true},
      {"2026-02-28", true},    {"2026-00-10", false}, {"2026-13-01", false},
      {"2026-03-00", false},   {"2026-04-31", false}, {"2026-06-31", false},
      {"2026-09-31", false},   {"2026-11-31", false}, {"2026-02-30", false},
      {"2026-02-29", false},   {"1900-02-29", false}, {"2026-03-07x", false},
      {"2026-03-07-2", false}, {"2O26-03-07", false}, {"2026-3-07", false},
      {"2026/03/07", false},   {"", false},           {"before-restore-2026-03-07", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isDayName(c.name), c.isDay) << c.name;
}

TEST(DayNameTest, TodayIsTheDayTheSystemSays) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::string before = dayName(localTimeNow());
    FILE* date = ::popen("date +%F", "r");
    ASSERT_NE(date, nullptr);
    char text[32] = {};
    ASSERT_NE(std::fgets(text, sizeof text, date), nullptr);
    ::pclose(date);
    const std::string system = std::string(text).substr(0, 10);
    if (dayName(localTimeNow()) != before) continue;  // midnight passed meanwhile
    EXPECT_EQ(before, system);
    EXPECT_TRUE(isDayName(before));
    return;
  }
}

// ---- The manifest ----

TEST(ManifestTest, ReadsBackWhatItWroteAndRefusesEveryFlippedBit) {
  const Manifest manifest{"2026-03-07 10:30:05",
                          {FileSum{6600, 0x1a2b3c4d}, FileSum{22, 0xbadf00d}}};
  const std::string text = manifestText(manifest);
  EXPECT_EQ(text,
            "korvane manifest 1\nmade 2026-03-07 10:30:05\ndata1.dat 6600 1a2b3c4d\n"
            "dat2.dat 22 0badf00d\ncheck " +
                text.substr(text.size() - 9));
  ASSERT_EQ(parseManifest(text), manifest);
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = text;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      EXPECT_FALSE(parseManifest(flipped)) << "byte " << i << " bit " << bit;
    }
  }
  EXPECT_FALSE(parseManifest(text.substr(0, text.size() - 1)));
  EXPECT_FALSE(parseManifest(text + "\n"));
}

// The text with its check line, as a manifest that vouches for it.
std::string checked(const std::string& text) {
  char check[16];
  std::snprintf(check, sizeof check, "%08x",
                crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return text + "check " + check + "\n";
}

// Well summed texts that are not the layout, line for line: another first line (another
// format's), a checksum with fewer digits than eight, and the check itself so.
TEST(ManifestTest, OnlyTheLayoutItselfIsReadEvenWhenItsCheckAgrees) {
  const std::string lines = "made 2026-03-07 10:30:05\ndata1.dat 6600 1a2b3c4d\n";
  ASSERT_TRUE(parseManifest(checked("korvane manifest 1\n" + lines + "dat2.dat 22 0badf00d\n")));
  EXPECT_FALSE(parseManifest(checked("korvane manifest 2\n" + lines + "dat2.dat 22 0badf00d\n")));
  EXPECT_FALSE(parseManifest(checked("korvane manifest 1\n" + lines + "dat2.dat 22 badf00d\n")));
  EXPECT_FALSE(parseManifest(checked("korvane manifest 1\n" + lines + "dat2.dat 22 00badf00d\n")));

  // A manifest whose check has a leading zero, written without it.
  for (int second = 0;; ++second) {
    ASSERT_LT(second, 1000);
    char made[32];
    std::snprintf(made, sizeof made, "2026-03-07 10:%02d:%02d", second / 60, second % 60);
    const std::string text =
        manifestText({made, {FileSum{6600, 0x1a2b3c4d}, FileSum{22, 0xbadf00d}}});
    const std::size_t digits = text.size() - 9;
    if (text[digits] != '0') continue;
    ASSERT_TRUE(parseManifest(text));
    EXPECT_FALSE(parseManifest(text.substr(0, digits) + text.substr(digits + 1))) << made;
    break;
  }
}

// A copy the manifest does not vouch for is told by what differs: its length, or else its bytes.
TEST(ManifestTest, ACopyIsToldByItsLengthOrElseByItsContents) {
  DataFolder folder;
  folder.writeStock(
      {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 1, 8, 2)});
  folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
  TempFolder usb;
  copyDataFiles(posixFileSystem(), folder.path(), usb.path(), [] { return LocalTime{}; });
  const Bytes stock = readBytes(usb.file("data1.dat"));
  struct Row {
    const char* name;
    Bytes copy;
    std::string said;
  };
  for (const Row& row : std::vector<Row>{
           {"Shorter", Bytes(stock.begin(), stock.begin() + 22),
            "长度 22 字节，备份的清单记的是 44 字节：这不是清单所记的那份备份"},
           {"Longer",
            testing::recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                  record(2, U"雪碧", 500, 3, 1, 8, 2),
                                  record(3, U"茶", 1, 1, 1, 1, 1)}),
            "长度 66 字节，备份的清单记的是 44 字节：这不是清单所记的那份备份"},
           {"OtherBytes",
            testing::recordBytes(
                {record(1, U"可乐", 500, 3, 23, 88, 1001), record(2, U"雪碧", 500, 3, 1, 8, 2)}),
            "内容与备份的清单不符：这不是清单所记的那份备份"},
       }) {
    SCOPED_TRACE(row.name);
    writeBytes(usb.file("data1.dat"), row.copy);
    const StoreError error = raisedError([&] { checkBackupPair(posixFileSystem(), usb.path()); });
    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_EQ(error.context(), usb.file("data1.dat"));
    EXPECT_EQ(error.systemText(), row.said);
  }
}

// A manifest cut anywhere, within a line or at its end (a disk that filled, a copy by hand that
// stopped), is a damaged manifest: refused as one, by the parse and by the check of a pair.
TEST(ManifestTest, AManifestCutAnywhereIsRefusedAsDamaged) {
  const std::string text =
      manifestText({"2026-03-07 10:30:05", {FileSum{6600, 0x1a2b3c4d}, FileSum{22, 0xbadf00d}}});
  for (std::size_t length = 0; length < text.size(); ++length)
    EXPECT_FALSE(parseManifest(text.substr(0, length))) << "cut to " << length << " bytes";

  DataFolder folder;
  folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
  TempFolder usb;
  copyDataFiles(posixFileSystem(), folder.path(), usb.path(), [] { return LocalTime{}; });
  const Bytes whole = readBytes(usb.file(kManifestFileName));
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    writeBytes(usb.file(kManifestFileName), Bytes(whole.begin(), whole.begin() + length));
    const StoreError error = raisedError([&] { checkBackupPair(posixFileSystem(), usb.path()); });
    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_EQ(error.systemText(), "备份的清单已损坏，无法核对");
  }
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
         copyDataFiles(posixFileSystem(), folder, folder + "-made",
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

// ---- Sizes past the copy's chunk ----

TEST_F(BackupTest, AStockFileOf3500RecordsIsBackedUpCopiedExportedAndRestoredWhole) {
  std::vector<GoodsRecord> records = manyRecords(3500);
  folder_.writeRecords(folder_.stockPath(), records);
  ASSERT_GT(readBytes(folder_.stockPath()).size(), 64u * 1024);
  backUp();
  const Contents morning = contentsOf(folder_.path());
  ASSERT_EQ(contentsOf(day("2026-03-07")), morning);

  // A change past the first 64 KiB: the copy is not the same, so it is made again.
  records[3200] = testing::withQuantity(records[3200], 7);
  ASSERT_GT(byteOffsetOf(3201), 64u * 1024);
  folder_.writeRecords(folder_.stockPath(), records);
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::Made);
  EXPECT_EQ(contentsOf(day("2026-03-07")), contentsOf(folder_.path()));

  TempFolder usb;
  copyDataFiles(fileSystem_, folder_.path(), usb.path(), clock_);
  EXPECT_EQ(contentsOf(usb.path()), contentsOf(folder_.path()));
  EXPECT_TRUE(checkBackupPair(fileSystem_, usb.path()).checked);

  TempFolder out;
  const std::vector<CsvExport> exported = exportCsv(fileSystem_, folder_.path(), out.path());
  EXPECT_EQ(exported[0].rows, 3500u);
  std::string expected = "\xEF\xBB\xBF" + csvHeader(DataFile::Stock);
  for (int i = 1; i <= 3500; ++i)
    expected += csvRow(i, encodeRecord(records[static_cast<std::size_t>(i - 1)]));
  const Bytes csv = readBytes(out.file("stock.csv"));
  EXPECT_EQ(std::string(csv.begin(), csv.end()), expected);

  const Contents changed = contentsOf(folder_.path());
  folder_.writeRecords(folder_.stockPath(), manyRecords(10));
  restoreBackup(fileSystem_, folder_.path(), usb.path(), clock_);
  EXPECT_EQ(contentsOf(folder_.path()), changed);
}

// ---- Read back from the disk ----

TEST_F(BackupTest, EveryCopyIsSyncedAndItsCachedPagesDroppedBeforeItIsReadBack) {
  backUp();
  TempFolder usb;
  copyDataFiles(fileSystem_, folder_.path(), usb.path(), clock_);
  TempFolder out;
  exportCsv(fileSystem_, folder_.path(), out.path());

  std::map<std::string, std::vector<Call>> callsOf;  // of each file created
  for (const FaultyFileSystem::LoggedCall& call : fileSystem_.log())
    if (call.call == Call::Create || callsOf.count(call.path))
      callsOf[call.path].push_back(call.call);
  EXPECT_EQ(callsOf.size(), 3u + 3u + 2u);  // each pair and manifest, and the two CSV files
  for (const auto& [path, calls] : callsOf) {
    const auto at = [&](Call call) { return std::find(calls.begin(), calls.end(), call); };
    ASSERT_NE(at(Call::Sync), calls.end()) << path;
    ASSERT_NE(at(Call::DropCache), calls.end()) << path;
    EXPECT_LT(at(Call::Sync), at(Call::DropCache)) << path;
    EXPECT_NE(std::find(at(Call::DropCache), calls.end(), Call::Read), calls.end())
        << "no read-back after the pages were dropped: " << path;
    EXPECT_EQ(std::find(calls.begin(), at(Call::DropCache), Call::Read), at(Call::DropCache))
        << "read before the pages were dropped: " << path;
  }
}

// Each new name (a rename, a swap, a new folder) is put on the disk by a sync of its folder
// before anything else changes: only further renames into the same folder may come between.
TEST_F(BackupTest, EveryNewNameIsSyncedIntoItsFolderBeforeAnythingElseChanges) {
  TempFolder elsewhere;
  folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  backUp();  // makes backups/ and the day's folder
  folder_.writeStock(
      {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
  folder_.writeSales({});
  now_ = {2026, 3, 7, 11, 0, 0};
  backUp();  // beside the day's pair
  folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"茶", 1, 1, 1, 1, 1)});
  now_ = {2026, 3, 7, 12, 0, 0};
  backUp();  // swapped in, carrying the pair beside
  copyDataFiles(fileSystem_, folder_.path(), elsewhere.path() + "/usb/korvane", clock_);
  exportCsv(fileSystem_, folder_.path(), elsewhere.path() + "/out");

  std::vector<FaultyFileSystem::LoggedCall> changes;
  for (const FaultyFileSystem::LoggedCall& call : fileSystem_.log())
    if (testing::changesDisk(call.call)) changes.push_back(call);
  int named = 0;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Call call = changes[i].call;
    if (call != Call::Rename && call != Call::Exchange && call != Call::MakeFolder) continue;
    ++named;
    const std::string folder = folderOf(changes[i].path);
    std::size_t next = i + 1;
    while (next < changes.size() && changes[next].call == Call::Rename &&
           folderOf(changes[next].path) == folder)
      ++next;
    const bool synced = next < changes.size() && changes[next].call == Call::FolderSync &&
                        changes[next].path == folder;
    EXPECT_TRUE(synced) << testing::callName(call) << " " << changes[i].path << ", then "
                        << (next < changes.size() ? testing::callName(changes[next].call) : "end")
                        << " " << (next < changes.size() ? changes[next].path : "");
  }
  EXPECT_GE(named, 20);
}

// ---- Copies into a folder ----

TEST_F(BackupTest, AMissingDataFileIsNeverCopiedOverACopyOfIt) {
  TempFolder usb;
  copyDataFiles(fileSystem_, folder_.path(), usb.path(), clock_);
  const Contents onTheStick = contentsOf(usb.path());
  const Bytes manifest = readBytes(usb.file(kManifestFileName));
  std::filesystem::remove(folder_.stockPath());

  const StoreError error =
      raisedError([&] { copyDataFiles(fileSystem_, folder_.path(), usb.path(), clock_); });
  EXPECT_EQ(error.kind(), ErrorKind::PathNotFound);
  EXPECT_EQ(error.context(), folder_.stockPath());
  EXPECT_EQ(contentsOf(usb.path()), onTheStick);
  EXPECT_EQ(readBytes(usb.file(kManifestFileName)), manifest);
  EXPECT_EQ(missingDataFiles(fileSystem_, folder_.path()), std::vector<DataFile>{DataFile::Stock});
}

// Every changing call of a copy into a folder refused in turn: an error, never "made"; when the
// run goes through, what it made is in place, equal to the data files and vouched for.
TEST_F(BackupTest, ARefusedCallOfACopyIntoAFolderIsAnErrorAndWhatIsMadeIsInPlace) {
  TempFolder usb;
  copyDataFiles(posixFileSystem(), folder_.path(), usb.path(), clock_);
  const Contents old = contentsOf(usb.path());
  folder_.writeSales(
      {record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"可乐", 500, 3, 1, 88, 1001)});
  const Contents now = contentsOf(folder_.path());
  int refused = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("step " + std::to_string(n));
    FaultyFileSystem fileSystem;
    fileSystem.failCall(Call::Change, n, EIO);
    try {
      const std::vector<FileCopy> copies =
          copyDataFiles(fileSystem, folder_.path(), usb.path(), clock_);
      EXPECT_EQ(contentsOf(usb.path()), now);
      EXPECT_TRUE(checkBackupPair(posixFileSystem(), usb.path()).checked);
      EXPECT_EQ(copies[1].length, now.sales.size());
      break;
    } catch (const StoreError&) {
      ++refused;
    }
    // Nothing of the refused run is left beside the pair, least of all a manifest's temporary,
    // which would make the stick's pair an unfinished one.
    for (const std::string& name : entriesOf(usb.path()))
      EXPECT_TRUE(kPairNames.count(name)) << "left behind: " << name;
    // Whatever the stick holds now, a manifest vouches only for a whole pair, old or new.
    try {
      if (checkBackupPair(posixFileSystem(), usb.path()).checked) {
        EXPECT_TRUE(contentsOf(usb.path()) == old || contentsOf(usb.path()) == now);
      }
    } catch (const StoreError&) {
    }
    EXPECT_EQ(contentsOf(folder_.path()), now);
  }
  EXPECT_GE(refused, 12) << "the sweep reached every create, write, sync, rename and folder sync";
}

// Every changing call of an export refused in turn: an error, or both CSV files in place with
// exactly what the data files hold.
TEST_F(BackupTest, ARefusedCallOfAnExportIsAnErrorAndWhatIsMadeIsInPlace) {
  TempFolder out;
  int refused = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("step " + std::to_string(n));
    FaultyFileSystem fileSystem;
    fileSystem.failCall(Call::Change, n, ENOSPC);
    try {
      exportCsv(fileSystem, folder_.path(), out.path());
    } catch (const StoreError&) {
      ++refused;
      continue;
    }
    for (const DataFile file : kDataFiles) {
      std::string expected = "\xEF\xBB\xBF" + csvHeader(file);
      const Bytes data = readBytes(dataFileIn(folder_.path(), file));
      for (std::size_t at = 0; at + kRecordSize <= data.size(); at += kRecordSize) {
        RecordBytes bytes;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, bytes.begin());
        const int n = static_cast<int>(at / kRecordSize) + 1;
        // No day's backup to count from: the sales' day is not known.
        expected += file == DataFile::Stock ? csvRow(n, bytes) : csvSaleRow(n, bytes, "");
      }
      const Bytes csv = readBytes(out.file(csvFileName(file)));
      EXPECT_EQ(std::string(csv.begin(), csv.end()), expected) << csvFileName(file);
    }
    EXPECT_EQ(entriesOf(out.path()), (std::set<std::string>{"sales.csv", "stock.csv"}));
    break;
  }
  EXPECT_EQ(refused, 9) << "each file's create, write and sync, its rename, and the folder's sync";
}

// ---- Links at every name Korvane creates ----

TEST(CreatedNamesTest, ALinkAtAnyNameKorvaneCreatesIsRemovedNeverWrittenThrough) {
  const LocalTime now{2026, 3, 7, 10, 30, 5};
  const Clock clock = [&] { return now; };
  struct Row {
    const char* name;
    std::string at;  // where the link lies: DATA/, USB/ and OUT/ stand for the three folders
    std::function<void(FileSystem&, const std::string& data, const std::string& usb,
                       const std::string& out)>
        run;
  };
  const auto dayBackup = [&](FileSystem& fileSystem, const std::string& data, const std::string&,
                             const std::string&) { backUpToday(fileSystem, data, clock); };
  const auto copyToUsb = [&](FileSystem& fileSystem, const std::string& data,
                             const std::string& usb,
                             const std::string&) { copyDataFiles(fileSystem, data, usb, clock); };
  const auto exportToOut = [&](FileSystem& fileSystem, const std::string& data, const std::string&,
                               const std::string& out) { exportCsv(fileSystem, data, out); };
  const auto restoreFromUsb = [&](FileSystem& fileSystem, const std::string& data,
                                  const std::string& usb, const std::string&) {
    restoreBackup(fileSystem, data, usb, clock);
  };
  const std::vector<Row> rows{
      {"DayFoldersStockTemporary", "DATA/backups/2026-03-07/data1.dat.korvane-new", dayBackup},
      {"DayFoldersManifestTemporary", "DATA/backups/2026-03-07/korvane-manifest.txt.korvane-new",
       dayBackup},
      {"GatheredStockTemporary", "DATA/backups/2026-03-07.korvane-new/data1.dat.korvane-new",
       dayBackup},
      {"GatheredSalesCopy", "DATA/backups/2026-03-07.korvane-new/dat2.dat", dayBackup},
      {"GatheredManifestTemporary",
       "DATA/backups/2026-03-07.korvane-new/korvane-manifest.txt.korvane-new", dayBackup},
      {"CopysStockTemporary", "USB/data1.dat.korvane-new", copyToUsb},
      {"CopysSalesTemporary", "USB/dat2.dat.korvane-new", copyToUsb},
      {"CopysManifestTemporary", "USB/korvane-manifest.txt.korvane-new", copyToUsb},
      {"StockCsvTemporary", "OUT/stock.csv.korvane-new", exportToOut},
      {"SalesCsvTemporary", "OUT/sales.csv.korvane-new", exportToOut},
      {"RestoresStockTemporary", "DATA/data1.dat.korvane-new", restoreFromUsb},
      {"RestoresSalesTemporary", "DATA/dat2.dat.korvane-new", restoreFromUsb},
  };
  enum class Link { Symbolic, Hard };
  for (const Row& row : rows) {
    for (const Link link : {Link::Symbolic, Link::Hard}) {
      for (const bool toDataFile : {true, false}) {
        SCOPED_TRACE(std::string(row.name) + (link == Link::Symbolic ? " symbolic" : " hard") +
                     (toDataFile ? " link to data1.dat" : " link to another file"));
        DataFolder data;
        data.writeStock(
            {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
        data.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
        TempFolder usb, out, elsewhere;
        // Yesterday's backup, and a pair on the stick to restore from.
        backUpToday(posixFileSystem(), data.path(), [] { return LocalTime{2026, 3, 6, 9, 0, 0}; });
        copyDataFiles(posixFileSystem(), data.path(), usb.path(), clock);
        backUpToday(posixFileSystem(), data.path(), clock);
        data.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                         record(2, U"雪碧", 500, 3, 12, 88, 1002),
                         record(3, U"茶", 1, 1, 1, 1, 1)});
        const Contents live = contentsOf(data.path());
        const std::string victim = elsewhere.file("victim");
        writeBytes(victim, {'v', 'i', 'c', 't', 'i', 'm'});

        std::string at = row.at;
        for (const auto& [mark, folder] : {std::pair<std::string, std::string>{"DATA", data.path()},
                                           {"USB", usb.path()},
                                           {"OUT", out.path()}})
          if (at.starts_with(mark + "/")) at = folder + at.substr(mark.size());
        std::filesystem::create_directories(folderOf(at));
        const std::string target = toDataFile ? data.stockPath() : victim;
        if (link == Link::Symbolic)
          std::filesystem::create_symlink(target, at);
        else
          std::filesystem::create_hard_link(target, at);

        row.run(posixFileSystem(), data.path(), usb.path(), out.path());

        EXPECT_EQ(readBytes(victim), (Bytes{'v', 'i', 'c', 't', 'i', 'm'}));
        const bool restored = std::string(row.name).starts_with("Restore");
        EXPECT_EQ(contentsOf(data.path()), restored ? contentsOf(usb.path()) : live);
        if (!restored &&
            fileExists(data.file("backups/2026-03-07/" + std::string(kManifestFileName))) &&
            std::string(row.at).starts_with("DATA/backups")) {
          EXPECT_EQ(contentsOf(data.file("backups/2026-03-07")), live);
          EXPECT_TRUE(checkBackupPair(posixFileSystem(), data.file("backups/2026-03-07")).checked);
        }
        if (std::string(row.at).starts_with("USB")) {
          EXPECT_EQ(contentsOf(usb.path()), live);
          EXPECT_TRUE(checkBackupPair(posixFileSystem(), usb.path()).checked);
        }
        EXPECT_FALSE(std::filesystem::is_symlink(at)) << "the link is still there";
        if (link == Link::Hard && fileExists(at)) {
          EXPECT_FALSE(std::filesystem::equivalent(at, target)) << "the link is still there";
        }
      }
    }
  }
}

// ---- A day's backup killed or cut by a power loss at every step ----

// A file system that cannot swap two folders, as a FAT stick or some network file systems.
class NoSwapFileSystem final : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  bool exchange(const std::string&, const std::string&) override { return false; }
};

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

  bool sweepStep(bool swaps, bool dayThere, int n);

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
      int killed = 0;
      for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(swaps ? "" : "no swap, ") + (dayThere ? "replacing" : "first") +
                     ", killed before change " + std::to_string(n));
        if (sweepStep(swaps, dayThere, n)) break;
        ++killed;
      }
      EXPECT_GE(killed, dayThere ? 30 : 12);
    }
  }
}

// One run of the kill sweep: true when the backup was not killed.
bool DayBackupStepsTest::sweepStep(bool swaps, bool dayThere, int n) {
  NoSwapFileSystem noSwap(posixFileSystem());
  FileSystem& real = swaps ? posixFileSystem() : noSwap;
  DataFolder folder;
  prepare(folder, dayThere);
  const std::string today = folder.file("backups/2026-03-07");
  const Contents old = contentsOf(today);
  const std::string beside = today + "/later-110000";
  const Contents besideHeld = contentsOf(beside);
  const Contents now = contentsOf(folder.path());
  const int status = runInChild([&] {
    FaultyFileSystem fileSystem(real);
    fileSystem.killBefore(Call::Change, n);
    backUpToday(fileSystem, folder.path(), clock_);
  });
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
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return true;
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  return false;
}

// Each changing call refused in turn while a later state replaces the day's pair and carries the
// pair beside it: a refused copy of the pair beside is an error, never a backup said made without
// it, and the pair beside is whole in the day's folder whatever the run reached.
TEST_F(DayBackupStepsTest, ARefusedCallWhileThePairBesideIsCarriedLeavesItWhole) {
  int refused = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("refused change " + std::to_string(n));
    DataFolder folder;
    prepare(folder, true);
    const std::string today = folder.file("backups/2026-03-07");
    const std::string beside = today + "/later-110000";
    const Contents old = contentsOf(today);
    const Contents besideHeld = contentsOf(beside);
    const Contents now = contentsOf(folder.path());
    FaultyFileSystem fileSystem;
    fileSystem.failCall(Call::Change, n, EIO);
    bool made = false;
    try {
      made = backUpToday(fileSystem, folder.path(), clock_).kind == DailyBackup::Kind::Made;
      EXPECT_TRUE(made);
    } catch (const StoreError&) {
      ++refused;
    }
    EXPECT_EQ(contentsOf(folder.path()), now);
    expectOneWholePair(today, old, now);
    if (made) {
      EXPECT_EQ(contentsOf(today), now);
    }
    ASSERT_TRUE(isCompleteBackup(posixFileSystem(), beside)) << "the pair beside is gone";
    EXPECT_EQ(contentsOf(beside), besideHeld);
    EXPECT_TRUE(checkBackupPair(posixFileSystem(), beside).checked);
    if (made) break;
    backUpToday(posixFileSystem(), folder.path(), clock_);
    EXPECT_EQ(contentsOf(today), now);
    EXPECT_EQ(contentsOf(beside), besideHeld);
  }
  EXPECT_GE(refused, 30) << "the sweep reached the copies of the pair beside";
}

// A pair beside the day's that the files grew from, replaced, cut off at every step, where
// folders can be swapped and where they cannot (there the old pair steps aside for a moment):
// the next backup puts back or finishes what the cut left, in the pair's own place.
TEST_F(DayBackupStepsTest, APairBesideCutOffWhileReplacedIsPutBackByTheNextBackup) {
  for (const bool swaps : {true, false}) {
    int cut = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(swaps ? "" : "no swap, ") + "cut off before change " +
                   std::to_string(n));
      NoSwapFileSystem noSwap(posixFileSystem());
      FileSystem& real = swaps ? posixFileSystem() : noSwap;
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
      FaultyFileSystem fileSystem(real);
      fileSystem.crashBefore(Call::Change, n);
      bool finished = false;
      try {
        EXPECT_EQ(backUpToday(fileSystem, folder.path(), clock_).folder, beside);
        finished = true;
      } catch (const SimulatedCrash&) {
        ++cut;
      }
      backUpToday(real, folder.path(), clock_);
      EXPECT_EQ(contentsOf(folder.path()), now);
      EXPECT_EQ(contentsOf(today), old);
      EXPECT_EQ(entriesOf(today), (std::set<std::string>{"data1.dat", "dat2.dat", kManifestFileName,
                                                         "later-110000"}));
      EXPECT_EQ(contentsOf(beside), now);
      EXPECT_TRUE(checkBackupPair(posixFileSystem(), beside).checked);
      EXPECT_NE(besideHeld, now);
      if (finished) break;
    }
    EXPECT_GE(cut, 12);
  }
}

TEST_F(DayBackupStepsTest, APowerLossAtAnyStepLeavesNoFalsePairAndAFinishedOneSurvives) {
  for (const bool dayThere : {false, true}) {
    for (int n = 1; n < 1000; ++n) {
      SCOPED_TRACE(std::string(dayThere ? "replacing" : "first") + ", power lost before change " +
                   std::to_string(n));
      DataFolder folder;
      prepare(folder, dayThere);
      const std::string today = folder.file("backups/2026-03-07");
      const Contents old = contentsOf(today);
      const Contents now = contentsOf(folder.path());
      FaultyFileSystem fileSystem;
      fileSystem.crashBefore(Call::Change, n);
      bool finished = false;
      try {
        backUpToday(fileSystem, folder.path(), clock_);
        finished = true;
      } catch (const SimulatedCrash&) {
      }
      fileSystem.powerLoss();
      EXPECT_EQ(contentsOf(folder.path()), now);
      if (finished) {
        ASSERT_TRUE(fileExists(today)) << "the finished backup did not survive";
        EXPECT_EQ(contentsOf(today), now);
        EXPECT_TRUE(checkBackupPair(posixFileSystem(), today).checked);
        break;
      }
      if (dayThere || fileExists(today)) expectOneWholePair(today, old, now);
    }
  }
}

TEST_F(BackupTest, APowerLossAfterACopyIntoAFolderLeavesTheCopyThere) {
  TempFolder stick;
  const std::string usb = stick.path() + "/new/korvane";  // folders the copy makes
  FaultyFileSystem fileSystem;
  copyDataFiles(fileSystem, folder_.path(), usb, clock_);
  fileSystem.powerLoss();
  EXPECT_EQ(contentsOf(usb), contentsOf(folder_.path()));
  EXPECT_TRUE(checkBackupPair(posixFileSystem(), usb).checked);
}

// ---- The copy into a folder of the shop's choosing (a USB stick's) ----

class FolderBackupTest : public BackupTest {
 protected:
  // The stick as last week's copy left it: the pair as the data files were then, a file of the
  // shop's own beside it; then the data files grew.
  void prepareStick(bool pairThere) {
    std::filesystem::create_directories(stick_);
    if (pairThere) backUpToFolder(posixFileSystem(), folder_.path(), stick_, clock_);
    writeBytes(stick_ + "/notes.txt", {'n'});
    old_ = contentsOf(stick_);
    folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                        record(2, U"雪碧", 500, 3, 12, 88, 1002), record(3, U"茶", 1, 1, 1, 1, 1)});
    folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"茶", 1, 1, 1, 1, 1)});
    now_ = contentsOf(folder_.path());
  }

  // What a cut-off copy may leave: the stick's folder holds one whole pair, the old or the new,
  // vouched for by its manifest, and the shop's file; or, where folders cannot be swapped, the
  // old folder has just stepped aside, whole. Returns the folder that holds the pair.
  std::string expectOneWholePair(bool pairThere) const {
    const std::string aside = stick_ + ".korvane-old";
    const std::string held = !fileExists(stick_) && fileExists(aside) ? aside : stick_;
    if (!pairThere && !isCompleteBackup(posixFileSystem(), held)) {
      EXPECT_FALSE(fileExists(held + "/" + kManifestFileName)) << "a manifest without its pair";
      expectTheShopsFileKept();
      return held;
    }
    EXPECT_TRUE(isCompleteBackup(posixFileSystem(), held));
    EXPECT_TRUE(checkBackupPair(posixFileSystem(), held).checked);
    const Contents pair = contentsOf(held);
    EXPECT_TRUE(pair == now_ || (pairThere && pair == old_));
    expectTheShopsFileKept();
    return held;
  }

  // The shop's file lies in the stick's folder, or, between the swap and its return, in the
  // old pair's folder beside it; a power loss just after its return may leave it in both.
  void expectTheShopsFileKept() const {
    int found = 0;
    for (const char* suffix : {"", ".korvane-new", ".korvane-old"}) {
      if (fileExists(stick_ + suffix + "/notes.txt")) {
        EXPECT_EQ(readBytes(stick_ + suffix + "/notes.txt"), Bytes{'n'});
        ++found;
      }
    }
    EXPECT_GE(found, 1) << "the shop's file is lost";
  }

  // The next copy goes through and leaves nothing beside the stick's folder.
  void expectTheNextCopyWhole() {
    backUpToFolder(posixFileSystem(), folder_.path(), stick_, clock_);
    EXPECT_EQ(contentsOf(stick_), now_);
    EXPECT_TRUE(checkBackupPair(posixFileSystem(), stick_).checked);
    EXPECT_EQ(readBytes(stick_ + "/notes.txt"), Bytes{'n'});
    EXPECT_EQ(entriesOf(usb_.path()), std::set<std::string>{"korvane"});
    EXPECT_EQ(entriesOf(stick_),
              (std::set<std::string>{"data1.dat", "dat2.dat", kManifestFileName, "notes.txt"}));
  }

  TempFolder usb_;
  std::string stick_ = usb_.file("korvane");
  Contents old_;
  Contents now_;
};

// Killed before each changing call in turn, on a file system that swaps and one that cannot,
// over last week's pair and into a new folder: the stick always holds one whole pair with its
// manifest, and the next copy puts the new one in its place.
TEST_F(FolderBackupTest, KilledAtAnyStepTheStickHoldsTheOldPairOrTheNew) {
  for (const bool swaps : {true, false}) {
    for (const bool pairThere : {true, false}) {
      int killed = 0;
      for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(swaps ? "" : "no swap, ") +
                     (pairThere ? "over last week's pair" : "first") + ", killed before change " +
                     std::to_string(n));
        std::filesystem::remove_all(usb_.path() + "/");
        std::filesystem::create_directories(usb_.path());
        folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
        prepareStick(pairThere);
        NoSwapFileSystem noSwap(posixFileSystem());
        FileSystem& real = swaps ? posixFileSystem() : noSwap;
        const int status = runInChild([&] {
          FaultyFileSystem fileSystem(real);
          fileSystem.killBefore(Call::Change, n);
          backUpToFolder(fileSystem, folder_.path(), stick_, clock_);
        });
        EXPECT_EQ(contentsOf(folder_.path()), now_);
        expectOneWholePair(pairThere);
        backUpToFolder(real, folder_.path(), stick_, clock_);
        EXPECT_EQ(contentsOf(stick_), now_);
        expectTheNextCopyWhole();
        if (WIFEXITED(status)) {
          EXPECT_EQ(WEXITSTATUS(status), 0);
          break;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ++killed;
      }
      EXPECT_GE(killed, 12) << "every create, write, sync, rename and folder sync was reached";
    }
  }
}

// Power lost before each changing call in turn: what the stick keeps is one whole pair, and a
// copy said made survives.
TEST_F(FolderBackupTest, APowerLossAtAnyStepLeavesOneWholePairAndAFinishedOneSurvives) {
  for (const bool pairThere : {true, false}) {
    for (int n = 1; n < 1000; ++n) {
      SCOPED_TRACE(std::string(pairThere ? "over last week's pair" : "first") +
                   ", power lost before change " + std::to_string(n));
      std::filesystem::remove_all(usb_.path() + "/");
      std::filesystem::create_directories(usb_.path());
      folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
      prepareStick(pairThere);
      FaultyFileSystem fileSystem;
      fileSystem.crashBefore(Call::Change, n);
      bool finished = false;
      try {
        backUpToFolder(fileSystem, folder_.path(), stick_, clock_);
        finished = true;
      } catch (const SimulatedCrash&) {
      }
      fileSystem.powerLoss();
      EXPECT_EQ(contentsOf(folder_.path()), now_);
      if (finished) {
        EXPECT_EQ(contentsOf(stick_), now_) << "the finished copy did not survive";
        EXPECT_TRUE(checkBackupPair(posixFileSystem(), stick_).checked);
        break;
      }
      expectOneWholePair(pairThere);
      expectTheNextCopyWhole();
    }
  }
}

// What the copy refuses before it writes anything, each with the stick's pair as it was.
TEST_F(FolderBackupTest, RefusedBeforeAnythingIsWritten) {
  prepareStick(true);
  const Bytes manifest = readBytes(stick_ + "/" + kManifestFileName);
  std::filesystem::create_directories(usb_.file("folder"));
  std::filesystem::create_symlink(usb_.file("folder"), usb_.file("link"));
  writeBytes(usb_.file("file"), {'f'});
  const std::string gone = folder_.file("gone/data1.dat");
  struct Case {
    const char* name;
    std::string folder;
    bool danglingStock;  // data1.dat a link to a path that is gone
    ErrorKind kind;
    std::string context;
  };
  for (const Case& c : std::vector<Case>{
           {"a missing parent (the stick not mounted)", usb_.file("media/usb/korvane"), false,
            ErrorKind::PathNotFound, usb_.file("media/usb")},
           {"a file where the folder belongs", usb_.file("file"), false, ErrorKind::Io,
            usb_.file("file")},
           {"a link where the folder belongs", usb_.file("link"), false, ErrorKind::Io,
            usb_.file("link")},
           {"a data file that is a link to nothing, with its copy there", stick_, true,
            ErrorKind::PathNotFound, folder_.stockPath()},
       }) {
    SCOPED_TRACE(c.name);
    const Bytes stock = readBytes(folder_.stockPath());
    if (c.danglingStock) {
      std::filesystem::remove(folder_.stockPath());
      std::filesystem::create_symlink(gone, folder_.stockPath());
    }
    const std::set<std::string> before = entriesOf(usb_.path());
    const StoreError error =
        raisedError([&] { backUpToFolder(fileSystem_, folder_.path(), c.folder, clock_); });
    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.context(), c.context);
    EXPECT_EQ(entriesOf(usb_.path()), before);
    EXPECT_TRUE(entriesOf(usb_.file("folder")).empty());
    EXPECT_EQ(readBytes(usb_.file("file")), Bytes{'f'});
    EXPECT_EQ(contentsOf(stick_), old_);
    EXPECT_EQ(readBytes(stick_ + "/" + kManifestFileName), manifest);
    if (c.danglingStock) {
      std::filesystem::remove(folder_.stockPath());
      writeBytes(folder_.stockPath(), stock);
    }
  }
}

// A folder that is the top of a file system (a stick's own) has nothing beside it on the stick
// to gather a pair in: refused, nothing written. The data folder's file system is told.
TEST_F(FolderBackupTest, TheTopOfAFileSystemIsRefusedAndTheDataFoldersOwnIsTold) {
  const std::string other = "/dev/shm";
  if (!std::filesystem::is_directory(other) ||
      std::filesystem::status(other).type() == std::filesystem::file_type::unknown)
    GTEST_SKIP() << "no second file system at " << other;
  const PathInfo top = posixFileSystem().inspect(other + "/.");
  if (top.identity.device == posixFileSystem().inspect(folder_.path() + "/.").identity.device)
    GTEST_SKIP() << other << " lies on the data folder's file system";

  const std::set<std::string> before = entriesOf(other);
  const StoreError error =
      raisedError([&] { backUpToFolder(fileSystem_, folder_.path(), other, clock_); });
  EXPECT_EQ(error.kind(), ErrorKind::Io);
  EXPECT_EQ(error.context(), other);
  EXPECT_EQ(entriesOf(other), before);

  std::filesystem::create_directories(stick_);
  EXPECT_TRUE(
      backUpToFolder(fileSystem_, folder_.path(), stick_, clock_).onTheDataFoldersFileSystem);
  const std::string away = other + "/korvane-folder-backup-test-" + std::to_string(::getpid());
  const FolderBackup made = backUpToFolder(fileSystem_, folder_.path(), away, clock_);
  EXPECT_FALSE(made.onTheDataFoldersFileSystem);
  EXPECT_EQ(contentsOf(away), contentsOf(folder_.path()));
  std::filesystem::remove_all(away);
}

// A data file that is a link leading nowhere is a missing file, wherever it is copied from: the
// day's pair and a folder's copy stay as they are.
TEST_F(BackupTest, ADataFileThatIsALinkToNothingIsMissing) {
  backUp();
  const Contents dayPair = contentsOf(day("2026-03-07"));
  std::filesystem::remove(folder_.stockPath());
  std::filesystem::create_symlink(folder_.file("gone/data1.dat"), folder_.stockPath());
  EXPECT_EQ(missingDataFiles(fileSystem_, folder_.path()), std::vector<DataFile>{DataFile::Stock});
  backUp();
  EXPECT_EQ(contentsOf(day("2026-03-07")), dayPair);
  std::filesystem::remove(folder_.salesPath());
  std::filesystem::create_symlink(folder_.file("gone/dat2.dat"), folder_.salesPath());
  EXPECT_EQ(missingDataFiles(fileSystem_, folder_.path()).size(), 2u);
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::NothingThere);
  EXPECT_EQ(contentsOf(day("2026-03-07")), dayPair);
}

}  // namespace
}  // namespace korvane
