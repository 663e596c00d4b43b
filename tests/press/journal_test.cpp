// The journal of a writing press: its bytes as journal.h lays them out, every kind of damage
// recognised, and the recovery at start that undoes a press cut off after its journal was
// written.
#include "press/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/store_error.h"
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
using testing::sweepChanges;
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
    "4B 56 4A 4F 55 52 4E 33"     // magic
    "45 00 00 00"                 // body length 69
    "30 9D 09 F4"                 // CRC-32 of the header
    "01"                          // one file
    "01 2D 00 00 00 00 00 00 00"  // the stock file, 45 bytes before
    "2D 00 00 00 00 00 00 00"     // and after: record 2 ends at byte 44
    "01 00 00 00"                 // one record
    "01 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16"
    "31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45 46"
    "70 EB E0 63";  // CRC-32 of everything before

// The same press in the journal of the build before: no checksum of the header.
const char* const kOneRecordSecondFormatHex =
    "4B 56 4A 4F 55 52 4E 32"     // magic
    "45 00 00 00"                 // body length 69
    "01"                          // one file
    "01 2D 00 00 00 00 00 00 00"  // the stock file, 45 bytes before
    "2D 00 00 00 00 00 00 00"     // and after
    "01 00 00 00"                 // one record
    "01 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16"
    "31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45 46"
    "CE B4 01 7B";  // CRC-32

// The same press in the first format, which did not say what the press writes.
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

TEST(JournalFormat, AJournalOfTheSecondFormatIsStillReadAndOneOfTheFirstIsNot) {
  EXPECT_EQ(decodeJournal(fromHex(kOneRecordSecondFormatHex)), kOneRecord);
  EXPECT_EQ(decodeJournal(fromHex(kOneRecordFirstFormatHex)), std::nullopt);
  EXPECT_FALSE(isCutOffJournal(fromHex(kOneRecordFirstFormatHex)));
}

// The largest press (every record of both files once) makes a journal of exactly the largest
// length of a press of records alone, and with a table of the longest length before it, of
// exactly the largest length; both read back.
TEST(JournalFormat, TheLargestPressMakesTheLargestJournal) {
  Journal journal{{{DataFile::Stock, kMaxDataFileLength}, {DataFile::Sales, 0}}, {}};
  for (const DataFile file : {DataFile::Stock, DataFile::Sales})
    for (int n = 1; n <= kMaxRecordNumber; ++n)
      journal.records.push_back({file, n, RecordBytes{}, bytesFrom(static_cast<std::uint8_t>(n))});
  ASSERT_EQ(journal.records.size(), kMaxPressRecords);

  const Bytes bytes = encodeJournal(journal);

  EXPECT_EQ(bytes.size(), kMaxRecordsJournalLength);
  EXPECT_EQ(decodeJournal(bytes), journal);

  journal.table = Journal::TableEntry{Bytes(kMaxProductCodeTableLength, 'k'),
                                      kMaxProductCodeTableLength, 0x01020304};
  const Bytes withTable = encodeJournal(journal);
  EXPECT_EQ(withTable.size(), kMaxJournalLength);
  EXPECT_EQ(decodeJournal(withTable), journal);
  EXPECT_TRUE(isCutOffJournal(Bytes(withTable.begin(), withTable.end() - 1)));
}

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

