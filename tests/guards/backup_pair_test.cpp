// Pairs of copies on real files: the copy into any folder and the gather-and-swap into a folder
// of the shop's choosing, a missing data file never copied over a copy of it, and every refused,
// killed or cut-off call leaving the folder its old pair or the new one.
#include "guards/backup_pair.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>

#include "base/store_error.h"
#include "guards/backup_fixture.h"
#include "guards/backup_manifest.h"
#include "guards/day_backup.h"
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
using testing::backup_fixture::kPairNames;
using testing::backup_fixture::NoSwapFileSystem;

// ---- Copies into a folder ----

TEST_F(BackupTest, AMissingDataFileIsNeverCopiedOverACopyOfIt) {
  TempFolder usb;
  copyPairFiles(fileSystem_, folder_.path(), usb.path(), clock_);
  const Contents onTheStick = contentsOf(usb.path());
  const Bytes manifest = readBytes(usb.file(kManifestFileName));
  std::filesystem::remove(folder_.stockPath());

  const StoreError error =
      raisedError([&] { copyPairFiles(fileSystem_, folder_.path(), usb.path(), clock_); });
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
  copyPairFiles(posixFileSystem(), folder_.path(), usb.path(), clock_);
  const Contents old = contentsOf(usb.path());
  folder_.writeSales(
      {record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"可乐", 500, 3, 1, 88, 1001)});
  const Contents now = contentsOf(folder_.path());
  const int refused = sweepChanges(Cut::Refused, [&](CutRun& run) {
    std::vector<FileCopy> copies;
    if (run.through([&](FileSystem& fs) {
          copies = copyPairFiles(fs, folder_.path(), usb.path(), clock_).files;
        })) {
      EXPECT_EQ(contentsOf(usb.path()), now);
      EXPECT_TRUE(checkBackupPair(posixFileSystem(), usb.path()).checked);
      EXPECT_EQ(copies[1].length, now.sales.size());
      return;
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
  });
  EXPECT_GE(refused, 12) << "the sweep reached every create, write, sync, rename and folder sync";
}

TEST_F(BackupTest, APowerLossAfterACopyIntoAFolderLeavesTheCopyThere) {
  TempFolder stick;
  const std::string usb = stick.path() + "/new/korvane";  // folders the copy makes
  FaultyFileSystem fileSystem;
  copyPairFiles(fileSystem, folder_.path(), usb, clock_);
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
      SCOPED_TRACE(std::string(swaps ? "" : "no swap, ") +
                   (pairThere ? "over last week's pair" : "first"));
      NoSwapFileSystem noSwap(posixFileSystem());
      FileSystem& real = swaps ? posixFileSystem() : noSwap;
      const int killed = sweepChanges(
          Cut::Kill,
          [&](CutRun& run) {
            std::filesystem::remove_all(usb_.path() + "/");
            std::filesystem::create_directories(usb_.path());
            folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
            prepareStick(pairThere);
            run.through(
                [&](FileSystem& fs) { backUpToFolder(fs, folder_.path(), stick_, clock_); });
            EXPECT_EQ(contentsOf(folder_.path()), now_);
            expectOneWholePair(pairThere);
            backUpToFolder(real, folder_.path(), stick_, clock_);
            EXPECT_EQ(contentsOf(stick_), now_);
            expectTheNextCopyWhole();
          },
          real);
      EXPECT_GE(killed, 12) << "every create, write, sync, rename and folder sync was reached";
    }
  }
}

// Power lost before each changing call in turn: what the stick keeps is one whole pair, and a
// copy said made survives.
TEST_F(FolderBackupTest, APowerLossAtAnyStepLeavesOneWholePairAndAFinishedOneSurvives) {
  for (const bool pairThere : {true, false}) {
    SCOPED_TRACE(pairThere ? "over last week's pair" : "first");
    // The power is lost after a finished run too: a copy said made must survive.
    sweepChanges(Cut::Crash, [&](CutRun& run) {
      std::filesystem::remove_all(usb_.path() + "/");
      std::filesystem::create_directories(usb_.path());
      folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
      prepareStick(pairThere);
      const bool finished =
          run.through([&](FileSystem& fs) { backUpToFolder(fs, folder_.path(), stick_, clock_); });
      run.fileSystem().powerLoss();
      EXPECT_EQ(contentsOf(folder_.path()), now_);
      if (finished) {
        EXPECT_EQ(contentsOf(stick_), now_) << "the finished copy did not survive";
        EXPECT_TRUE(checkBackupPair(posixFileSystem(), stick_).checked);
        return;
      }
      expectOneWholePair(pairThere);
      expectTheNextCopyWhole();
    });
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
