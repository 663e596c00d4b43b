// The journal of a writing press: its bytes as journal.h lays them out, every kind of damage
// recognised, and the recovery at start that undoes a press cut off after its journal was
// written.
#include "store/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "store/store_error.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"
#include "support/press_faults.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::DataFiles;
using testing::dataFilesOf;
using testing::DataFolder;
using testing::entriesOf;
using testing::FaultyFileSystem;
using testing::fileExists;
using testing::fromHex;
using testing::readBytes;
using testing::record;
using testing::SimulatedCrash;
using testing::toHex;
using testing::writeBytes;

RecordBytes countingBytes() {
  RecordBytes bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  return bytes;
}

RecordBytes bytesFrom(std::uint8_t first) {
  RecordBytes bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

// The stock file was 45 bytes long; the press was to write its record 2, which held 01 .. 16,
// with 31 .. 46.
const Journal kOneRecord{{{DataFile::Stock, 45}},
                         {{DataFile::Stock, 2, countingBytes(), bytesFrom(0x31)}}};
const char* const kOneRecordHex =
    "4B 56 4A 4F 55 52 4E 32"     // magic
    "45 00 00 00"                 // body length 69
    "01"                          // one file
    "01 2D 00 00 00 00 00 00 00"  // the stock file, 45 bytes before
    "2D 00 00 00 00 00 00 00"     // and after: record 2 ends at byte 44
    "01 00 00 00"                 // one record
    "01 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16"
    "31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45 46"
    "CE B4 01 7B";  // CRC-32

// The same press in the journal a build before the lengths after and the new bytes wrote.
const Journal kOneRecordFirstFormat{{{DataFile::Stock, 45}},
                                    {{DataFile::Stock, 2, countingBytes()}}};
const char* const kOneRecordFirstFormatHex =
    "4B 56 4A 4F 55 52 4E 31"     // magic
    "27 00 00 00"                 // body length 39
    "01"                          // one file
    "01 2D 00 00 00 00 00 00 00"  // the stock file, 45 bytes
    "01 00 00 00"                 // one record
    "01 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16"
    "4F E0 0F 3F";  // CRC-32

TEST(JournalFormat, OneRecordIsLaidOutByteForByte) {
  EXPECT_EQ(toHex(encodeJournal(kOneRecord)), toHex(fromHex(kOneRecordHex)));
  EXPECT_EQ(decodeJournal(fromHex(kOneRecordHex)), kOneRecord);
}

TEST(JournalFormat, AJournalOfTheFirstFormatIsStillRead) {
  const auto journal = decodeJournal(fromHex(kOneRecordFirstFormatHex));
  EXPECT_EQ(journal, kOneRecordFirstFormat);
  ASSERT_TRUE(journal);
  EXPECT_EQ(lengthAfter(*journal, DataFile::Stock), 45u);
}

// The length after follows from the records: the furthest record's end past the old length.
TEST(JournalFormat, TheLengthAfterIsTheEndOfTheFurthestRecordPastTheOldEnd) {
  Journal journal{{{DataFile::Stock, 30}, {DataFile::Sales, 0}},
                  {{DataFile::Stock, 1, {}, RecordBytes{}},
                   {DataFile::Sales, 3, {}, RecordBytes{}},
                   {DataFile::Sales, 2, {}, RecordBytes{}}}};
  EXPECT_EQ(lengthAfter(journal, DataFile::Stock), 30u);
  EXPECT_EQ(lengthAfter(journal, DataFile::Sales), 66u);
}

TEST(JournalFormat, BothFilesAndManyRecordsComeBackAsWritten) {
  Journal journal{{{DataFile::Sales, 0}, {DataFile::Stock, 720874}}, {}};
  for (int n : {1, 32767, 2, 2}) {
    RecordBytes bytes;
    bytes.fill(static_cast<std::uint8_t>(n));
    journal.records.push_back({n % 2 ? DataFile::Stock : DataFile::Sales, n, bytes,
                               bytesFrom(static_cast<std::uint8_t>(n))});
  }
  EXPECT_EQ(decodeJournal(encodeJournal(journal)), journal);
}

// A journal cut off anywhere, or with any byte changed, or one more at its end, is damage; cut
// off, it is known as such.
TEST(JournalFormat, EveryCutAndEveryChangedByteIsDamage) {
  for (const char* hex : {kOneRecordHex, kOneRecordFirstFormatHex}) {
    SCOPED_TRACE(hex);
    const Bytes whole = fromHex(hex);
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const Bytes cut(whole.begin(), whole.begin() + length);
      EXPECT_EQ(decodeJournal(cut), std::nullopt) << "cut to " << length << " bytes";
      EXPECT_TRUE(isCutOffJournal(cut)) << "cut to " << length << " bytes";
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
      Bytes changed = whole;
      changed[at] ^= 0x40;
      EXPECT_EQ(decodeJournal(changed), std::nullopt) << "byte " << at << " changed";
    }
    Bytes longer = whole;
    longer.push_back(0);
    EXPECT_EQ(decodeJournal(longer), std::nullopt);
    EXPECT_FALSE(isCutOffJournal(whole));
    EXPECT_FALSE(isCutOffJournal(longer));
  }
}