// Every cut of a journal of this format is known as one: its header either is not whole or
// vouches for the length the cut falls short of. A journal of the second format has no such
// header, so a cut of it is damage, never proof. Any flipped bit, or one byte more at the end, is
// damage in both.
TEST(JournalFormat, OnlyACutOfAJournalOfThisFormatIsKnownAsCutOff) {
  struct Row {
    const char* format;
    const char* hex;
    bool cutsAreKnown;
  };
  for (const Row& row : {Row{"this format", kOneRecordHex, true},
                         Row{"the second format", kOneRecordSecondFormatHex, false}}) {
    SCOPED_TRACE(row.format);
    const Bytes whole = fromHex(row.hex);
    // The first 7 bytes of either are the beginning of this format's magic.
    for (std::size_t length = row.cutsAreKnown ? 0 : 8; length < whole.size(); ++length) {
      const Bytes cut(whole.begin(), whole.begin() + length);
      EXPECT_EQ(decodeJournal(cut), std::nullopt) << "cut to " << length << " bytes";
      EXPECT_EQ(isCutOffJournal(cut), row.cutsAreKnown) << "cut to " << length << " bytes";
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        Bytes changed = whole;
        changed[at] ^= static_cast<std::uint8_t>(1 << bit);
        EXPECT_EQ(decodeJournal(changed), std::nullopt) << "byte " << at << " bit " << bit;
        EXPECT_FALSE(isCutOffJournal(changed)) << "byte " << at << " bit " << bit;
      }
    }
    Bytes longer = whole;
    longer.push_back(0);
    EXPECT_EQ(decodeJournal(longer), std::nullopt);
    EXPECT_FALSE(isCutOffJournal(whole));
    EXPECT_FALSE(isCutOffJournal(longer));
  }
  // A header whose checksum is right but which promises more than any press writes.
  EXPECT_FALSE(isCutOffJournal(fromHex("4B 56 4A 4F 55 52 4E 33 F0 FF FF FF 8A 05 1B DE")));
  // Shorter than a header, but not the beginning of this format's magic.
  EXPECT_FALSE(isCutOffJournal(fromHex("4B 56 4A 4F 55 52 4E 32 45 00")));
  EXPECT_FALSE(isCutOffJournal(fromHex("4B 56 58")));
}

// A file left at the journal's name (by a Korvane of another computer, copied in with the folder)
// that is longer than the journal written over it: its tail would make the journal unreadable,
// and the press it guards could not be undone.
TEST(JournalFormat, AJournalWrittenOverALongerFileHoldsItselfAlone) {
  DataFolder folder;
  const std::string path = korvane::DataFolder(folder.path()).journal();
  writeBytes(path, Bytes(5000, 0x5a));
  writeJournal(posixFileSystem(), folder.path(), kOneRecord);
  EXPECT_EQ(readBytes(path), encodeJournal(kOneRecord));
  EXPECT_EQ(decodeJournal(readBytes(path)), kOneRecord);
}

// Journals whose checksum is right but whose contents are not a press's.
TEST(JournalFormat, AWellSummedJournalOfNoPossiblePressIsDamage) {
  struct Row {
    const char* why;
    const char* hex;
  };
  const Row rows[] = {
      {"file code 3",
       "4B 56 4A 4F 55 52 4E 33 45 00 00 00 30 9D 09 F4 01 03 2D 00 00 00 00 00 00 00 2D 00 00 00"
       "00 00 00 00 01 00 00 00 03 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 5C 38 A3 C1"},
      {"record 0",
       "4B 56 4A 4F 55 52 4E 33 45 00 00 00 30 9D 09 F4 01 01 2D 00 00 00 00 00 00 00 2D 00 00 00"
       "00 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F4 29 B9 26"},
      {"a record of a file without its length",
       "4B 56 4A 4F 55 52 4E 33 45 00 00 00 30 9D 09 F4 01 01 2D 00 00 00 00 00 00 00 2D 00 00 00"
       "00 00 00 00 01 00 00 00 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 C8 AF FB E2"},
      {"one file named twice",
       "4B 56 4A 4F 55 52 4E 33 56 00 00 00 41 65 A5 B6 02 01 2D 00 00 00 00 00 00 00 2D 00 00 00"
       "00 00 00 00 01 2D 00 00 00 00 00 00 00 2D 00 00 00 00 00 00 00 01 00 00 00 01 01 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 9C E5 D7 2A"},
      {"no file",
       "4B 56 4A 4F 55 52 4E 33 34 00 00 00 C9 5A 8A 27 00 01 00 00 00 01 02 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 99 6A 1C 8F"},
      {"no record",
       "4B 56 4A 4F 55 52 4E 33 16 00 00 00 7C 3D B1 2D 01 01 2D 00 00 00 00 00 00 00 2D 00 00 00"
       "00 00 00 00 00 00 00 00 DC D5 2D 0D"},
      {"more records than the body holds",
       "4B 56 4A 4F 55 52 4E 33 16 00 00 00 7C 3D B1 2D 01 01 2D 00 00 00 00 00 00 00 2D 00 00 00"
       "00 00 00 00 FF FF FF FF 3F F5 96 D3"},
      {"a byte after the last record",
       "4B 56 4A 4F 55 52 4E 33 46 00 00 00 DE 32 BC E6 01 01 2D 00 00 00 00 00 00 00 2D 00 00 00"
       "00 00 00 00 01 00 00 00 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 6B 76 06 BA"},
      {"a length after that does not follow from the records",
       "4B 56 4A 4F 55 52 4E 33 45 00 00 00 30 9D 09 F4 01 01 2D 00 00 00 00 00 00 00 2E 00 00 00"
       "00 00 00 00 01 00 00 00 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 C1 10 FE 62"},
      {"record 32768",
       "4B 56 4A 4F 55 52 4E 33 45 00 00 00 30 9D 09 F4 01 01 00 00 00 00 00 00 00 00 00 00 0B 00"
       "00 00 00 00 01 00 00 00 01 00 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FB F8 AA BD"},
      {"a length after that does not follow from the records, in the second format",
       "4B 56 4A 4F 55 52 4E 32 45 00 00 00 01 01 2D 00 00 00 00 00 00 00 2E 00 00 00 00 00 00 00"
       "01 00 00 00 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7F 4F 1F 7A"},
      {"record 32768, in the second format",
       "4B 56 4A 4F 55 52 4E 32 45 00 00 00 01 01 00 00 00 00 00 00 00 00 00 00 0B 00 00 00 00 00"
       "01 00 00 00 01 00 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 45 A7 4B A5"},
  };
  for (const Row& row : rows) EXPECT_EQ(decodeJournal(fromHex(row.hex)), std::nullopt) << row.why;

  // Lengths no press can have found: past 32767 records and a partial one.
  for (const std::uint64_t length :
       {kMaxDataFileLength + 1, std::uint64_t{10'000'000}, std::uint64_t{1} << 62}) {
    Journal forged = kOneRecord;
    forged.files[0].lengthBefore = length;
    EXPECT_EQ(decodeJournal(encodeJournal(forged)), std::nullopt) << length;
  }
  Journal longest = kOneRecord;
  longest.files[0].lengthBefore = kMaxDataFileLength;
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

  std::string journal() const { return korvane::DataFolder(folder_.path()).journal(); }

  DataFolder folder_;
  DataFiles before_;
};

