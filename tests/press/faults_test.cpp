// A press is all or nothing whatever the disk does: every call it makes refused in turn (disk
// full, I/O error, file too big, a short write), a sync that fails, the process killed or the
// power lost at every step. And the lock that keeps a second program away from the files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/store_error.h"
#include "press/journal.h"
#include "press/store.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"
#include "support/press_faults.h"

namespace korvane {
namespace {

using testing::Call;
using testing::DataFiles;
using testing::dataFilesOf;
using testing::DataFolder;
using testing::FaultAtStep;
using testing::FaultyFileSystem;
using testing::fileExists;
using testing::PressUnderTest;
using testing::raisedError;
using testing::record;

const GoodsRecord kRice = record(1, U"大米", 500, 12, 10, 88, 7);
const GoodsRecord kSoySauce = record(2, U"酱油", 250, 6, 5, 31, 9);
const GoodsRecord kRiceSale = record(1, U"大米", 500, 12, 2, 88, 7);

// A press over both files that changes a record of each, adds a sale past the end of the sales
// file, and a stock record past the partial record at the end of the stock file.
const std::vector<RecordWrite> kPress = {
    {5, 2, record(2, U"酱油", 250, 6, 4, 31, 9)},
    {6, 2, record(2, U"酱油", 250, 6, 1, 31, 9)},
    {5, 4, record(4, U"盐", 1000, 2, 30, 12, 5)},
    {6, 1, record(1, U"大米", 500, 12, 1, 88, 7)},
};

void prepare(const DataFolder& folder) {
  folder.writeStock({kRice, kSoySauce});
  testing::setByte(folder.stockPath(), 44, 0xAB);
  folder.writeSales({kRiceSale});
}

void load(Store& store) {
  store.openChannel(5, DataFile::Stock);
  store.openChannel(6, DataFile::Sales);
}

const PressUnderTest kBothFiles{prepare, load, [](Store& store) { store.commit(kPress); }};

struct FaultRow {
  const char* name;
  FaultAtStep arm;
  ErrorKind kind;
};

void PrintTo(const FaultRow& row, std::ostream* os) {
  *os << row.name;
}

FaultAtStep failing(Call call, int error, bool fromThenOn = false) {
  return
      [=](FaultyFileSystem& fileSystem, int n) { fileSystem.failCall(call, n, error, fromThenOn); };
}

class RefusedCallTest : public ::testing::TestWithParam<FaultRow> {};

TEST_P(RefusedCallTest, LeavesTheFilesAsBeforeTheOrAsAfterThePress) {
  const FaultRow& row = GetParam();
  EXPECT_GT(testing::sweepRefusedCall(kBothFiles, row.arm, row.kind), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, RefusedCallTest,
    ::testing::Values(
        FaultRow{"write_disk_full", failing(Call::Write, ENOSPC), ErrorKind::DiskFull},
        FaultRow{"write_io_error", failing(Call::Write, EIO), ErrorKind::Io},
        FaultRow{"write_file_too_big", failing(Call::Write, EFBIG), ErrorKind::Io},
        // The rollback's own writes fail too: the journal stays for the next start.
        FaultRow{"every_write_from_then_on", failing(Call::Write, EIO, true), ErrorKind::Io},
        FaultRow{"short_write_of_1_byte",
                 [](FaultyFileSystem& fileSystem, int n) { fileSystem.shortWrite(n, 1); },
                 ErrorKind::DiskFull},
        FaultRow{"short_write_of_21_bytes",
                 [](FaultyFileSystem& fileSystem, int n) { fileSystem.shortWrite(n, 21); },
                 ErrorKind::DiskFull},
        // Taken in part, and the rest refused for another reason than a full disk.
        FaultRow{"short_write_then_io_error",
                 [](FaultyFileSystem& fileSystem, int n) { fileSystem.shortWrite(n, 5, EIO); },
                 ErrorKind::Io},
        FaultRow{"short_write_then_file_too_big",
                 [](FaultyFileSystem& fileSystem, int n) { fileSystem.shortWrite(n, 5, EFBIG); },
                 ErrorKind::Io},
        FaultRow{"sync_io_error", failing(Call::Sync, EIO), ErrorKind::Io},
        FaultRow{"every_sync_from_then_on", failing(Call::Sync, ENOSPC, true), ErrorKind::DiskFull},
        FaultRow{"folder_sync_io_error", failing(Call::FolderSync, EIO), ErrorKind::Io},
        FaultRow{"journal_not_created", failing(Call::Open, ENOSPC), ErrorKind::DiskFull},
        FaultRow{"journal_not_removed", failing(Call::Remove, EIO), ErrorKind::Io},
        FaultRow{"length_not_read", failing(Call::Size, EIO), ErrorKind::Io},
        FaultRow{"record_not_read", failing(Call::Read, EIO), ErrorKind::Io},
        FaultRow{"a_write_fails_and_so_does_every_cut_back",
                 [](FaultyFileSystem& fileSystem, int n) {
                   fileSystem.failCall(Call::Write, n, ENOSPC);
                   fileSystem.failCall(Call::Truncate, 1, EIO, true);
                 },
                 ErrorKind::DiskFull},
        FaultRow{"any_change_io_error", failing(Call::Change, EIO), ErrorKind::Io},
        FaultRow{"any_change_disk_full_from_then_on", failing(Call::Change, ENOSPC, true),
                 ErrorKind::DiskFull}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// The files prepared for kPress, and what they held before any press.
class PreparedFilesTest : public ::testing::Test {
 protected:
  PreparedFilesTest() {
    prepare(folder_);
    before_ = dataFilesOf(folder_);
  }

  DataFolder folder_;
  DataFiles before_;
};

// A store over the prepared files with kPress's channels open, reaching the disk through a file
// system that forwards every call until a fault is armed.
struct LoadedStore {
  explicit LoadedStore(const DataFolder& folder) : store(folder.path(), fileSystem) { load(store); }

  FaultyFileSystem fileSystem;
  Store store;
};

using FailedSync = PreparedFilesTest;
using JournalRemoval = PreparedFilesTest;
using LeftJournal = PreparedFilesTest;
using PressWithoutWrites = PreparedFilesTest;

// After a failed sync the system may have dropped the written pages, so the store does not try
// again: the press is undone in the files at once, so every read shows the state before it; the
// journal stays, every further press is refused, and the next start undoes the press once more.
TEST_F(FailedSync, UndoesThePressAtOnceKeepsTheJournalAndRefusesEveryPressUntilTheNextStart) {
  {
    LoadedStore loaded(folder_);
    // The first data file's sync; the journal's is the first.
    loaded.fileSystem.failCall(Call::Sync, 2, EIO);

    const StoreError error = raisedError([&] { loaded.store.commit(kPress); });
    EXPECT_EQ(error.kind(), ErrorKind::Io) << error.what();
    EXPECT_TRUE(fileExists(korvane::DataFolder(folder_.path()).journal()));
    EXPECT_TRUE(loaded.store.needsRestart());
    EXPECT_EQ(dataFilesOf(folder_), (DataFiles{before_.stock, before_.sales, true}));
    GoodsRecord working;
    loaded.store.readRecord(5, 2, working);
    EXPECT_EQ(working, kSoySauce);
    EXPECT_EQ(loaded.store.recordShape(6), recordShapeOf(22)) << "the added sale is gone";

    const DataFiles left = dataFilesOf(folder_);
    const int writesBefore = loaded.fileSystem.calls(Call::Write);
    const StoreError refused = raisedError([&] { loaded.store.commit({{5, 1, kSoySauce}}); });
    EXPECT_EQ(refused.kind(), ErrorKind::Io);
    EXPECT_EQ(refused.context(), "写盘失败，请重新启动程序");
    EXPECT_EQ(loaded.fileSystem.calls(Call::Write), writesBefore);
    EXPECT_EQ(dataFilesOf(folder_), left);
  }

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);
  EXPECT_EQ(dataFilesOf(folder_), before_);
}

// The journal's removal is where the press becomes final. Refused, the journal is still whole:
// the press is undone and reported. Done, but the folder's sync refused, the press stands and
// nothing is reported; only further presses are refused until a restart.
TEST_F(JournalRemoval, RefusedUndoesThePressAndRefusedInTheFolderLetsItStand) {
  {
    LoadedStore loaded(folder_);
    loaded.fileSystem.failCall(Call::Remove, 1, EIO);

    EXPECT_EQ(raisedError([&] { loaded.store.commit(kPress); }).kind(), ErrorKind::Io);
    EXPECT_EQ(dataFilesOf(folder_), (DataFiles{before_.stock, before_.sales, true}));
    EXPECT_TRUE(loaded.store.needsRestart());
  }
  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);
  EXPECT_EQ(dataFilesOf(folder_), before_);

  LoadedStore loaded(folder_);
  loaded.fileSystem.failCall(Call::FolderSync, 2, EIO);  // the first is the journal's entry

  loaded.store.commit(kPress);

  EXPECT_FALSE(dataFilesOf(folder_).journal);
  EXPECT_EQ(folder_.stockRecord(4), kPress[2].record);
  EXPECT_TRUE(loaded.store.needsRestart());
  EXPECT_EQ(raisedError([&] { loaded.store.commit({{5, 1, kSoySauce}}); }).kind(), ErrorKind::Io);
  EXPECT_EQ(folder_.stockRecord(1), kRice);
}

// A store started over a journal that no recovery has seen must not write a journal of its own
// over it.
TEST_F(LeftJournal, RefusesEveryPressUntilRecovered) {
  testing::writeBytes(korvane::DataFolder(folder_.path()).journal(), testing::fromHex("4B 56 4A"));
  {
    Store store(folder_.path());
    load(store);
    EXPECT_EQ(raisedError([&] { store.commit(kPress); }).kind(), ErrorKind::Io);
    EXPECT_TRUE(store.needsRestart());
  }
  EXPECT_EQ(testing::readBytes(korvane::DataFolder(folder_.path()).journal()),
            testing::fromHex("4B 56 4A"));

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::NothingToUndo);
  EXPECT_EQ(dataFilesOf(folder_), before_);
  Store store(folder_.path());
  load(store);
  store.commit(kPress);
  EXPECT_EQ(folder_.stockRecord(4), kPress[2].record);
}

TEST_F(PressWithoutWrites, TouchesNoFileAndWritesNoJournal) {
  LoadedStore loaded(folder_);

  loaded.store.commit({});

  EXPECT_EQ(loaded.fileSystem.calls(Call::Change), 0);
  EXPECT_EQ(loaded.fileSystem.calls(Call::Open), 2) << "the two channels' files only";
  EXPECT_EQ(dataFilesOf(folder_), before_);
}

TEST(PowerLoss, AtAnyStepLeavesTheFilesAsBeforeOrAsAfter) {
  // The journal written, synced and its entry synced; four writes; two data syncs; the journal
  // removed and its removal synced.
  EXPECT_EQ(testing::sweepPowerLosses(kBothFiles), 11);
}

// The power lost while a refused write is being rolled back.
TEST(PowerLoss, InTheMiddleOfARollbackLeavesTheFilesAsBefore) {
  for (int refusedWrite = 2; refusedWrite <= 5; ++refusedWrite) {
    SCOPED_TRACE("data write " + std::to_string(refusedWrite - 1) + " refused");
    EXPECT_GT(testing::sweepPowerLosses(kBothFiles,
                                        [=](FaultyFileSystem& fileSystem) {
                                          fileSystem.failCall(Call::Write, refusedWrite, ENOSPC);
                                        }),
              refusedWrite);
  }
}

TEST(KilledProcess, AtAnyStepIsUndoneAtTheNextStart) {
  EXPECT_EQ(testing::sweepKills(kBothFiles), 11);
}

// flock belongs to an open file description, so a second program is played by a child process.
TEST(SingleInstanceLock, KeepsASecondProgramOutWhileHeld) {
  testing::TempFolder folder;
  const std::string lockPath = folder.file("korvane.lock");
  auto held = posixFileSystem().tryLock(lockPath);
  ASSERT_NE(held, nullptr);

  const int status = testing::runInChild([&] {
    if (posixFileSystem().tryLock(lockPath) != nullptr)
      throw std::runtime_error("lock taken twice");
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child took the held lock";

  held.reset();
  EXPECT_EQ(testing::runInChild([&] {
              if (posixFileSystem().tryLock(lockPath) == nullptr) throw std::runtime_error("");
            }),
            0)
      << "the lock was not freed when its holder let go";
}

TEST(SingleInstanceLock, IsFreeOnceItsHolderWasKilled) {
  testing::TempFolder folder;
  const std::string lockPath = folder.file("korvane.lock");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    auto lock = posixFileSystem().tryLock(lockPath);
    const char taken = lock ? 'y' : 'n';
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(taken, 'y');
  EXPECT_EQ(posixFileSystem().tryLock(lockPath), nullptr) << "held by the child";

  ::kill(holder, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_NE(posixFileSystem().tryLock(lockPath), nullptr);
}

// A link at the lock's name, dangling or not, is refused and never followed: nothing is created
// where it leads, and the file it names is left as it is. A FIFO there is refused without
// blocking.
TEST(SingleInstanceLock, IsNeverTakenThroughALink) {
  testing::TempFolder folder;
  const std::string lockPath = folder.file("korvane.lock");
  const std::string outside = folder.file("outside");
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    std::filesystem::remove(lockPath);
    std::filesystem::remove(outside);
    if (!dangling) testing::writeBytes(outside, {'x'});
    std::filesystem::create_symlink(outside, lockPath);
    const StoreError error = raisedError([&] { posixFileSystem().tryLock(lockPath); });
    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_EQ(std::filesystem::exists(outside), !dangling) << "created through the link";
    if (!dangling) {
      EXPECT_EQ(testing::readBytes(outside), std::vector<std::uint8_t>{'x'});
    }
    EXPECT_TRUE(std::filesystem::is_symlink(lockPath)) << "the link itself stays";
  }
  std::filesystem::remove(lockPath);
  ASSERT_EQ(::mkfifo(lockPath.c_str(), 0644), 0);
  EXPECT_EQ(raisedError([&] { posixFileSystem().tryLock(lockPath); }).kind(), ErrorKind::Io);
}

// The lock file removed, or replaced by another (as a second Korvane started after the removal
// makes it), while the store runs: the next press writes nothing and says why.
TEST_F(PreparedFilesTest, APressAfterTheLockFileWasRemovedOrReplacedIsRefused) {
  const std::string lockPath = folder_.file(kLockFileName);
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    auto lock = posixFileSystem().tryLock(lockPath);
    ASSERT_NE(lock, nullptr);
    LoadedStore loaded(folder_);
    loaded.store.guardWith(*lock);
    loaded.store.commit({{5, 1, kRice}});  // the lock is the folder's: taken
    const DataFiles held = dataFilesOf(folder_);

    std::filesystem::remove(lockPath);
    std::unique_ptr<FileLock> second;
    if (replaced) {
      second = posixFileSystem().tryLock(lockPath);
      ASSERT_NE(second, nullptr);
    }
    const int changes = loaded.fileSystem.calls(Call::Change);

    const StoreError error = raisedError([&] { loaded.store.commit(kPress); });
    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_EQ(error.context(), kLockLostRefusal);
    EXPECT_EQ(raisedError([&] { loaded.store.writeRecord(5, 1, kSoySauce); }).context(),
              kLockLostRefusal);
    EXPECT_EQ(loaded.fileSystem.calls(Call::Change), changes);
    EXPECT_EQ(dataFilesOf(folder_), held);
    std::filesystem::remove(lockPath);
  }
}

// A data file replaced under the running store (another file renamed over it, as a restore or a
// copy by another program does), moved away or removed: the store holds the old file open, and a
// press into it would be lost while it said it stands. Every press is refused, the old file
// gets nothing and the new one stays untouched.
TEST_F(PreparedFilesTest, APressAfterADataFileWasReplacedIsRefused) {
  struct Row {
    const char* what;
    DataFile file;
    void (*change)(const DataFolder& folder);
  };
  const Row rows[] = {
      {"a file renamed over the stock file", DataFile::Stock,
       [](const DataFolder& f) {
         f.writeRecords(f.file("fresh"), {kSoySauce});
         std::filesystem::rename(f.file("fresh"), f.stockPath());
       }},
      {"a file renamed over the sales file", DataFile::Sales,
       [](const DataFolder& f) {
         f.writeRecords(f.file("fresh"), {kRice, kRice});
         std::filesystem::rename(f.file("fresh"), f.salesPath());
       }},
      {"the stock file moved away", DataFile::Stock,
       [](const DataFolder& f) { std::filesystem::rename(f.stockPath(), f.file("moved")); }},
      {"the sales file removed", DataFile::Sales,
       [](const DataFolder& f) { std::filesystem::remove(f.salesPath()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DataFolder folder;
    prepare(folder);
    // Second names of the files the store opens, to read them after their paths name others.
    std::filesystem::create_hard_link(folder.stockPath(), folder.file("old-stock"));
    std::filesystem::create_hard_link(folder.salesPath(), folder.file("old-sales"));
    LoadedStore loaded(folder);
    row.change(folder);
    const DataFiles atThePaths = dataFilesOf(folder);
    const int changes = loaded.fileSystem.calls(Call::Change);
    const std::string path = dataFileIn(folder.path(), row.file);

    const StoreError error = raisedError([&] { loaded.store.commit(kPress); });

    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_EQ(error.context(), path + "：" + kDataFileReplacedRefusal);
    const int channel = row.file == DataFile::Stock ? 5 : 6;
    EXPECT_EQ(raisedError([&] { loaded.store.writeRecord(channel, 1, kSoySauce); }).context(),
              error.context());
    EXPECT_EQ(loaded.fileSystem.calls(Call::Change), changes);
    EXPECT_EQ(testing::readBytes(folder.file("old-stock")), before_.stock);
    EXPECT_EQ(testing::readBytes(folder.file("old-sales")), before_.sales);
    EXPECT_EQ(dataFilesOf(folder), atThePaths);
    EXPECT_FALSE(fileExists(korvane::DataFolder(folder.path()).journal()));
  }
}

// A data file that is a link to a file elsewhere is checked through the link, as it was opened:
// presses go through while the link names the file the store holds, and are refused once it is
// pointed at another.
TEST_F(PreparedFilesTest, ADataFileThatIsALinkIsCheckedThroughIt) {
  testing::TempFolder elsewhere;
  std::filesystem::rename(folder_.stockPath(), elsewhere.file("stock.dat"));
  std::filesystem::create_symlink(elsewhere.file("stock.dat"), folder_.stockPath());
  LoadedStore loaded(folder_);
  loaded.store.commit({{5, 1, kSoySauce}});
  EXPECT_EQ(folder_.stockRecord(1), kSoySauce);

  folder_.writeRecords(elsewhere.file("other.dat"), {kRice});
  std::filesystem::remove(folder_.stockPath());
  std::filesystem::create_symlink(elsewhere.file("other.dat"), folder_.stockPath());
  const testing::Bytes held = testing::readBytes(elsewhere.file("stock.dat"));

  EXPECT_EQ(raisedError([&] {
              loaded.store.commit({{5, 1, kRice}});
            }).context(),
            folder_.stockPath() + "：" + kDataFileReplacedRefusal);
  EXPECT_EQ(testing::readBytes(elsewhere.file("stock.dat")), held);
  EXPECT_EQ(testing::readBytes(elsewhere.file("other.dat")), testing::recordBytes({kRice}));
}

// A file longer than 32767 records and a partial one is no file a press can journal and undo:
// the press is refused before anything is written.
TEST_F(PreparedFilesTest, APressOnAFileLongerThanAnyPressCanUndoIsRefused) {
  testing::truncateTo(folder_.stockPath(), kMaxDataFileLength + 1);
  const DataFiles before = dataFilesOf(folder_);
  LoadedStore loaded(folder_);

  const StoreError error = raisedError([&] { loaded.store.commit(kPress); });

  EXPECT_EQ(error.kind(), ErrorKind::Io);
  EXPECT_NE(error.context().find("data1.dat"), std::string::npos) << error.what();
  EXPECT_EQ(loaded.fileSystem.calls(Call::Change), 0);
  EXPECT_EQ(dataFilesOf(folder_), before);
  EXPECT_FALSE(loaded.store.needsRestart());
}

// A file of exactly 32767 records and a partial one (720,895 bytes), the longest a press can
// undo, takes a press, and the file keeps its length.
TEST_F(PreparedFilesTest, APressOnAFileOfTheLongestLengthIsTaken) {
  static_assert(kMaxDataFileLength == 720'895);
  testing::truncateTo(folder_.stockPath(), kMaxDataFileLength);
  LoadedStore loaded(folder_);

  loaded.store.commit(kPress);

  EXPECT_EQ(testing::readBytes(folder_.stockPath()).size(), kMaxDataFileLength);
  EXPECT_EQ(folder_.stockRecord(2), kPress[0].record);
  EXPECT_EQ(folder_.stockRecord(4), kPress[2].record);
  EXPECT_EQ(folder_.salesRecord(1), kPress[3].record);
  EXPECT_FALSE(fileExists(korvane::DataFolder(folder_.path()).journal()));
}

// The clerk can act on the data files, not on the journal: an error while it is written or
// removed names the press's files.
TEST_F(PreparedFilesTest, AnErrorOnTheJournalNamesTheDataFiles) {
  struct Row {
    const char* why;
    Call call;
  };
  for (const Row& row : {Row{"not created", Call::Open}, Row{"not written", Call::Write},
                         Row{"not synced", Call::Sync}, Row{"not removed", Call::Remove}}) {
    SCOPED_TRACE(row.why);
    DataFolder folder;
    prepare(folder);
    LoadedStore loaded(folder);
    loaded.fileSystem.failCall(row.call, 1, EIO);  // the first of each is the journal's

    const StoreError error = raisedError([&] { loaded.store.commit(kPress); });

    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_EQ(error.context().find(kJournalFileName), std::string::npos) << error.what();
    EXPECT_NE(error.context().find("data1.dat"), std::string::npos) << error.what();
    EXPECT_NE(error.context().find("dat2.dat"), std::string::npos) << error.what();
  }
}

// The system takes a write only in part when it crosses the file-size limit, and refuses the
// rest with EFBIG: that is the I/O error, not a full disk, and the bytes it took stay written.
// The limit is set in a child process, so this one keeps its own.
TEST(ShortWrite, IsDiskFullOnlyWhenTheSystemSaysSo) {
  testing::TempFolder folder;
  const std::string path = folder.file("data1.dat");
  const int status = testing::runInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{30, 30};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
    auto file = posixFileSystem().openFile(path);
    const RecordBytes bytes = encodeRecord(kSoySauce);
    file->writeAt(0, bytes.data(), bytes.size());
    try {
      file->writeAt(22, bytes.data(), bytes.size());
    } catch (const StoreError& error) {
      if (error.kind() == ErrorKind::Io) ::_exit(0);
      ::_exit(2);  // DiskFull: the old reading of a short count
    }
    ::_exit(3);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: told as a full disk, 3: no error";
  EXPECT_EQ(testing::readBytes(path).size(), 30u) << "the part the system took stays written";
}

}  // namespace
}  // namespace korvane