// Journals whose checksum is right but whose contents are not a press's.
TEST(JournalFormat, AWellSummedJournalOfNoPossiblePressIsDamage) {
  struct Row {
    const char* why;
    const char* hex;
  };
  const Row rows[] = {
      {"file code 3",
       "4B 56 4A 4F 55 52 4E 31 27 00 00 00 01 03 2D 00 00 00 00 00 00 00 01 00 00 00 03 02 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 B4 38 91 8F"},
      {"record 0",
       "4B 56 4A 4F 55 52 4E 31 27 00 00 00 01 01 2D 00 00 00 00 00 00 00 01 00 00 00 01 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 63 2F AC 06"},
      {"a record of a file without its length",
       "4B 56 4A 4F 55 52 4E 31 27 00 00 00 01 01 2D 00 00 00 00 00 00 00 01 00 00 00 02 01 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 17 FC 64 B2"},
      {"one file named twice",
       "4B 56 4A 4F 55 52 4E 31 30 00 00 00 02 01 2D 00 00 00 00 00 00 00 01 2D 00 00 00 00 00"
       "00 00 01 00 00 00 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 3E B3 0A CA"},
      {"no file",
       "4B 56 4A 4F 55 52 4E 31 1E 00 00 00 00 01 00 00 00 01 02 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0E 23 0D A9"},
      {"no record",
       "4B 56 4A 4F 55 52 4E 31 0E 00 00 00 01 01 2D 00 00 00 00 00 00 00 00 00 00"
       "00 A5 17 76 78"},
      {"more records than the body holds",
       "4B 56 4A 4F 55 52 4E 31 0E 00 00 00 01 01 2D 00 00 00 00 00 00 00 FF FF FF FF 46 37 CD"
       "A6"},
      {"a byte after the last record",
       "4B 56 4A 4F 55 52 4E 31 28 00 00 00 01 01 2D 00 00 00 00 00 00 00 01 00 00 00 01 02 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 62 39 31 CA"},
      {"a length after that does not follow from the records",
       "4B 56 4A 4F 55 52 4E 32 45 00 00 00 01 01 2D 00 00 00 00 00 00 00 2E 00 00 00 00 00 00 00"
       "01 00 00 00 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7F 4F 1F 7A"},
      {"record 32768",
       "4B 56 4A 4F 55 52 4E 32 45 00 00 00 01 01 00 00 00 00 00 00 00 00 00 00 0B 00 00 00 00 00"
       "01 00 00 00 01 00 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 45 A7 4B A5"},
  };
  for (const Row& row : rows) EXPECT_EQ(decodeJournal(fromHex(row.hex)), std::nullopt) << row.why;

  // Lengths no press can have found: past 32767 records and a partial one.
  for (const std::uint64_t length :
       {kMaxPressFileLength + 1, std::uint64_t{10'000'000}, std::uint64_t{1} << 62}) {
    Journal forged = kOneRecord;
    forged.files[0].lengthBefore = length;
    EXPECT_EQ(decodeJournal(encodeJournal(forged)), std::nullopt) << length;
  }
  Journal longest = kOneRecord;
  longest.files[0].lengthBefore = kMaxPressFileLength;
  EXPECT_EQ(decodeJournal(encodeJournal(longest)), longest);
}