TEST_F(RecoveryTest, AWholeJournalUndoesThePressDownToThePartialRecord) {
  cutOffAPress();

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);

  EXPECT_EQ(dataFilesOf(folder_), before_);
  EXPECT_EQ(readBytes(folder_.stockPath()).size(), 45u);
  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::NothingToUndo)
      << "undone twice";
  EXPECT_EQ(dataFilesOf(folder_), before_);
}

TEST_F(RecoveryTest, WithoutAJournalNothingIsTouchedOrCreated) {
  std::filesystem::remove(folder_.salesPath());

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::NothingToUndo);

  EXPECT_EQ(entriesOf(folder_.path()), std::set<std::string>{"data1.dat"});
  EXPECT_EQ(readBytes(folder_.stockPath()), before_.stock);
}

// A rollback the system refuses at any step raises and leaves the journal (or, refused at the
// very end, the files already as before); the start after that finishes the job.
TEST_F(RecoveryTest, ARefusedRecoveryIsFinishedByTheNextStart) {
  // The sweep fails after 99 runs: the recovery never went through.
  const int refused = sweepChanges(
      Cut::Refused,
      [&](CutRun& run) {
        cutOffAPress();
        if (run.through([&](FileSystem& fs) {
              EXPECT_EQ(recoverInterruptedPress(fs, folder_.path(), localTimeNow).outcome,
                        Recovery::Outcome::Undone);
            })) {
          EXPECT_EQ(dataFilesOf(folder_), before_);
          return;
        }
        EXPECT_EQ(run.error()->kind(), ErrorKind::Io) << run.error()->what();
        EXPECT_TRUE(fileExists(journal()) || dataFilesOf(folder_) == before_);
        recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow);
        EXPECT_EQ(dataFilesOf(folder_), before_);
      },
      posixFileSystem(), 99);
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
  EXPECT_EQ(name.rfind(std::string(kJournalFileName) + kSetAsideInfix, 0), 0u) << name;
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
  EXPECT_FALSE(fileExists(korvane::DataFolder(folder.path()).journal()));
}

