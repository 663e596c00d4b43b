// The start before the main menu: the data folder made, the one-Korvane lock, and the undoing of
// a press an earlier run left half done, on a real folder.
#include "app/start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>

#include "guards/day_backup.h"
#include "guards/replace_plan.h"
#include "guards/restore.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "guards/verified_copy.h"
#include "press/journal.h"
#include "press/product_codes_file.h"
#include "support/change_sweep.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/read_only_file_system.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

using testing::DataFolder;
using testing::readBytes;
using testing::record;
using testing::writeBytes;

// A child process that holds the data folder's lock until it is killed.
class LockHolder {
 public:
  explicit LockHolder(const std::string& folder) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      auto lock = posixFileSystem().tryLock(korvane::DataFolder(folder).lock());
      const char held = lock ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      for (;;) ::pause();
    }
    char held = 'n';
    (void)!::read(ready[0], &held, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (held != 'y') throw std::runtime_error("the child could not take the lock");
  }
  ~LockHolder() { kill(); }

  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

TEST(StartTest, MakesAMissingFolderAndTakesTheLockButCreatesNoDataFile) {
  DataFolder root;
  const std::string folder = root.path() + "/share/korvane";
  MessageRecorder messages;

  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder, localTimeNow);

  EXPECT_TRUE(start.mayRun);
  EXPECT_NE(start.lock, nullptr);
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{kLockFileName});
}

TEST(StartTest, ASecondStartIsRefusedWhileOneRunsAndTakesOverOnceItWasKilled) {
  DataFolder folder;
  LockHolder running(folder.path());
  {
    MessageRecorder messages;
    const StartOutcome second = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
    EXPECT_FALSE(second.mayRun);
    EXPECT_EQ(
        messages.texts(),
        QStringList{
            QString::fromUtf8(kAlreadyRunningMessage).arg(QString::fromStdString(folder.path()))});
  }
  running.kill();  // SIGKILL: the system frees the lock with the process
  MessageRecorder messages;
  const StartOutcome next = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
  EXPECT_TRUE(next.mayRun);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(StartTest, ALockThatCannotBeTakenEndsTheStart) {
  DataFolder folder;
  std::filesystem::create_directory(folder.file(kLockFileName));
  MessageRecorder messages;

  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);

  EXPECT_FALSE(start.mayRun);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_FALSE(messages.texts().front().contains(
      QString::fromUtf8(kAlreadyRunningMessage).arg(QString::fromStdString(folder.path()))));
}

TEST(StartTest, APressCutOffByAnEarlierRunIsUndoneAndTheClerkIsTold) {
  DataFolder folder;
  folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
  const auto before = readBytes(folder.stockPath());
  // The press had journalled record 1 and grown the file by record 2 when the run ended.
  Journal journal;
  journal.files = {{DataFile::Stock, before.size()}};
  RecordBytes oldRecord;
  std::copy(before.begin(), before.end(), oldRecord.begin());
  const GoodsRecord lowered = record(1, U"米", 1, 2, 9, 4, 7);
  const GoodsRecord added = record(2, U"米", 1, 2, 1, 4, 7);
  journal.records = {{DataFile::Stock, 1, oldRecord, encodeRecord(lowered)},
                     {DataFile::Stock, 2, RecordBytes{}, encodeRecord(added)}};
  writeJournal(posixFileSystem(), folder.path(), journal);
  folder.writeStock({lowered, added});
  MessageRecorder messages;

  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);

  EXPECT_TRUE(start.mayRun);
  EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kPressUndoneMessage)});
  EXPECT_EQ(readBytes(folder.stockPath()), before);
  EXPECT_FALSE(testing::fileExists(korvane::DataFolder(folder.path()).journal()));
}