// A counter sale whose writes reached the files but whose press was cut off before the first
// data sync: the state a crash leaves for the next start.
class RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.writeStock(
        {record(1, U"大米", 500, 12, 10, 88, 7), record(2, U"酱油", 250, 6, 5, 31, 9)});
    testing::setByte(folder_.stockPath(), 44, 0xAB);  // a partial trailing record
    folder_.writeSales({record(1, U"大米", 500, 12, 2, 88, 7)});
    before_ = dataFilesOf(folder_);
  }

  void cutOffAPress() {
    FaultyFileSystem fileSystem;
    Store store(folder_.path(), fileSystem);
    store.openChannel(5, DataFile::Stock);
    store.openChannel(6, DataFile::Sales);
    fileSystem.crashBefore(Call::Sync, 2);  // the journal's sync is the first
    EXPECT_THROW(store.commit({{6, 2, record(2, U"大米", 500, 12, 3, 88, 7)},
                               {5, 1, record(1, U"大米", 500, 12, 7, 88, 7)},
                               {5, 3, record(3, U"盐", 1, 1, 1, 1, 1)}}),
                 SimulatedCrash);
    ASSERT_NE(dataFilesOf(folder_).stock, before_.stock);
    ASSERT_TRUE(fileExists(journal()));
  }

  std::string journal() const { return journalPath(folder_.path()); }

  DataFolder folder_;
  DataFiles before_;
};

TEST_F(RecoveryTest, AWholeJournalUndoesThePressDownToThePartialRecord) {
  cutOffAPress();

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path()).outcome,
            Recovery::Outcome::Undone);

  EXPECT_EQ(dataFilesOf(folder_), before_);
  EXPECT_EQ(readBytes(folder_.stockPath()).size(), 45u);
  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path()).outcome,
            Recovery::Outcome::NothingToUndo)
      << "undone twice";
  EXPECT_EQ(dataFilesOf(folder_), before_);
}

TEST_F(RecoveryTest, WithoutAJournalNothingIsTouchedOrCreated) {
  std::filesystem::remove(folder_.salesPath());

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path()).outcome,
            Recovery::Outcome::NothingToUndo);

  EXPECT_EQ(entriesOf(folder_.path()), std::set<std::string>{"data1.dat"});
  EXPECT_EQ(readBytes(folder_.stockPath()), before_.stock);
}

// Any journal that is not whole was cut off before the first data write: it goes, and the
// files stay exactly as they are.
TEST_F(RecoveryTest, ADamagedJournalIsRemovedAndTheFilesLeftAlone) {
  const Bytes whole = fromHex(kOneRecordHex);
  for (const std::size_t length : {std::size_t{0}, std::size_t{11}, whole.size() - 1}) {
    writeBytes(journal(), Bytes(whole.begin(), whole.begin() + length));

    EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path()).outcome,
              Recovery::Outcome::NothingToUndo)
        << length;

    EXPECT_EQ(dataFilesOf(folder_), before_) << length;
  }
}

// A rollback the system refuses at any step raises and leaves the journal (or, refused at the
// very end, the files already as before); the start after that finishes the job.
TEST_F(RecoveryTest, ARefusedRecoveryIsFinishedByTheNextStart) {
  int refused = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100) << "recovery never went through";
    SCOPED_TRACE("change " + std::to_string(n) + " refused");
    cutOffAPress();
    FaultyFileSystem fileSystem;
    fileSystem.failCall(Call::Change, n, EIO);
    try {
      EXPECT_EQ(recoverInterruptedPress(fileSystem, folder_.path()).outcome,
                Recovery::Outcome::Undone);
      EXPECT_EQ(dataFilesOf(folder_), before_);
      break;
    } catch (const StoreError& error) {
      ++refused;
      EXPECT_EQ(error.kind(), ErrorKind::Io) << error.what();
      EXPECT_TRUE(fileExists(journal()) || dataFilesOf(folder_) == before_);
    }
    recoverInterruptedPress(posixFileSystem(), folder_.path());
    EXPECT_EQ(dataFilesOf(folder_), before_);
  }
  // Two records to restore (the third lay past the old end), two files to cut back and sync,
  // the journal's removal and its folder sync.
  EXPECT_EQ(refused, 8);
}

// What a recovery that set the journal aside must leave: the data files byte for byte as they
// were, no journal in its place, and the journal kept whole under its new name, the only such
// name in the folder.
void expectSetAside(const Recovery& recovery, Recovery::Outcome outcome, const DataFolder& folder,
                    const DataFiles& filesBefore, const std::set<std::string>& entriesBefore) {
  EXPECT_EQ(recovery.outcome, outcome);
  EXPECT_EQ(dataFilesOf(folder), (DataFiles{filesBefore.stock, filesBefore.sales, false}));
  EXPECT_EQ(fileExists(folder.stockPath()), entriesBefore.count("data1.dat") == 1) << "created";
  EXPECT_EQ(fileExists(folder.salesPath()), entriesBefore.count("dat2.dat") == 1) << "created";
  const std::string name = std::filesystem::path(recovery.setAsidePath).filename().string();
  EXPECT_EQ(name.rfind(kSetAsidePrefix, 0), 0u) << name;
  EXPECT_EQ(std::filesystem::path(recovery.setAsidePath).parent_path(), folder.path());
  std::set<std::string> expected = entriesBefore;
  expected.erase(kJournalFileName);
  expected.insert(name);
  EXPECT_EQ(entriesOf(folder.path()), expected);
}