// A journal of this format cut off while it was written, before the first data write: at any
// length that is shorter than its header or names the lengths of both its files, it goes, and
// the files stay exactly as they are. Between the two it names too little to show that none of
// its press is in the files: it is set aside, the files as they are.
TEST_F(RecoveryTest, AJournalCutOffWhileItWasWrittenIsRemovedAndTheFilesLeftAlone) {
  {
    FaultyFileSystem fileSystem;
    Store store(folder_.path(), fileSystem);
    store.openChannel(5, DataFile::Stock);
    store.openChannel(6, DataFile::Sales);
    fileSystem.crashBefore(Call::Write, 2);  // the journal's write is the first
    EXPECT_THROW(store.commit({{6, 2, record(2, U"大米", 500, 12, 3, 88, 7)},
                               {5, 1, record(1, U"大米", 500, 12, 7, 88, 7)}}),
                 SimulatedCrash);
  }
  const Bytes whole = readBytes(journal());
  ASSERT_TRUE(decodeJournal(whole));
  ASSERT_EQ(dataFilesOf(folder_), (DataFiles{before_.stock, before_.sales, true}));
  const std::size_t header = 16;
  const std::size_t bothLengths = header + 1 + 2 * 17;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    for (const std::string& name : entriesOf(folder_.path()))
      if (name != "data1.dat" && name != "dat2.dat") std::filesystem::remove(folder_.file(name));
    writeBytes(journal(), Bytes(whole.begin(), whole.begin() + length));
    const std::set<std::string> entries = entriesOf(folder_.path());

    const Recovery recovery =
        recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow);

    if (length >= header && length < bothLengths) {
      expectSetAside(recovery, Recovery::Outcome::Damaged, folder_, before_, entries);
      continue;
    }
    EXPECT_EQ(recovery.outcome, Recovery::Outcome::NothingToUndo);
    EXPECT_EQ(dataFilesOf(folder_), before_);
    std::set<std::string> gone = entries;
    gone.erase(kJournalFileName);
    EXPECT_EQ(entriesOf(folder_.path()), gone);
  }
}

// A journal cut short after its press began writing (by 10 bytes, say): the files hold bytes of
// the press, which nothing can undo without the journal's tail. It is set aside and told, and the
// files stay as they are, never silently kept half written.
TEST_F(RecoveryTest, AJournalCutShortAfterItsPressBeganWritingIsSetAsideAndTheFilesLeftAsTheyAre) {
  cutOffAPress();
  const Bytes whole = readBytes(journal());
  const DataFiles torn = dataFilesOf(folder_);
  ASSERT_EQ(torn.sales.size(), 2 * kRecordSize) << "the press's sale is written";
  // From a header alone, which names no file, to the last byte gone.
  for (const std::size_t length :
       {std::size_t{16}, std::size_t{17}, std::size_t{40}, std::size_t{60}, whole.size() - 47,
        whole.size() - 10, whole.size() - 1}) {
    SCOPED_TRACE(length);
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    writeBytes(folder_.stockPath(), torn.stock);
    writeBytes(folder_.salesPath(), torn.sales);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    writeBytes(journal(), cut);
    const std::set<std::string> entries = entriesOf(folder_.path());

    const Recovery recovery =
        recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow);

    expectSetAside(recovery, Recovery::Outcome::Damaged, folder_, torn, entries);
    EXPECT_EQ(readBytes(recovery.setAsidePath), cut);
  }
}

// The same journal cut short while the files show nothing of its press but a stock record
// changed since within its old length: that record is one the press writes, so the journal is
// set aside too.
TEST_F(RecoveryTest, AJournalCutShortWhoseRecordAWriteChangedIsSetAside) {
  cutOffAPress();
  const Bytes whole = readBytes(journal());
  writeBytes(folder_.salesPath(), before_.sales);  // the sale's bytes gone, the stock's kept
  testing::truncateTo(folder_.stockPath(), before_.stock.size());
  const DataFiles files = dataFilesOf(folder_);
  ASSERT_NE(files.stock, before_.stock);
  writeBytes(journal(), Bytes(whole.begin(), whole.end() - 10));
  const std::set<std::string> entries = entriesOf(folder_.path());
  expectSetAside(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow),
                 Recovery::Outcome::Damaged, folder_, files, entries);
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

  const Recovery recovery =
      recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow);

  expectSetAside(recovery, Recovery::Outcome::FilesChanged, folder_, changed, entries);
  EXPECT_EQ(readBytes(recovery.setAsidePath), journalBytes);
  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::NothingToUndo);
  expectPressesTaken(folder_);
}

