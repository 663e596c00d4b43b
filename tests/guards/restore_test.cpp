// The restore on real files: a day's or a folder's pair put in the place of both data files as one
// step after the files as they were are saved, a damaged or half-made source refused before
// anything is written, and every refused or killed call leaving both files as they were or both
// restored.
#include "guards/restore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>

#include "base/store_error.h"
#include "guards/backup_fixture.h"
#include "guards/backup_manifest.h"
#include "guards/backup_pair.h"
#include "guards/day_backup.h"
#include "guards/replace_plan.h"
#include "guards/verified_copy.h"
#include "press/journal.h"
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
using testing::TempFolder;
using testing::writeBytes;
using testing::backup_fixture::BackupTest;
using testing::backup_fixture::Contents;
using testing::backup_fixture::contentsOf;
using testing::backup_fixture::entriesOf;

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
      const Settlement settled =
          settleReplacement(posixFileSystem(), scene.folder.path(), localTimeNow);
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

}  // namespace
}  // namespace korvane
