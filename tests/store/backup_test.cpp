// The backup of the day, copies into a folder and the restore, on real files: each copy verified
// by reading it back, the data files never written by a backup, old days removed, and every
// refused call of the file system leaving the data files as they were.
#include "store/backup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "store/journal.h"
#include "store/replace_plan.h"
#include "store/store_error.h"
#include "store/verified_copy.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"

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
using testing::writeBytes;

// A folder that does not exist gives the empty set, so a test can ask about a day folder no matter
// whether the backup got as far as making it. Names of subfolders are listed beside those of
// files, without descending into them.
std::set<std::string> entriesOf(const std::string& folder) {
  std::set<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

const std::set<std::string> kBothNames{"data1.dat", "dat2.dat"};

// Both data files' bytes: what a backup must copy and never change.
struct Contents {
  Bytes stock;
  Bytes sales;
  friend bool operator==(const Contents&, const Contents&) = default;
};

// Several tests ask for folders or files that do not exist, and they rely on a missing file
// reading as no bytes. A deleted stock file therefore compares equal to the empty copy a backup
// makes of it. Where the difference matters, the test asks fileExists as well.
Contents contentsOf(const std::string& folder) {
  return {readBytes(folder + "/data1.dat"), readBytes(folder + "/dat2.dat")};
}

// A file system whose writes to temporary files lose a bit on the way, as a failing disk or cable
// can: the copy is what the read-back must catch.
class BitFlippingFileSystem final : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  std::unique_ptr<File> openFile(const std::string& path) override {
    std::unique_ptr<File> file = target().openFile(path);
    if (!path.ends_with(kTemporarySuffix)) return file;
    return std::make_unique<FlippingFile>(std::move(file));
  }

 private:
  class FlippingFile final : public File {
   public:
    explicit FlippingFile(std::unique_ptr<File> inner) : inner_(std::move(inner)) {}
    std::uint64_t size() override { return inner_->size(); }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
      return inner_->readAt(offset, out, n);
    }
    void writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t n) override {
      std::vector<std::uint8_t> spoiled(data, data + n);
      if (!spoiled.empty()) spoiled[n / 2] ^= 0x10;
      inner_->writeAt(offset, spoiled.data(), n);
    }
    void truncate(std::uint64_t length) override { inner_->truncate(length); }
    void sync() override { inner_->sync(); }
    FileIdentity identity() override { return inner_->identity(); }

   private:
    std::unique_ptr<File> inner_;
  };
};

// The shared scene: a data folder with two stock records (44 bytes) and one sales record (22
// bytes), a file system that counts and logs its calls and can be told to fail, and a clock the
// tests set by hand. The tests change the data files through folder_, not through fileSystem_, so
// the log holds what the code under test did and not the preparations.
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
    // Compares the logged path with the exact names of the two data files. Reading them is
    // allowed, and so is a change to a copy with the same file name in another folder, since its
    // path differs.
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
  // The default moment, which gives the day folder 2026-03-07 and the time part 103005 in names
  // made from it.
  LocalTime now_{2026, 3, 7, 10, 30, 5};
  // Captures the fixture and not the value, so assigning now_ in the middle of a test moves the
  // clock for the next backup.
  Clock clock_ = [this] { return now_; };
};

TEST_F(BackupTest, CopiesBothFilesOncePerDayAndAgainOnlyWhenTheyChanged) {
  const Contents before = contentsOf(folder_.path());

  const DailyBackup first = backUp();
  EXPECT_EQ(first.kind, DailyBackup::Kind::Made);
  EXPECT_EQ(first.folder, day("2026-03-07"));
  EXPECT_EQ(contentsOf(first.folder), before);
  EXPECT_EQ(entriesOf(first.folder), kBothNames);  // no temporary file left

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
  // The copies come in the order stock, then sales. With the sales file removed, index 0 is an
  // ordinary copy and index 1 is flagged as having had no source.
  ASSERT_EQ(backup.copies.size(), 2u);
  EXPECT_FALSE(backup.copies[0].sourceMissing);
  EXPECT_TRUE(backup.copies[1].sourceMissing);
  // Existence is asked separately, because no bytes alone could also mean that no copy was made.
  EXPECT_TRUE(fileExists(day("2026-03-07") + "/dat2.dat"));
  EXPECT_TRUE(readBytes(day("2026-03-07") + "/dat2.dat").empty());
  EXPECT_FALSE(fileExists(folder_.salesPath())) << "a backup creates no data file";

  DataFolder empty;
  EXPECT_EQ(backUpToday(fileSystem_, empty.path(), clock_).kind, DailyBackup::Kind::NothingThere);
  // With neither data file present the run stops before it makes the backups folder, so the data
  // folder stays empty.
  EXPECT_TRUE(entriesOf(empty.path()).empty());
}