// Records 1 .. count, record n holding n in every number: what a file copied in holds.
std::vector<GoodsRecord> numberedRecords(int count) {
  std::vector<GoodsRecord> records;
  for (int i = 1; i <= count; ++i) {
    const auto n = static_cast<std::int16_t>(i);
    records.push_back(record(n, U"导入", n, n, n, n, n));
  }
  return records;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChangedFilesTest,
    ::testing::Values(
        ChangedFilesRow{
            "AnImportedLongerStockFile",
            [](const DataFolder& f) { f.writeRecords(f.stockPath(), numberedRecords(100)); }},
        ChangedFilesRow{
            "AnImportedShorterStockFile",
            [](const DataFolder& f) { f.writeStock({record(1, U"导入", 1, 1, 1, 1, 1)}); }},
        // No write of the press reaches past record 3, so not even zeros can lie beyond it.
        ChangedFilesRow{"ZerosPastTheFurthestRecordThePressWrites",
                        [](const DataFolder& f) { testing::truncateTo(f.stockPath(), 88); }},
        ChangedFilesRow{"BothFilesDeleted",
                        [](const DataFolder& f) {
                          std::filesystem::remove(f.stockPath());
                          std::filesystem::remove(f.salesPath());
                        }},
        ChangedFilesRow{"TheSalesFileDeleted",
                        [](const DataFolder& f) { std::filesystem::remove(f.salesPath()); }},
        // Record 1 as the press wrote it, the file cut there: shorter than before the press, which
        // an undo would lengthen with zeros where record 2 lay.
        ChangedFilesRow{"TheStockFileCutShorterThanBeforeThePress",
                        [](const DataFolder& f) { testing::truncateTo(f.stockPath(), 22); }},
        // Record 1 was written by the press: its quantity now neither the old 10 nor the new 7.
        ChangedFilesRow{"ARecordHoldingNeitherItsOldNorItsNewBytes",
                        [](const DataFolder& f) { testing::setByte(f.stockPath(), 16, 99); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A stock-in at a purchase number past the end of the stock file, cut off after its write and
// before the sync: the file lengthened to its record, zeros between.
void cutOffAStockIn(const DataFolder& folder, int purchaseNumber) {
  FaultyFileSystem fileSystem;
  Store store(folder.path(), fileSystem);
  store.openChannel(1, DataFile::Stock);
  fileSystem.crashBefore(Call::Sync, 2);  // the journal's sync is the first
  const auto n = static_cast<std::int16_t>(purchaseNumber);
  EXPECT_THROW(store.commit({{1, purchaseNumber, record(n, U"新货", 1, 1, 1, 1, 1)}}),
               SimulatedCrash);
}

// A stock file copied in after a press was cut off, as one brings files from another computer:
// its bytes past the press's old end are neither the press's record nor the zeros its lengthening
// left, so the journal is not applied, where an undo would cut the file back to that old end.
struct CopiedInRow {
  const char* name;
  int recordsBefore;    // in the stock file when the press began
  int purchaseNumber;   // of the stock-in that was cut off
  int recordsCopiedIn;  // in the stock file copied in since; 0 for none
  Recovery::Outcome outcome;
};

void PrintTo(const CopiedInRow& row, std::ostream* os) {
  *os << row.name;
}

class CopiedInTest : public ::testing::TestWithParam<CopiedInRow> {};

TEST_P(CopiedInTest, OnlyBytesThePressExplainsAreUndone) {
  const CopiedInRow& row = GetParam();
  DataFolder folder;
  folder.writeRecords(folder.stockPath(), numberedRecords(row.recordsBefore));
  const Bytes before = readBytes(folder.stockPath());
  cutOffAStockIn(folder, row.purchaseNumber);
  ASSERT_EQ(readBytes(folder.stockPath()).size(), std::size_t(row.purchaseNumber) * kRecordSize);
  if (row.recordsCopiedIn > 0)
    folder.writeRecords(folder.stockPath(), numberedRecords(row.recordsCopiedIn));
  const DataFiles found = dataFilesOf(folder);
  const std::set<std::string> entries = entriesOf(folder.path());

  const Recovery recovery = recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow);

  if (row.outcome == Recovery::Outcome::Undone) {
    EXPECT_EQ(recovery.outcome, Recovery::Outcome::Undone);
    EXPECT_EQ(readBytes(folder.stockPath()), before);
    EXPECT_FALSE(fileExists(korvane::DataFolder(folder.path()).journal()));
  } else {
    expectSetAside(recovery, row.outcome, folder, found, entries);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CopiedInTest,
    ::testing::Values(CopiedInRow{"ThreeHundredRecordsAfterAStockInAt500OnFive", 5, 500, 300,
                                  Recovery::Outcome::FilesChanged},
                      CopiedInRow{"AHundredRecordsAfterAStockInAt500OnAnEmptyFile", 0, 500, 100,
                                  Recovery::Outcome::FilesChanged},
                      CopiedInRow{"AFileAsLongAsThePressLeftItWithARecordBetween", 5, 500, 500,
                                  Recovery::Outcome::FilesChanged},
                      CopiedInRow{"NothingCopiedInTheLengtheningIsUndone", 5, 500, 0,
                                  Recovery::Outcome::Undone}),
    [](const auto& info) { return std::string(info.param.name); });

// A data file that is a link to a real file elsewhere: the press wrote through the link, so the
// check and the undo follow it, and the link stays a link.
TEST(LinkedDataFileTest, APressCutOffThroughALinkIsUndoneInTheFileItNames) {
  DataFolder folder;
  testing::TempFolder elsewhere;
  const std::string real = elsewhere.file("stock.dat");
  folder.writeRecords(real, numberedRecords(3));
  std::filesystem::create_symlink(real, folder.stockPath());
  const Bytes before = readBytes(real);
  cutOffAStockIn(folder, 7);
  ASSERT_NE(readBytes(real), before);

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);

  EXPECT_EQ(readBytes(real), before);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.stockPath()));
  EXPECT_FALSE(fileExists(korvane::DataFolder(folder.path()).journal()));
}

// A press that only wrote over records (no file grew) is undone for good: each file the undo
// wrote is synced before the journal goes, or a power loss after the start would bring the
// half-done press back with no journal left to undo it.
TEST_F(RecoveryTest, TheUndoOfAPressThatOnlyWroteOverRecordsSurvivesAPowerLoss) {
  {
    FaultyFileSystem fileSystem;
    Store store(folder_.path(), fileSystem);
    store.openChannel(5, DataFile::Stock);
    store.openChannel(6, DataFile::Sales);
    fileSystem.crashBefore(Call::Sync, 2);
    EXPECT_THROW(store.commit({{6, 1, record(1, U"大米", 500, 12, 1, 88, 7)},
                               {5, 2, record(2, U"酱油", 250, 6, 4, 31, 9)}}),
                 SimulatedCrash);
  }
  ASSERT_NE(dataFilesOf(folder_).stock, before_.stock);
  ASSERT_NE(dataFilesOf(folder_).sales, before_.sales);
  FaultyFileSystem fileSystem;

  EXPECT_EQ(recoverInterruptedPress(fileSystem, folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);
  fileSystem.powerLoss();

  EXPECT_EQ(dataFilesOf(folder_), before_);
  EXPECT_FALSE(fileExists(journal()));
}

// The largest press, every record of both full files once, journals at exactly the largest
// length, and cut off it is undone at the next start; one write more is refused unwritten.
TEST(LargestPressTest, IsJournalledAndUndoneAtItsMaximum) {
  DataFolder folder;
  folder.writeRecords(folder.stockPath(), numberedRecords(kMaxRecordNumber));
  folder.writeRecords(folder.salesPath(), numberedRecords(kMaxRecordNumber));
  const DataFiles before = dataFilesOf(folder);
  std::vector<RecordWrite> writes;
  for (const int channel : {5, 6})
    for (int n = 1; n <= kMaxRecordNumber; ++n)
      writes.push_back({channel, n, record(static_cast<std::int16_t>(n), U"改", 2, 2, 2, 2, 2)});
  ASSERT_EQ(writes.size(), kMaxPressRecords);
  {
    FaultyFileSystem fileSystem;
    Store store(folder.path(), fileSystem);
    store.openChannel(5, DataFile::Stock);
    store.openChannel(6, DataFile::Sales);
    std::vector<RecordWrite> oneTooMany = writes;
    oneTooMany.push_back(writes.front());
    EXPECT_THROW(store.commit(oneTooMany), StoreError);
    EXPECT_EQ(fileSystem.calls(Call::Change), 0);
    fileSystem.crashBefore(Call::Sync, 2);
    EXPECT_THROW(store.commit(writes), SimulatedCrash);
  }
  EXPECT_EQ(readBytes(korvane::DataFolder(folder.path()).journal()).size(),
            kMaxRecordsJournalLength);

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);

  EXPECT_EQ(dataFilesOf(folder), before);
}

// A journal with the right checksum whose lengths no press can have found: a file grown to
// 10,000,000 bytes or to 2^62 would be the harm.
TEST_F(RecoveryTest, AJournalOfForgedLengthsIsSetAsideAndNoFileGrows) {
  for (const std::uint64_t length : {std::uint64_t{10'000'000}, std::uint64_t{1} << 62}) {
    SCOPED_TRACE(length);
    Journal forged{{{DataFile::Stock, length}},
                   {{DataFile::Stock, 1, RecordBytes{}, RecordBytes{}}}};
    writeBytes(journal(), encodeJournal(forged));
    const std::set<std::string> entries = entriesOf(folder_.path());

    const Recovery recovery =
        recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow);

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
    setAside.insert(
        recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).setAsidePath);
  }
  EXPECT_EQ(setAside.size(), 3u);
  for (const std::string& path : setAside) EXPECT_TRUE(fileExists(path)) << path;
}