// What lies at the table of product codes' name and is no whole table: the start sets it aside
// under the clock's time, keeping every byte (a link and a folder are moved as they are, never
// followed), tells where it now lies, and the shop goes on: the next press that books a code in
// makes a new table. A whole table is left alone and nothing told.
TEST(StartTest, ATableOfProductCodesThatIsNotWholeIsSetAsideAndTold) {
  ProductCodeTable table;
  ASSERT_TRUE(table.add(*ProductCode::fromDigits("6901234567892"), 7));
  const std::string whole = encodeProductCodeTable(table);
  testing::TempFolder elsewhere;
  const std::string linked = elsewhere.file("table.txt");
  writeBytes(linked, testing::Bytes(whole.begin(), whole.end()));
  struct Row {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const auto text = [](const std::string& bytes) {
    return [bytes](const std::string& path) {
      writeBytes(path, testing::Bytes(bytes.begin(), bytes.end()));
    };
  };
  std::string badSum = whole;
  badSum[badSum.find(" 7\n")] = '8';
  const Row rows[] = {
      {"not a table", text("6901234567892 7\n")},
      {"a bad checksum", text(badSum)},
      {"a link to a whole table",
       [&](const std::string& path) { std::filesystem::create_symlink(linked, path); }},
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"longer than any table", text(std::string(kMaxProductCodeTableLength + 1, '6'))},
      {"a whole table", text(whole)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder;
    folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
    const std::string path = korvane::DataFolder(folder.path()).productCodes();
    row.make(path);
    const ProductCodesFile read = readProductCodesFile(posixFileSystem(), path);
    const std::string setAside = path + kSetAsideInfix + "20010203-040506";
    MessageRecorder messages;

    const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(),
                                                 [] { return LocalTime{2001, 2, 3, 4, 5, 6}; });

    EXPECT_TRUE(start.mayRun);
    if (read.state == ProductCodesFile::State::Whole) {
      EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
      EXPECT_EQ(readBytes(path), testing::Bytes(whole.begin(), whole.end()));
      continue;
    }
    EXPECT_EQ(messages.texts(),
              QStringList{QString::fromUtf8(kDamagedProductCodesSetAsideMessage)
                              .arg(QString::fromStdString(path), QString::fromStdString(read.fault),
                                   QString::fromStdString(setAside))});
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    const auto status = std::filesystem::symlink_status(setAside);
    if (std::string(row.name) == "a link to a whole table")
      EXPECT_EQ(std::filesystem::read_symlink(setAside), linked);
    else if (std::string(row.name) == "a folder")
      EXPECT_EQ(status.type(), std::filesystem::file_type::directory);
    else
      EXPECT_EQ(readProductCodesFile(posixFileSystem(), setAside).fault, read.fault);
    EXPECT_EQ(readBytes(linked), testing::Bytes(whole.begin(), whole.end()));

    Store store(folder.path());
    applyStart(start, store);
    store.openChannel(1, DataFile::Stock);
    EXPECT_EQ(store.productCodes(), ProductCodeTable{});
    store.commit({{1, 2, record(7, U"水", 1, 2, 3, 4, 7)}}, table);
    EXPECT_EQ(readBytes(path), testing::Bytes(whole.begin(), whole.end()));
  }
}

// A damaged table while a cut-off press's undo is refused: the table waits, since the journal may
// put it back, and is set aside by the start that undoes the press.
TEST(StartTest, ADamagedTableWaitsForThePressLeftHalfDone) {
  DataFolder folder;
  folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
  const auto before = readBytes(folder.stockPath());
  RecordBytes oldRecord;
  std::copy(before.begin(), before.end(), oldRecord.begin());
  writeJournal(
      posixFileSystem(), folder.path(),
      Journal{{{DataFile::Stock, before.size()}},
              {{DataFile::Stock, 1, oldRecord, encodeRecord(record(1, U"米", 1, 2, 9, 4, 7))}}});
  folder.writeStock({record(1, U"米", 1, 2, 9, 4, 7)});
  const std::string path = korvane::DataFolder(folder.path()).productCodes();
  writeBytes(path, {'x'});
  {
    testing::FaultyFileSystem refusing;
    refusing.failCall(testing::Call::Write, 1, EIO);
    MessageRecorder messages;
    prepareDataFolder(refusing, folder.path(), localTimeNow);
    EXPECT_EQ(readBytes(path), (testing::Bytes{'x'}));
    for (const QString& told : messages.texts())
      EXPECT_FALSE(told.startsWith(QString::fromUtf8("商品条码表"))) << told.toStdString();
  }
  MessageRecorder messages;
  prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
  ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join('|').toStdString();
  EXPECT_EQ(messages.texts()[0], QString::fromUtf8(kPressUndoneMessage));
  EXPECT_TRUE(messages.texts()[1].startsWith(QString::fromUtf8("商品条码表")));
  EXPECT_EQ(readBytes(folder.stockPath()), before);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
}