// A store over the folder, as the start leaves it: a press now goes through.
void expectPressesTaken(const DataFolder& folder) {
  Store store(folder.path());
  store.openChannel(5, DataFile::Stock);
  store.commit({{5, 1, record(1, U"新", 1, 1, 1, 1, 1)}});
  EXPECT_EQ(folder.stockRecord(1), record(1, U"新", 1, 1, 1, 1, 1));
  EXPECT_FALSE(fileExists(journalPath(folder.path())));
}

// The files changed after the press was cut off, so the journal no longer describes them:
// applying it would cut, grow or overwrite files it was never written for.
struct ChangedFilesRow {
  const char* name;
  void (*change)(const DataFolder& folder);
};

void PrintTo(const ChangedFilesRow& row, std::ostream* os) {
  *os << row.name;
}

class ChangedFilesTest : public RecoveryTest,
                         public ::testing::WithParamInterface<ChangedFilesRow> {};

TEST_P(ChangedFilesTest, SetAsideTheJournalAndLeaveTheFilesByteForByte) {
  cutOffAPress();
  GetParam().change(folder_);
  const DataFiles changed = dataFilesOf(folder_);
  const Bytes journalBytes = readBytes(journal());
  const std::set<std::string> entries = entriesOf(folder_.path());

  const Recovery recovery = recoverInterruptedPress(posixFileSystem(), folder_.path());

  expectSetAside(recovery, Recovery::Outcome::FilesChanged, folder_, changed, entries);
  EXPECT_EQ(readBytes(recovery.setAsidePath), journalBytes);
  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path()).outcome,
            Recovery::Outcome::NothingToUndo);
  expectPressesTaken(folder_);
}