// A journal of the second format, whole and summed right, is applied under the same check of every
// byte as one of this format. Its press wrote record 2 of the 45-byte stock file, which held
// 01 .. 16, with 31 .. 46.
TEST_F(RecoveryTest, AWholeJournalOfTheSecondFormatIsAppliedUnderTheSameCheck) {
  Bytes pressed = before_.stock;
  const RecordBytes written = bytesFrom(0x31);
  std::copy(written.begin(), written.end(), pressed.begin() + 22);
  writeBytes(folder_.stockPath(), pressed);
  writeBytes(journal(), fromHex(kOneRecordSecondFormatHex));

  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);

  Bytes undone = before_.stock;
  const RecordBytes old = countingBytes();
  std::copy(old.begin(), old.end(), undone.begin() + 22);
  EXPECT_EQ(dataFilesOf(folder_), (DataFiles{undone, before_.sales, false}));

  // The same journal against a stock file whose record 2 holds neither: set aside.
  writeBytes(journal(), fromHex(kOneRecordSecondFormatHex));
  testing::setByte(folder_.stockPath(), 30, 0x77);
  const DataFiles changed = dataFilesOf(folder_);
  const std::set<std::string> entries = entriesOf(folder_.path());
  expectSetAside(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow),
                 Recovery::Outcome::FilesChanged, folder_, changed, entries);
}