// A restore killed between its two renames, as the next start finds it: finished when its
// staged copy is whole, undone when it is not, set aside when its plan is damaged, and the run
// ended when the system refuses to settle it; the clerk told each time.
TEST(StartTest, ARestoreCutOffByAnEarlierRunIsSettledBeforeAnyPressAndTheClerkIsTold) {
  struct Row {
    const char* name;
    std::function<void(const std::string& folder)> meddle;
    bool mayRun;
    QString told;
    const char* side;
  };
  const std::vector<Row> rows{
      {"Finished", [](const std::string&) {}, true, QString::fromUtf8(kRestoreFinishedMessage),
       "restored"},
      {"Undone",
       [](const std::string& folder) {
         std::filesystem::remove(folder + "/dat2.dat" + kTemporarySuffix);
       },
       true, QString::fromUtf8(kRestoreUndoneMessage), "as before"},
      {"SetAside",
       [](const std::string& folder) {
         testing::setByte(korvane::DataFolder(folder).replacePlan(), 30, 0xEE);
       },
       true, QString::fromUtf8(kRestoreSetAsideMessage).arg(QString()), "mixed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder;
    folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
    folder.writeSales({record(1, U"米", 1, 2, 1, 4, 7)});
    backUpToday(posixFileSystem(), folder.path(), [] { return LocalTime{2026, 3, 5, 0, 0, 0}; });
    const auto backedUp =
        std::make_pair(readBytes(folder.stockPath()), readBytes(folder.salesPath()));
    folder.writeStock({record(1, U"米", 1, 2, 0, 4, 7), record(2, U"茶", 1, 1, 1, 1, 1)});
    folder.writeSales({});
    const auto changed =
        std::make_pair(readBytes(folder.stockPath()), readBytes(folder.salesPath()));
    {
      testing::FaultyFileSystem fileSystem;
      // The two saved copies and their manifest, the plan, the stock file: killed before the
      // sales file's rename.
      fileSystem.crashBefore(testing::Call::Rename, 6);
      EXPECT_THROW(restoreBackup(fileSystem, folder.path(), folder.file("backups/2026-03-05"),
                                 [] { return LocalTime{2026, 3, 7, 9, 0, 0}; }),
                   testing::SimulatedCrash);
    }
    row.meddle(folder.path());
    MessageRecorder messages;

    const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);

    EXPECT_EQ(start.mayRun, row.mayRun);
    // The settlement is told first; where the sales file is not the restored one, it is shorter
    // than the newest backup's, and the start tells that too.
    ASSERT_EQ(messages.texts().size(), std::string(row.side) == "restored" ? 1 : 2);
    EXPECT_TRUE(messages.texts().front().startsWith(row.told))
        << messages.texts().front().toStdString();
    const auto now = std::make_pair(readBytes(folder.stockPath()), readBytes(folder.salesPath()));
    const std::string side = now == backedUp ? "restored" : now == changed ? "as before" : "mixed";
    EXPECT_EQ(side, row.side);
    EXPECT_FALSE(replacementLeft(posixFileSystem(), folder.path()));
  }
}

// Should the system refuse to settle it, no press may write files that come from two sides.
TEST(StartTest, ARestoreThatCannotBeSettledEndsTheStart) {
  DataFolder folder;
  folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
  writeBytes(korvane::DataFolder(folder.path()).replacePlan(), {'P'});
  testing::FaultyFileSystem fileSystem;
  fileSystem.failCall(testing::Call::Rename, 1, EIO, true);
  MessageRecorder messages;

  const StartOutcome start = prepareDataFolder(fileSystem, folder.path(), localTimeNow);

  EXPECT_FALSE(start.mayRun);
  EXPECT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(replacementLeft(posixFileSystem(), folder.path())) << "kept for the next start";
}