std::vector<GoodsRecord> hundredRecords() {
  std::vector<GoodsRecord> records;
  for (std::int16_t n = 1; n <= 100; ++n) records.push_back(record(n, U"导入", n, n, n, n, n));
  return records;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChangedFilesTest,
    ::testing::Values(
        ChangedFilesRow{
            "AnImportedLongerStockFile",
            [](const DataFolder& f) { f.writeRecords(f.stockPath(), hundredRecords()); }},
        ChangedFilesRow{
            "AnImportedShorterStockFile",
            [](const DataFolder& f) { f.writeStock({record(1, U"导入", 1, 1, 1, 1, 1)}); }},
        ChangedFilesRow{"BothFilesDeleted",
                        [](const DataFolder& f) {
                          std::filesystem::remove(f.stockPath());
                          std::filesystem::remove(f.salesPath());
                        }},
        ChangedFilesRow{"TheSalesFileDeleted",
                        [](const DataFolder& f) { std::filesystem::remove(f.salesPath()); }},
        // Record 1 was written by the press: its quantity now neither the old 10 nor the new 7.
        ChangedFilesRow{"ARecordHoldingNeitherItsOldNorItsNewBytes",
                        [](const DataFolder& f) { testing::setByte(f.stockPath(), 16, 99); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A journal with the right checksum whose lengths no press can have found: a file grown to
// 10,000,000 bytes or to 2^62 would be the harm.
TEST_F(RecoveryTest, AJournalOfForgedLengthsIsSetAsideAndNoFileGrows) {
  for (const std::uint64_t length : {std::uint64_t{10'000'000}, std::uint64_t{1} << 62}) {
    SCOPED_TRACE(length);
    Journal forged{{{DataFile::Stock, length}},
                   {{DataFile::Stock, 1, RecordBytes{}, RecordBytes{}}}};
    writeBytes(journal(), encodeJournal(forged));
    const std::set<std::string> entries = entriesOf(folder_.path());

    const Recovery recovery = recoverInterruptedPress(posixFileSystem(), folder_.path());

    expectSetAside(recovery, Recovery::Outcome::Damaged, folder_, before_, entries);
    expectPressesTaken(folder_);
    folder_.writeStock(
        {record(1, U"大米", 500, 12, 10, 88, 7), record(2, U"酱油", 250, 6, 5, 31, 9)});
    testing::setByte(folder_.stockPath(), 44, 0xAB);
  }
}

// Two set-aside journals in one second keep both.
TEST_F(RecoveryTest, EverySetAsideJournalIsKept) {
  std::set<std::string> setAside;
  for (int i = 0; i < 3; ++i) {
    writeBytes(journal(), fromHex("4B 56 4A 4F 55 52 4E 33 00 00 00 00 00 00 00 00"));
    setAside.insert(recoverInterruptedPress(posixFileSystem(), folder_.path()).setAsidePath);
  }
  EXPECT_EQ(setAside.size(), 3u);
  for (const std::string& path : setAside) EXPECT_TRUE(fileExists(path)) << path;
}

// A journal of the first format has no new bytes to compare: its files' lengths are checked, so
// it never cuts or grows a file that does not match it; files that do are undone. Its press wrote
// record 2 of the 45-byte stock file, which held 01 .. 16.
TEST_F(RecoveryTest, AJournalOfTheFirstFormatIsCheckedByTheLengthsOfItsFiles) {
  writeBytes(journal(), fromHex(kOneRecordFirstFormatHex));

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path()).outcome,
            Recovery::Outcome::Undone);

  Bytes undone = before_.stock;
  const RecordBytes old = countingBytes();
  std::copy(old.begin(), old.end(), undone.begin() + 22);
  EXPECT_EQ(dataFilesOf(folder_), (DataFiles{undone, before_.sales, false}));

  for (const std::size_t records : {std::size_t{1}, std::size_t{100}}) {
    SCOPED_TRACE(std::to_string(records) + " records copied in");
    writeBytes(journal(), fromHex(kOneRecordFirstFormatHex));
    folder_.writeRecords(folder_.stockPath(), std::vector<GoodsRecord>(records, GoodsRecord{}));
    const DataFiles copiedIn = dataFilesOf(folder_);
    const std::set<std::string> entries = entriesOf(folder_.path());

    expectSetAside(recoverInterruptedPress(posixFileSystem(), folder_.path()),
                   Recovery::Outcome::FilesChanged, folder_, copiedIn, entries);
  }
}

// Something other than a plain file where the journal belongs is set aside without being
// opened: a FIFO would block a read, a folder cannot be read, and either would otherwise keep
// every later press out.
TEST_F(RecoveryTest, AJournalThatIsNoPlainFileIsSetAsideWithoutBlocking) {
  struct Row {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Row rows[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"a folder",
       [](const std::string& path) {
         std::filesystem::create_directory(path);
         writeBytes(path + "/inside", fromHex("01"));
       }},
      {"a dangling link",
       [this](const std::string& path) {
         std::filesystem::create_symlink(folder_.file("nowhere"), path);
       }},
      {"a link to a journal",
       [this](const std::string& path) {
         writeBytes(folder_.file("elsewhere"), encodeJournal(kOneRecord));
         std::filesystem::create_symlink(folder_.file("elsewhere"), path);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.make(journal());
    const std::set<std::string> entries = entriesOf(folder_.path());
    const DataFiles files = dataFilesOf(folder_);

    const Recovery recovery = recoverInterruptedPress(posixFileSystem(), folder_.path());

    expectSetAside(recovery, Recovery::Outcome::Damaged, folder_, files, entries);
    EXPECT_FALSE(fileExists(folder_.file("nowhere")));
    expectPressesTaken(folder_);
    std::filesystem::remove_all(recovery.setAsidePath);
    std::filesystem::remove(folder_.file("elsewhere"));
  }
}

// A journal longer than any press can need is set aside by its length alone: a sparse file of
// 100 GB is never read.
TEST_F(RecoveryTest, AHugeSparseJournalIsSetAsideUnread) {
  writeBytes(journal(), {});
  testing::truncateTo(journal(), std::uint64_t{100} << 30);
  const std::set<std::string> entries = entriesOf(folder_.path());
  // Counts the opens of the journal, the only way to read it.
  struct CountingOpens final : FileSystemWrapper {
    using FileSystemWrapper::FileSystemWrapper;
    std::unique_ptr<File> openFile(const std::string& path) override {
      opens += path.ends_with(kJournalFileName);
      return FileSystemWrapper::openFile(path);
    }
    std::unique_ptr<File> openExisting(const std::string& path) override {
      opens += path.ends_with(kJournalFileName);
      return FileSystemWrapper::openExisting(path);
    }
    int opens = 0;
  } fileSystem{posixFileSystem()};

  const Recovery recovery = recoverInterruptedPress(fileSystem, folder_.path());

  expectSetAside(recovery, Recovery::Outcome::Damaged, folder_, before_, entries);
  EXPECT_EQ(fileSystem.opens, 0);
  expectPressesTaken(folder_);
}

}  // namespace
}  // namespace korvane