// A journal that proves nothing about when it was cut off, or that cannot be checked against the
// files, is set aside and told, never removed unseen: a journal of the second format cut short (it
// has no header of its own to vouch for its length) and one of the first format (it does not say
// what its press wrote, so "length before 0" would empty the file), whatever the files hold.
TEST_F(RecoveryTest, AJournalOfAnEarlierFormatThatCannotBeCheckedIsSetAside) {
  struct Row {
    const char* what;
    Bytes bytes;
  };
  const Bytes second = fromHex(kOneRecordSecondFormatHex);
  const Row rows[] = {
      {"the second format cut after its magic", Bytes(second.begin(), second.begin() + 8)},
      {"the second format one byte short", Bytes(second.begin(), second.end() - 1)},
      {"the first format, whole", fromHex(kOneRecordFirstFormatHex)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    writeBytes(journal(), row.bytes);
    const std::set<std::string> entries = entriesOf(folder_.path());

    const Recovery recovery =
        recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow);

    expectSetAside(recovery, Recovery::Outcome::Damaged, folder_, before_, entries);
    EXPECT_EQ(readBytes(recovery.setAsidePath), row.bytes);
    std::filesystem::remove(recovery.setAsidePath);
  }
}

// One bit flipped in any field of the journal a cut-off press left: the journal is set aside
// whole and the clerk told; it is never taken as cut off (which would remove it and leave the
// half-done press unseen), and nothing is written to the files.
TEST_F(RecoveryTest, AFlippedBitInAnyFieldSetsTheJournalAside) {
  cutOffAPress();
  const Bytes whole = readBytes(journal());
  const DataFiles halfDone = dataFilesOf(folder_);
  struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
  };
  // Both files and three records: 16 bytes of header, then the body.
  const Field fields[] = {
      {"magic", 0, 8},
      {"body length", 8, 4},
      {"header checksum", 12, 4},
      {"file count", 16, 1},
      {"first file's code", 17, 1},
      {"first file's length before", 18, 8},
      {"first file's length after", 26, 8},
      {"second file's length before", 35, 8},
      {"record count", 51, 4},
      {"first record's file", 55, 1},
      {"first record's number", 56, 2},
      {"first record's old bytes", 58, 22},
      {"first record's new bytes", 80, 22},
      {"last record's new bytes", whole.size() - 4 - 22, 22},
      {"checksum", whole.size() - 4, 4},
  };
  ASSERT_EQ(whole.size(), 16 + 1 + 2 * 17 + 4 + 3 * 47 + 4u);
  for (const Field& field : fields) {
    // The lowest bit of the field's first byte and the highest of its last.
    for (const auto& [at, bit] :
         {std::pair{field.offset, 0}, std::pair{field.offset + field.width - 1, 7}}) {
      SCOPED_TRACE(std::string(field.name) + ", byte " + std::to_string(at));
      Bytes flipped = whole;
      flipped[at] ^= static_cast<std::uint8_t>(1 << bit);
      writeBytes(journal(), flipped);
      const std::set<std::string> entries = entriesOf(folder_.path());

      const Recovery recovery =
          recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow);

      expectSetAside(recovery, Recovery::Outcome::Damaged, folder_, halfDone, entries);
      EXPECT_EQ(readBytes(recovery.setAsidePath), flipped);
      std::filesystem::remove(recovery.setAsidePath);
    }
  }
}