// What the start sets aside is named by the clock it is given, as everything the run names by the
// time is: never by a clock of its own.
TEST(StartTest, WhatTheStartSetsAsideIsNamedByTheClockItIsGiven) {
  struct Row {
    const char* name;
    std::string (korvane::DataFolder::*left)() const;
  };
  const Row rows[] = {
      {"AStepsDamagedPlan", &korvane::DataFolder::replacePlan},
      {"APresssDamagedJournal", &korvane::DataFolder::journal},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder;
    folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
    const std::string left = (korvane::DataFolder(folder.path()).*row.left)();
    writeBytes(left, {'x', 'y'});
    MessageRecorder messages;

    const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(),
                                                 [] { return LocalTime{2001, 2, 3, 4, 5, 6}; });

    EXPECT_TRUE(start.mayRun);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(left)));
    EXPECT_EQ(readBytes(left + kSetAsideInfix + "20010203-040506"), (testing::Bytes{'x', 'y'}));
  }
}

// A data folder that can be read but not written starts read-only: told once, nothing created or
// written (no lock file, no journal looked into, no data file), the files read as they are, and
// every writing press refused.
// The data file deleted by mistake, and one cut short: the start names each, says what the newest
// backup holds, and gives the command that restores it; and the day's backup made next keeps
// that backup as it was, so the command still restores it.
TEST(StartTest, ADataFileMissingOrShorterThanTheNewestBackupIsToldWithTheRestoreCommand) {
  DataFolder folder;
  std::vector<GoodsRecord> stock;
  for (int i = 1; i <= 300; ++i)
    stock.push_back(record(static_cast<std::int16_t>(i), U"可乐", 1, 1, 1, 1, 1));
  folder.writeRecords(folder.stockPath(), stock);
  folder.writeSales(
      {record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"可乐", 500, 3, 2, 88, 1001)});
  const Clock today = [] { return LocalTime{2026, 3, 7, 9, 0, 0}; };
  backUpToday(posixFileSystem(), folder.path(), today);
  const auto backedUpStock = readBytes(folder.stockPath());
  {
    MessageRecorder messages;
    prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
    EXPECT_TRUE(messages.texts().isEmpty()) << "nothing is short";
  }
  std::filesystem::remove(folder.stockPath());
  folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});

  MessageRecorder messages;
  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);

  EXPECT_TRUE(start.mayRun);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_EQ(messages.texts()[0].toStdString(),
            "数据文件 data1.dat 不见了。备份（2026-03-07）中有 300 条记录（6600 字节）。\n"
            "数据文件 dat2.dat 只有 1 条记录（22 字节），比备份短。"
            "备份（2026-03-07）中有 2 条记录（44 字节）。\n"
            "如果这不是有意恢复或换上的文件，请退出 Korvane，再运行下面的命令用这个备份恢复：\n"
            "korvane --restore 2026-03-07");
  EXPECT_FALSE(testing::fileExists(folder.stockPath())) << "the start creates no data file";

  backUpToday(posixFileSystem(), folder.path(), today);
  EXPECT_EQ(readBytes(folder.file("backups/2026-03-07/data1.dat")), backedUpStock);
}

// A backup dated after today is told at the start, whichever clock was wrong; one dated today
// or before is not.
TEST(StartTest, ABackupDatedAfterTodayIsTold) {
  DataFolder folder;
  folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  backUpToday(posixFileSystem(), folder.path(), [] { return LocalTime{2026, 3, 14, 9, 0, 0}; });
  backUpToday(posixFileSystem(), folder.path(), [] { return LocalTime{2026, 3, 7, 9, 0, 0}; });
  for (const int day : {7, 14}) {
    SCOPED_TRACE(day);
    MessageRecorder messages;
    prepareDataFolder(posixFileSystem(), folder.path(),
                      [day] { return LocalTime{2026, 3, day, 12, 0, 0}; });
    if (day == 14) {
      EXPECT_TRUE(messages.texts().isEmpty());
      continue;
    }
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0],
              QString::fromUtf8(kBackupsAfterTodayMessage).arg(QString::fromLatin1("2026-03-14")));
  }
}