TEST_F(BackupTest, ACopyThatReadsBackWrongIsRefusedAndTheDaysGoodCopyStays) {
  ASSERT_EQ(backUp().kind, DailyBackup::Kind::Made);
  const Contents morning = contentsOf(day("2026-03-07"));
  folder_.writeStock({record(1, U"可乐", 500, 3, 20, 88, 1001)});
  const Contents now = contentsOf(folder_.path());

  BitFlippingFileSystem flipping(fileSystem_);
  const StoreError error = raisedError([&] { backUpToday(flipping, folder_.path(), clock_); });
  EXPECT_EQ(error.kind(), ErrorKind::Io);
  EXPECT_EQ(error.systemText(), "读回的副本与原文件不一致");
  EXPECT_EQ(contentsOf(day("2026-03-07")), morning);
  EXPECT_EQ(entriesOf(day("2026-03-07")), kBothNames);
  EXPECT_EQ(contentsOf(folder_.path()), now);
  expectDataFilesNotWritten();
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
        break;
      } catch (const StoreError& raised) {
        ++cutOff;
        EXPECT_EQ(raised.kind(), error == ENOSPC ? ErrorKind::DiskFull : ErrorKind::Io) << n;
      }
      EXPECT_EQ(contentsOf(folder.path()), before) << "step " << n;
      const std::string today = folder.file("backups/2026-03-07");
      for (const std::string& name : entriesOf(today)) {
        ASSERT_TRUE(kBothNames.count(name)) << "left behind at step " << n << ": " << name;
        EXPECT_EQ(readBytes(today + "/" + name), readBytes(folder.file(name))) << n;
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
  // Holds both when the day folder was made and then left empty and when it was not made at all.
  EXPECT_TRUE(entriesOf(day("2026-03-07")).empty());
}

// The days from first to last, as folder names.
std::vector<std::string> daysOf(int month, int first, int last) {
  std::vector<std::string> days;
  // Both ends are included and the year is always 2026, so daysOf(2, 1, 28) gives 28 names from
  // 2026-02-01 to 2026-02-28. The caller must pass days the month has.
  for (int d = first; d <= last; ++d) days.push_back(dayName({2026, month, d, 0, 0, 0}));
  return days;
}

TEST_F(BackupTest, KeepsTheNewest30DaysAndRemovesOnlyOlderDayFoldersOfItsOwn) {
  // 28 days of February, 6 of March and 2026-01-15 make 35 day folders, and today's backup adds
  // the 36th.
  std::vector<std::string> days = daysOf(2, 1, 28);
  for (const std::string& d : daysOf(3, 1, 6)) days.push_back(d);
  days.push_back("2026-01-15");
  for (const std::string& d : days) {
    std::filesystem::create_directories(day(d));
    writeBytes(day(d) + "/data1.dat", {1, 2, 3});
    writeBytes(day(d) + "/dat2.dat", {});
  }
  writeBytes(day("2026-01-15") + "/mine.txt", {'x'});  // something the clerk put there
  // Names the pruning must leave alone: the files saved by a restore, a month that does not exist,
  // and a real day that lies after today and holds no copies.
  for (const char* other : {"before-restore-2026-01-02-101010", "2026-13-01", "2026-04-01"})
    std::filesystem::create_directories(day(other));
  writeBytes(backups() + "/notes.txt", {'n'});

  const DailyBackup backup = backUp();

  // Today and the six days of March are 7 of the 30 kept, which leaves 23 for February: the 6th to
  // the 28th. The 1st to the 5th go, and they are reported newest first.
  EXPECT_EQ(backup.removed, (std::vector<std::string>{"2026-02-05", "2026-02-04", "2026-02-03",
                                                      "2026-02-02", "2026-02-01"}));
  std::set<std::string> expected{"2026-01-15", "before-restore-2026-01-02-101010",
                                 "2026-13-01", "2026-04-01",
                                 "notes.txt",  "2026-03-07"};
  for (const std::string& d : daysOf(2, 6, 28)) expected.insert(d);
  for (const std::string& d : daysOf(3, 1, 6)) expected.insert(d);
  EXPECT_EQ(entriesOf(backups()), expected);
  // This day is older than those kept, so its two copies are removed, but the folder stays because
  // of the clerk's file. It is therefore absent from the list of removed days above.
  EXPECT_EQ(entriesOf(day("2026-01-15")), std::set<std::string>{"mine.txt"});
  EXPECT_EQ(entriesOf(day("2026-02-06")), kBothNames);
}

