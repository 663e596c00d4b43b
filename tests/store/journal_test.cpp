// The journal of a writing press: its bytes as journal.h lays them out, every kind of damage
// recognised, and the recovery at start that undoes a press cut off after its journal was
// written.
#include "store/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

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
using testing::raisedError;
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

// The stock file was 45 bytes long; the press was to write its record 2, which held 01 .. 16.
const Journal kOneRecord{{{DataFile::Stock, 45}}, {{DataFile::Stock, 2, countingBytes()}}};
const char* const kOneRecordHex =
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

TEST(JournalFormat, BothFilesAndManyRecordsComeBackAsWritten) {
  Journal journal{{{DataFile::Sales, 0}, {DataFile::Stock, 720874}}, {}};
  for (int n : {1, 32767, 2, 2}) {
    RecordBytes bytes;
    bytes.fill(static_cast<std::uint8_t>(n));
    journal.records.push_back({n % 2 ? DataFile::Stock : DataFile::Sales, n, bytes});
  }
  EXPECT_EQ(decodeJournal(encodeJournal(journal)), journal);
}

// A journal cut off anywhere, or with any byte changed, or one more at its end, is damage.
TEST(JournalFormat, EveryCutAndEveryChangedByteIsDamage) {
  const Bytes whole = fromHex(kOneRecordHex);
  for (std::size_t length = 0; length < whole.size(); ++length)
    EXPECT_EQ(decodeJournal(Bytes(whole.begin(), whole.begin() + length)), std::nullopt)
        << "cut to " << length << " bytes";
  for (std::size_t at = 0; at < whole.size(); ++at) {
    Bytes changed = whole;
    changed[at] ^= 0x40;
    EXPECT_EQ(decodeJournal(changed), std::nullopt) << "byte " << at << " changed";
  }
  Bytes longer = whole;
  longer.push_back(0);
  EXPECT_EQ(decodeJournal(longer), std::nullopt);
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
  };
  for (const Row& row : rows) EXPECT_EQ(decodeJournal(fromHex(row.hex)), std::nullopt) << row.why;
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

  EXPECT_TRUE(recoverInterruptedPress(posixFileSystem(), folder_.path()));

  EXPECT_EQ(dataFilesOf(folder_), before_);
  EXPECT_EQ(readBytes(folder_.stockPath()).size(), 45u);
  EXPECT_FALSE(recoverInterruptedPress(posixFileSystem(), folder_.path())) << "undone twice";
  EXPECT_EQ(dataFilesOf(folder_), before_);
}

TEST_F(RecoveryTest, WithoutAJournalNothingIsTouchedOrCreated) {
  std::filesystem::remove(folder_.salesPath());

  EXPECT_FALSE(recoverInterruptedPress(posixFileSystem(), folder_.path()));

  EXPECT_EQ(entriesOf(folder_.path()), std::set<std::string>{"data1.dat"});
  EXPECT_EQ(readBytes(folder_.stockPath()), before_.stock);
}

// Any journal that is not whole was cut off before the first data write: it goes, and the
// files stay exactly as they are.
TEST_F(RecoveryTest, ADamagedJournalIsRemovedAndTheFilesLeftAlone) {
  const Bytes whole = fromHex(kOneRecordHex);
  for (const std::size_t length : {std::size_t{0}, std::size_t{11}, whole.size() - 1}) {
    writeBytes(journal(), Bytes(whole.begin(), whole.begin() + length));

    EXPECT_FALSE(recoverInterruptedPress(posixFileSystem(), folder_.path())) << length;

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
      EXPECT_TRUE(recoverInterruptedPress(fileSystem, folder_.path()));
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

// Something other than a plain file where the journal belongs is an error, at once.
TEST_F(RecoveryTest, AJournalThatIsNoPlainFileIsAnErrorWithoutBlocking) {
  ASSERT_EQ(::mkfifo(journal().c_str(), 0644), 0);
  const auto recover = [&] { recoverInterruptedPress(posixFileSystem(), folder_.path()); };
  EXPECT_EQ(raisedError(recover).kind(), ErrorKind::Io);
  std::filesystem::remove(journal());
  std::filesystem::create_directory(journal());
  EXPECT_EQ(raisedError(recover).kind(), ErrorKind::Io);
  EXPECT_EQ(dataFilesOf(folder_).stock, before_.stock);
}

// A link to nowhere holds no press; left there, it would keep every press out.
TEST_F(RecoveryTest, ADanglingLinkWhereTheJournalBelongsIsRemoved) {
  std::filesystem::create_symlink(folder_.file("nowhere"), journal());

  EXPECT_FALSE(recoverInterruptedPress(posixFileSystem(), folder_.path()));

  EXPECT_FALSE(fileExists(journal()));
  EXPECT_FALSE(fileExists(folder_.file("nowhere")));
  EXPECT_EQ(dataFilesOf(folder_), before_);
}

}  // namespace
}  // namespace korvane