TEST(StartTest, AFolderThatCannotBeWrittenStartsReadOnly) {
  for (const int left : {0, 1, 2, 3}) {
    const bool journalLeft = left == 1, restoreLeft = left == 2, tableDamaged = left == 3;
    SCOPED_TRACE(journalLeft    ? "a journal left"
                 : restoreLeft  ? "a restore left"
                 : tableDamaged ? "a damaged table"
                                : "nothing left");
    DataFolder folder;
    folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
    if (journalLeft)
      testing::writeBytes(korvane::DataFolder(folder.path()).journal(), testing::fromHex("4B 56"));
    if (restoreLeft)
      testing::writeBytes(korvane::DataFolder(folder.path()).replacePlan(),
                          testing::fromHex("4B 56"));
    const std::string table = korvane::DataFolder(folder.path()).productCodes();
    if (tableDamaged) testing::writeBytes(table, testing::fromHex("4B 56"));
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      entries.insert(entry.path().filename().string());
    testing::ReadOnlyFileSystem fileSystem;
    MessageRecorder messages;

    const StartOutcome start = prepareDataFolder(fileSystem, folder.path(), localTimeNow);
    Store store(folder.path(), fileSystem);
    applyStart(start, store);

    EXPECT_TRUE(start.mayRun);
    EXPECT_TRUE(start.readOnly);
    EXPECT_EQ(start.lock, nullptr);
    QString told = QString::fromStdString(readOnlyStartMessage());
    if (journalLeft) told += QLatin1Char('\n') + QString::fromUtf8(kReadOnlyPressLeft);
    if (restoreLeft) told += QLatin1Char('\n') + QString::fromUtf8(kReadOnlyRestoreLeft);
    if (tableDamaged)
      told += QLatin1Char('\n') +
              QString::fromUtf8(kDamagedProductCodesReadOnlyMessage)
                  .arg(QString::fromStdString(table),
                       QString::fromStdString(readProductCodesFile(fileSystem, table).fault));
    EXPECT_EQ(messages.texts(), QStringList{told});
    EXPECT_TRUE(store.readOnly());
    store.openChannel(4, DataFile::Stock);
    store.openChannel(7, DataFile::Sales);
    GoodsRecord working;
    store.readRecord(4, 1, working);
    EXPECT_EQ(working, record(1, U"米", 1, 2, 10, 4, 7));
    EXPECT_EQ(store.recordShape(7), RecordShape{});
    try {
      store.commit({{4, 2, working}});
      ADD_FAILURE() << "a read-only store took a press";
    } catch (const StoreError& error) {
      EXPECT_EQ(error.context(), kReadOnlyRefusal);
    }
    EXPECT_EQ(fileSystem.writeAttempts(), 0);
    std::set<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      after.insert(entry.path().filename().string());
    EXPECT_EQ(after, entries);
  }
}

// Whatever lies where the journal belongs, the start ends with the program taking presses: a
// journal it cannot apply is set aside and the clerk told where it now is.
struct LeftJournalRow {
  const char* name;
  void (*make)(const DataFolder& folder);
  const char* told;  // what the message begins with
};

void PrintTo(const LeftJournalRow& row, std::ostream* os) {
  *os << row.name;
}

class LeftJournalTest : public ::testing::TestWithParam<LeftJournalRow> {};