// Adds to the backup scene a backup two days old and data files that have moved on since, so that
// a restore has something to put back and something to save first.
class RestoreTest : public BackupTest {
 protected:
  // Makes the backup of 2026-03-05 from the files as they are now, then changes both files.
  Contents backUpAndChange() {
    now_ = {2026, 3, 5, 18, 0, 0};
    backUp();
    const Contents backedUp = contentsOf(folder_.path());
    // The stock record's quantity drops to 0 and the sales file is emptied, so both files differ
    // from the backup and a restore that put back just one of them would show.
    folder_.writeStock({record(1, U"可乐", 500, 3, 0, 88, 1001)});
    folder_.writeSales({});
    now_ = {2026, 3, 7, 10, 30, 5};
    return backedUp;
  }

  // The argument may be the name of a day or the path of a folder. restoreSource turns a day into
  // its folder under backups and passes anything else on unchanged.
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

// A data folder with the backup of 2026-03-05 and both files changed since, for the sweeps.
struct RestoreScene {
  // Uses the plain file system, so none of these preparations count as steps of the sweep. Stock
  // goes from one record to two and sales from one to none: each file differs from its backed-up
  // state, and a mixture of old and new equals neither backedUp nor changed.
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
    // Built anew for each n, because a run that goes through replaces the data files and the sweep
    // needs the same start at each step.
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
    // Stricter than "both or neither": if the restore reports an error, the files must be those
    // from before it, even when the refused call came after the first file had been replaced.
    EXPECT_EQ(contentsOf(scene.folder.path()), scene.changed) << "a refused restore is undone";
    EXPECT_EQ(entriesOf(scene.folder.path()),
              (std::set<std::string>{"backups", "data1.dat", "dat2.dat"}))
        << "no staged copy and no plan left";
  }
  // Guards the sweep itself: if the faults stopped firing, the first run would succeed and the
  // loop would end without having tested anything.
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
        // The inner block ends the life of this file system before the settling below, which
        // stands for the next start of the program and works on the disk alone.
        FaultyFileSystem fileSystem;
        fileSystem.crashBefore(Call::Change, n);
        try {
          restoreBackup(fileSystem, scene.folder.path(), scene.source(), clock_);
          EXPECT_EQ(contentsOf(scene.folder.path()), scene.backedUp);
          break;
        } catch (const testing::SimulatedCrash&) {
          ++killed;
        }
        // Must be asked of the object that carried out the calls, so it is done before the block
        // ends.
        if (powerLoss) fileSystem.powerLoss();
      }
      // Has to be read before settleReplacement, which takes the plan away. Afterwards it could no
      // longer be told whether the restore had reached the point from which it must be finished.
      const bool planLeft = replacementLeft(posixFileSystem(), scene.folder.path());
      const Settlement settled = settleReplacement(posixFileSystem(), scene.folder.path());
      const Contents after = contentsOf(scene.folder.path());
      if (planLeft) {
        EXPECT_EQ(settled.outcome, Settlement::Outcome::Finished);
        EXPECT_EQ(after, scene.backedUp);
      } else {
        // No plan means the kill came before the plan was in place or after the replacement had
        // been completed and the plan removed, so either pair is right, but not a mixture.
        EXPECT_TRUE(after == scene.changed || after == scene.backedUp);
      }
      EXPECT_FALSE(replacementLeft(posixFileSystem(), scene.folder.path()));
    }
    EXPECT_GE(killed, 15);
  }
}

}  // namespace
}  // namespace korvane