// A journal whose setting aside the system refuses stays where it is, whole, and the error is
// raised; the next start sets it aside.
TEST_F(RecoveryTest, ARefusedSettingAsideLeavesTheJournalForTheNextStart) {
  const Bytes damaged = fromHex("4B 56 4A 4F 55 52 4E 33 00 00 00 00 00 00 00 00");
  writeBytes(journal(), damaged);
  const std::set<std::string> entries = entriesOf(folder_.path());
  FaultyFileSystem fileSystem;
  fileSystem.failCall(Call::Rename, 1, EIO);

  EXPECT_THROW(recoverInterruptedPress(fileSystem, folder_.path(), localTimeNow), StoreError);

  EXPECT_EQ(entriesOf(folder_.path()), entries);
  EXPECT_EQ(readBytes(journal()), damaged);
  EXPECT_EQ(dataFilesOf(folder_), (DataFiles{before_.stock, before_.sales, true}));
  expectSetAside(recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow),
                 Recovery::Outcome::Damaged, folder_, before_, entries);
}

// Setting aside never renames over an entry already at the name it picks, be it a file kept
// from before or a dangling link; the next free name is taken.
TEST_F(RecoveryTest, SettingAsideNeverReplacesWhatLiesAtItsName) {
  const Clock clock = [] { return LocalTime{2026, 3, 7, 10, 30, 5}; };
  const std::string base = folder_.file("korvane.journal.set-aside-20260307-103005");
  const std::vector<std::string> taken = {base, base + "-2", base + "-3"};
  writeBytes(taken[0], fromHex("01 02 03"));
  std::filesystem::create_symlink(folder_.file("nowhere"), taken[1]);
  writeBytes(taken[2], fromHex("04 05"));
  const Bytes damaged = fromHex("4B 56 4A 4F 55 52 4E 33 00 00 00 00 00 00 00 00");
  writeBytes(journal(), damaged);

  const Recovery recovery = recoverInterruptedPress(posixFileSystem(), folder_.path(), clock);

  EXPECT_EQ(recovery.outcome, Recovery::Outcome::Damaged);
  EXPECT_EQ(recovery.setAsidePath, base + "-4");
  EXPECT_EQ(readBytes(recovery.setAsidePath), damaged);
  EXPECT_EQ(readBytes(taken[0]), fromHex("01 02 03"));
  EXPECT_TRUE(std::filesystem::is_symlink(taken[1]));
  EXPECT_EQ(readBytes(taken[2]), fromHex("04 05"));
  EXPECT_FALSE(fileExists(journal()));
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

    const Recovery recovery =
        recoverInterruptedPress(posixFileSystem(), folder_.path(), localTimeNow);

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

  const Recovery recovery = recoverInterruptedPress(fileSystem, folder_.path(), localTimeNow);

  expectSetAside(recovery, Recovery::Outcome::Damaged, folder_, before_, entries);
  EXPECT_EQ(fileSystem.opens, 0);
  expectPressesTaken(folder_);
}

}  // namespace
}  // namespace korvane