TEST_P(LeftJournalTest, IsSetAsideAndPressesAreTakenAfterwards) {
  DataFolder folder;
  folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
  GetParam().make(folder);
  const auto stockBefore = readBytes(folder.stockPath());
  MessageRecorder messages;

  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);

  ASSERT_TRUE(start.mayRun);
  ASSERT_EQ(messages.texts().size(), 1);
  const QString told = messages.texts().front();
  const QString before = QString::fromUtf8(GetParam().told).arg(QString());
  EXPECT_TRUE(told.startsWith(before)) << told.toStdString();
  const std::string setAside = told.mid(before.size()).toStdString();
  EXPECT_EQ(std::filesystem::path(setAside).parent_path(), folder.path());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(setAside))) << setAside;
  EXPECT_FALSE(told.contains(QString::fromUtf8(kJournalFileName) + QLatin1Char('\n')));
  EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);

  Store store(folder.path());
  applyStart(start, store);
  store.openChannel(1, DataFile::Stock);
  store.commit({{1, 2, record(2, U"盐", 1, 1, 1, 1, 1)}});
  EXPECT_EQ(folder.stockRecord(2), record(2, U"盐", 1, 1, 1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LeftJournalTest,
    ::testing::Values(
        LeftJournalRow{"AFolder",
                       [](const DataFolder& f) {
                         std::filesystem::create_directory(korvane::DataFolder(f.path()).journal());
                       },
                       kPressNotUndoneJournalDamaged},
        LeftJournalRow{"AFifo",
                       [](const DataFolder& f) {
                         ASSERT_EQ(::mkfifo(korvane::DataFolder(f.path()).journal().c_str(), 0644),
                                   0);
                       },
                       kPressNotUndoneJournalDamaged},
        LeftJournalRow{"ASparseFileOf100GB",
                       [](const DataFolder& f) {
                         testing::writeBytes(korvane::DataFolder(f.path()).journal(), {});
                         testing::truncateTo(korvane::DataFolder(f.path()).journal(),
                                             std::uint64_t{100} << 30);
                       },
                       kPressNotUndoneJournalDamaged},
        LeftJournalRow{"ALengthOf2To62",
                       [](const DataFolder& f) {
                         writeJournal(posixFileSystem(), f.path(),
                                      {{{DataFile::Stock, std::uint64_t{1} << 62}},
                                       {{DataFile::Stock, 1, RecordBytes{}, RecordBytes{}}}});
                       },
                       kPressNotUndoneJournalDamaged},
        // The press had lowered record 1 of a one-record file; a longer file was copied in since.
        LeftJournalRow{"AStockFileCopiedInSince",
                       [](const DataFolder& f) {
                         const GoodsRecord lowered = record(1, U"米", 1, 2, 9, 4, 7);
                         writeJournal(
                             posixFileSystem(), f.path(),
                             {{{DataFile::Stock, 22}},
                              {{DataFile::Stock, 1, encodeRecord(record(1, U"米", 1, 2, 10, 4, 7)),
                                encodeRecord(lowered)}}});
                         f.writeStock({lowered, lowered, lowered});
                       },
                       kPressNotUndoneFilesChanged}),
    [](const auto& info) { return std::string(info.param.name); });

// The store the start prepares checks the lock it took before every press.
TEST(StartTest, TheStoreIsGuardedByTheLockTheStartTook) {
  DataFolder folder;
  MessageRecorder messages;
  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
  Store store(folder.path());
  applyStart(start, store);
  store.openChannel(1, DataFile::Stock);
  store.commit({{1, 1, record(1, U"米", 1, 2, 10, 4, 7)}});

  std::filesystem::remove(folder.file(kLockFileName));

  try {
    store.commit({{1, 2, record(2, U"米", 1, 2, 10, 4, 7)}});
    ADD_FAILURE() << "a press went through without the lock";
  } catch (const StoreError& error) {
    EXPECT_EQ(error.context(), kLockLostRefusal);
  }
  EXPECT_EQ(readBytes(folder.stockPath()).size(), 22u);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// A file of `count` records numbered 1, 2, ...: as many purchase or sale numbers taken.
testing::Bytes numberedRecords(int count) {
  testing::Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(count) * kRecordSize);
  for (int n = 1; n <= count; ++n) {
    const RecordBytes one =
        encodeRecord(record(static_cast<std::int16_t>(n), U"可乐", 1, 1, 1, 1, 1));
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

TEST(StartTest, TellsWhenFewerThanAThousandPurchaseOrSaleNumbersAreLeft) {
  struct Case {
    const char* name;
    int purchaseNumbersTaken;
    int salesBooked;
    QStringList told;  // one message box, both warnings in it
  };
  const QString fewPurchase = QString::fromUtf8(kFewPurchaseNumbersMessage).arg(999) +
                              QString::fromUtf8(kHowToStartNewStockBook);
  const QString fewSales = QString::fromUtf8(kFewSaleNumbersMessage).arg(999) +
                           QString::fromUtf8(kHowToStartNewSalesBook);
  for (const Case& c : std::vector<Case>{
           {"empty files", 0, 0, {}},
           {"exactly a thousand left of each", 31767, 31767, {}},
           {"999 purchase numbers left", 31768, 0, {fewPurchase}},
           {"999 sale numbers left", 0, 31768, {fewSales}},
           {"both", 31768, 31768, {fewPurchase + "\n" + fewSales}},
           {"the sales file full",
            0,
            32767,
            {QString::fromUtf8(kFewSaleNumbersMessage).arg(0) +
             QString::fromUtf8(kHowToStartNewSalesBook)}},
           {"the stock file full",
            32767,
            0,
            {QString::fromUtf8(kFewPurchaseNumbersMessage).arg(0) +
             QString::fromUtf8(kHowToStartNewStockBook)}},
       }) {
    SCOPED_TRACE(c.name);
    DataFolder folder;
    testing::writeBytes(folder.stockPath(), numberedRecords(c.purchaseNumbersTaken));
    testing::writeBytes(folder.salesPath(), numberedRecords(c.salesBooked));
    MessageRecorder messages;
    tellOfNumbersRunningLow(posixFileSystem(), folder.path());
    EXPECT_EQ(messages.texts(), c.told);
  }
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// A new sales book cut off after its copies were made: the start settles it by what the sales
// file holds, and says which way.
TEST(StartTest, SettlesANewSalesBookLeftHalfDoneAndSaysWhichWay) {
  struct Case {
    const char* name;
    testing::Bytes salesNow;
    const char* told;
    bool folderStays;
  };
  const testing::Bytes sales = testing::recordBytes({record(1, U"可乐", 500, 3, 2, 88, 1001)});
  for (const Case& c : std::vector<Case>{
           {"the sales file emptied", {}, kSalesBookFinishedMessage, true},
           {"the sales file as it was", sales, kSalesBookUndoneMessage, false},
           {"the sales file changed since",
            testing::recordBytes({record(1, U"雪碧", 500, 3, 2, 88, 1002)}), kSalesBookKeptMessage,
            true},
       }) {
    SCOPED_TRACE(c.name);
    DataFolder folder;
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    testing::writeBytes(folder.salesPath(), c.salesNow);
    const std::string book = korvane::DataFolder(folder.path()).salesBooks() + "/2026-03-07-181500";
    std::filesystem::create_directories(book);
    testing::writeBytes(book + "/" + kUnfinishedBookMarker, {});
    testing::writeBytes(book + "/data1.dat", readBytes(folder.stockPath()));
    testing::writeBytes(book + "/dat2.dat", sales);

    MessageRecorder messages;
    const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
    EXPECT_TRUE(start.mayRun);
    QString told = QString::fromUtf8(c.told);
    if (c.folderStays) told = told.arg(QString::fromStdString(book));
    if (c.told == kSalesBookKeptMessage)
      told = told.arg(QString::fromLatin1(kUnfinishedBookMarker));
    EXPECT_EQ(messages.texts(), QStringList{told});
    EXPECT_EQ(readBytes(folder.salesPath()), c.salesNow);
    EXPECT_EQ(std::filesystem::exists(book), c.folderStays);
    EXPECT_EQ(salesBooksOf(posixFileSystem(), folder.path()).size(),
              c.told == kSalesBookFinishedMessage ? 1u : 0u);
  }
}

// A new stock book cut off after its copies were made and its plan settled: the start settles it
// by what the stock file holds, and says which way.
TEST(StartTest, SettlesANewStockBookLeftHalfDoneAndSaysWhichWay) {
  const testing::Bytes old = testing::recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                                   record(2, U"雪碧", 500, 3, 0, 88, 1002),
                                                   record(3, U"雪碧", 500, 3, 0, 88, 1002)});
  const testing::Bytes kept = testing::recordBytes(
      {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 0, 88, 1002)});
  struct Case {
    const char* name;
    testing::Bytes stockNow;
    const char* told;
    bool folderStays;
  };
  for (const Case& c : std::vector<Case>{
           {"the new stock file in place", kept, kStockBookFinishedMessage, true},
           {"the stock file as it was", old, kStockBookUndoneMessage, false},
           {"the stock file changed since",
            testing::recordBytes({record(1, U"茶", 500, 3, 2, 88, 1003)}), kStockBookKeptMessage,
            true},
       }) {
    SCOPED_TRACE(c.name);
    DataFolder folder;
    testing::writeBytes(folder.stockPath(), c.stockNow);
    folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
    const std::string book = korvane::DataFolder(folder.path()).stockBooks() + "/2031-06-01-090503";
    std::filesystem::create_directories(book);
    testing::writeBytes(book + "/" + kUnfinishedBookMarker, {});
    testing::writeBytes(book + "/data1.dat", old);
    testing::writeBytes(book + "/dat2.dat", readBytes(folder.salesPath()));
    testing::writeBytes(book + "/" + kPurchaseNumbersFileName, {'c'});

    MessageRecorder messages;
    const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
    EXPECT_TRUE(start.mayRun);
    QString told = QString::fromUtf8(c.told);
    if (c.folderStays) told = told.arg(QString::fromStdString(book));
    if (c.told == kStockBookKeptMessage)
      told = told.arg(QString::fromLatin1(kUnfinishedBookMarker));
    EXPECT_EQ(messages.texts(), QStringList{told});
    EXPECT_EQ(readBytes(folder.stockPath()), c.stockNow);
    EXPECT_EQ(std::filesystem::exists(book), c.folderStays);
    EXPECT_EQ(stockBooksOf(posixFileSystem(), folder.path()).size(),
              c.told == kStockBookFinishedMessage ? 1u : 0u);
  }
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// The books' folder a link, after a book emptied the sales file: the start tells the link, and no
// warning is worked out as if there were no book (the sales file "short" of the day's backup).
TEST(StartTest, TellsAnOwnFolderThatIsALinkAndWarnsOfNothingReadAsEmpty) {
  DataFolder folder;
  folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  testing::writeBytes(folder.salesPath(), {});
  const korvane::DataFolder data(folder.path());
  const std::string day = data.backupOfDay("2026-01-01");
  std::filesystem::create_directories(day);
  testing::writeBytes(day + "/data1.dat", readBytes(folder.stockPath()));
  testing::writeBytes(day + "/dat2.dat",
                      testing::recordBytes({record(1, U"可乐", 500, 3, 2, 88, 1001)}));
  const std::string book = data.salesBook("2026-01-02-101010");
  std::filesystem::create_directories(book);
  testing::writeBytes(book + "/data1.dat", readBytes(folder.stockPath()));
  testing::writeBytes(book + "/dat2.dat",
                      testing::recordBytes({record(1, U"可乐", 500, 3, 2, 88, 1001)}));
  {
    MessageRecorder messages;
    prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
  }
  DataFolder elsewhere;
  std::filesystem::remove(elsewhere.path());
  std::filesystem::rename(data.salesBooks(), elsewhere.path());
  std::filesystem::create_directory_symlink(elsewhere.path(), data.salesBooks());

  MessageRecorder messages;
  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
  EXPECT_TRUE(start.mayRun);
  EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kNotOwnFolderMessage) +
                                          QString::fromStdString(data.salesBooks())});
}

// A new sales book refused at one of its renames and cut off at any later step of its undoing, or
// cut off with no refusal: whatever it left, the start tells it once. The plan's step undone
// is followed by the book's settlement, which tells the same; so it is told with the book alone.
TEST(StartTest, ANewSalesBookLeftHalfDoneIsToldOnce) {
  const QString salesBookTold = QString::fromUtf8("上次开始新的销售账本");
  int planUndone = 0;
  int scenes = 0;
  for (int refusedRename = 0; refusedRename <= 6; ++refusedRename) {
    SCOPED_TRACE("rename " + std::to_string(refusedRename) + " refused");
    testing::sweepChanges(testing::Cut::Crash, [&](testing::CutRun& run) {
      DataFolder folder;
      folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
      folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
      if (refusedRename > 0) run.fileSystem().failCall(testing::Call::Rename, refusedRename, EIO);
      run.through([&](FileSystem& fs) {
        try {
          startNewSalesBook(fs, folder.path(), [] { return LocalTime{2026, 3, 7, 18, 15, 0}; });
        } catch (const StoreError&) {
        }
      });
      const int changes = run.fileSystem().calls(testing::Call::Change);
      const bool planLeft = replacementLeft(posixFileSystem(), folder.path());
      MessageRecorder messages;
      const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path(), localTimeNow);
      EXPECT_TRUE(start.mayRun);
      const auto told =
          std::count_if(messages.texts().begin(), messages.texts().end(),
                        [&](const QString& text) { return text.contains(salesBookTold); });
      EXPECT_LE(told, 1) << messages.texts().join(u'\n').toStdString();
      if (planLeft) {
        EXPECT_EQ(told, 1) << "a step left half done is told";
        planUndone += messages.texts().contains(QString::fromUtf8(kSalesBookUndoneMessage));
      }
      ++scenes;
      // A refused call ends the run uncut: the sweep goes on through the undoing after it.
      if (run.n() < changes) run.goOn();
    });
  }
  EXPECT_GE(planUndone, 1) << "no scene of " << scenes << " left a plan the start undoes";
}

}  // namespace
}  // namespace korvane
