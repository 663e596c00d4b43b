// The press that writes a record and the table of product codes with it, as a stock-in of a new
// code does: all or nothing at every cut (a kill, a power loss, a refused call), with the next
// start's recovery; the table created where there was none and replaced where there was one,
// never written through a link; refused over a table that is not whole; and the journal that
// carries the table laid out as journal.h says, beside the journals of the format before it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_fields.h"
#include "base/store_error.h"
#include "disk/framed_file.h"
#include "press/journal.h"
#include "press/product_codes_file.h"
#include "press/store.h"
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
using testing::FaultyFileSystem;
using testing::fileExists;
using testing::PressUnderTest;
using testing::raisedError;
using testing::readBytes;
using testing::record;
using testing::SimulatedCrash;
using testing::sweepChanges;
using testing::writeBytes;

constexpr int kChannel = 3;

ProductCode code(const char* digits) {
  return *ProductCode::fromDigits(digits);
}

ProductCodeTable tableOf(const std::vector<std::pair<const char*, std::int16_t>>& rows) {
  ProductCodeTable table;
  for (const auto& [digits, shortBarcode] : rows)
    EXPECT_TRUE(table.add(code(digits), shortBarcode));
  return table;
}

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

std::string tablePath(const DataFolder& folder) {
  return folder.file(kProductCodesFileName);
}

std::string stagedPath(const DataFolder& folder) {
  return temporaryOf(tablePath(folder));
}

// The shop's table before the press, where it has one: an EAN-8 booked in under 1.
const ProductCodeTable kOldTable = tableOf({{"12345670", 1}});
// The press books a bottle of water in by its EAN-13 under short barcode 2.
const ProductCodeTable kNewTable = tableOf({{"12345670", 1}, {"6901234567892", 2}});
const GoodsRecord kWater = record(2, U"矿泉水", 550, 2, 24, 7, 2);

void prepareStock(const DataFolder& folder) {
  folder.writeStock({record(1, U"大米", 500, 12, 10, 88, 1)});
  folder.writeSales({record(1, U"大米", 500, 12, 2, 88, 1)});
}

// A stock-in of a new code: record 2 of the stock file and the table with the code in it.
PressUnderTest stockInByCode(bool tableBefore) {
  return {
      .prepare =
          [tableBefore](const DataFolder& folder) {
            prepareStock(folder);
            if (tableBefore)
              writeBytes(tablePath(folder), bytesOf(encodeProductCodeTable(kOldTable)));
          },
      .load = [](Store& store) { store.openChannel(kChannel, DataFile::Stock); },
      .press =
          [](Store& store) {
            store.commit({{kChannel, 2, kWater}}, kNewTable);
          },
  };
}

struct Scene {
  const char* name;
  bool tableBefore;
};

void PrintTo(const Scene& scene, std::ostream* os) {
  *os << scene.name;
}

class TablePressTest : public ::testing::TestWithParam<Scene> {
 protected:
  PressUnderTest press() const { return stockInByCode(GetParam().tableBefore); }
};

// The press without a fault: the record and the new table, and nothing left beside them.
TEST_P(TablePressTest, WritesTheRecordAndTheWholeNewTable) {
  DataFolder folder;
  press().prepare(folder);
  const DataFiles before = dataFilesOf(folder);
  EXPECT_EQ(before.table.has_value(), GetParam().tableBefore);
  {
    Store store(folder.path());
    press().load(store);
    press().press(store);
    EXPECT_EQ(store.productCodes(), kNewTable);
  }
  DataFiles expected = before;
  expected.stock = testing::recordBytes({record(1, U"大米", 500, 12, 10, 88, 1), kWater});
  expected.table = bytesOf(encodeProductCodeTable(kNewTable));
  EXPECT_EQ(dataFilesOf(folder), expected);
}

TEST_P(TablePressTest, KilledAtEveryStepIsAllOrNothingAfterTheNextStart) {
  EXPECT_GT(testing::sweepKills(press()), 10);
}

TEST_P(TablePressTest, ThePowerLostAtEveryStepIsAllOrNothingAfterTheNextStart) {
  EXPECT_GT(testing::sweepPowerLosses(press()), 10);
}

// A power loss at every step while a refused sync sets off the press's own undo.
TEST_P(TablePressTest, ThePowerLostInThePresssOwnUndoIsAllOrNothing) {
  for (const int sync : {2, 3, 4}) {
    SCOPED_TRACE("sync " + std::to_string(sync) + " refused");
    testing::sweepPowerLosses(press(),
                              [sync](FaultyFileSystem& fs) { fs.failCall(Call::Sync, sync, EIO); });
  }
}

// Until a folder is synced its changes may reach the disk in any order: here every removal not
// yet synced has reached it, while every entry made since the last sync is lost. Were the table's
// rename not on the disk before the journal's removal, the journal would be gone and the records
// new beside the old table (or none).
TEST_P(TablePressTest, ThePowerLostWithEveryUnsyncedRemovalOnTheDiskIsAllOrNothing) {
  DataFiles before, after;
  {
    DataFolder folder;
    press().prepare(folder);
    before = dataFilesOf(folder);
    Store store(folder.path());
    press().load(store);
    press().press(store);
    store.closeAll();
    after = dataFilesOf(folder);
  }
  bool sawAfter = false;
  const int cuts = sweepChanges(Cut::Crash, [&](CutRun& run) {
    DataFolder folder;
    press().prepare(folder);
    bool through = false;
    {
      Store store(folder.path(), run.fileSystem());
      press().load(store);
      through = run.through([&](FileSystem&) { press().press(store); });
    }
    run.fileSystem().powerLoss([](const std::string&) { return true; });
    recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow);
    const DataFiles now = dataFilesOf(folder);
    if (through || now == after) {
      sawAfter = sawAfter || !through;
      EXPECT_EQ(now, after);
    } else {
      EXPECT_EQ(now, before);
    }
  });
  EXPECT_GT(cuts, 10);
  EXPECT_TRUE(sawAfter) << "no cut fell after the journal's removal";
}

TEST_P(TablePressTest, ARefusedCallAtEveryStepIsAllOrNothing) {
  for (const bool fromThenOn : {false, true}) {
    SCOPED_TRACE(fromThenOn ? "every change refused from then on" : "one change refused");
    EXPECT_GT(testing::sweepRefusedCall(
                  press(),
                  [fromThenOn](FaultyFileSystem& fs, int n) {
                    fs.failCall(Call::Change, n, EIO, fromThenOn);
                  },
                  ErrorKind::Io),
              10);
  }
}

// The undo at the next start, cut off at each of its own steps, is finished by the start after:
// the old table is created new at the staged name, synced, and renamed over the new one.
TEST_P(TablePressTest, TheUndoAtStartCutOffAtEveryStepIsFinishedByTheNextStart) {
  for (const Cut cut : {Cut::PowerLoss, Cut::Kill, Cut::Refused}) {
    SCOPED_TRACE(testing::cutName(cut));
    DataFiles before;
    const int cuts = sweepChanges(cut, [&](CutRun& run) {
      DataFolder folder;
      press().prepare(folder);
      before = dataFilesOf(folder);
      {
        // Cut off once the table has taken its name, before the journal goes.
        FaultyFileSystem fileSystem;
        Store store(folder.path(), fileSystem);
        press().load(store);
        fileSystem.crashBefore(Call::Remove, 1);
        EXPECT_THROW(press().press(store), SimulatedCrash);
      }
      ASSERT_EQ(dataFilesOf(folder).table, bytesOf(encodeProductCodeTable(kNewTable)));
      if (run.through([&](FileSystem& fs) {
            EXPECT_EQ(recoverInterruptedPress(fs, folder.path(), localTimeNow).outcome,
                      Recovery::Outcome::Undone);
          })) {
        EXPECT_EQ(dataFilesOf(folder), before);
        return;
      }
      // Cut off after the journal's removal, the undo had nothing left to do.
      EXPECT_NE(recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow).outcome,
                Recovery::Outcome::FilesChanged);
      EXPECT_EQ(dataFilesOf(folder), before);
    });
    EXPECT_GT(cuts, 2);
  }
}

// A refusal once the new table has its name (the folder's sync after the rename, the journal's
// removal) undoes the press at once, the table with the records, so that until the next start
// every read agrees with the error the clerk is shown; the journal stays for that start.
TEST_P(TablePressTest, ARefusalOnceTheNewTableStandsPutsTheOldOneBackAtOnce) {
  struct Row {
    const char* name;
    Call call;
    int n;
  };
  for (const Row& row : {Row{"the folder's sync after the rename", Call::FolderSync, 2},
                         Row{"the journal's removal", Call::Remove, 1}}) {
    SCOPED_TRACE(row.name);
    DataFolder folder;
    press().prepare(folder);
    const DataFiles before = dataFilesOf(folder);
    FaultyFileSystem fileSystem;
    Store store(folder.path(), fileSystem);
    press().load(store);
    fileSystem.failCall(row.call, row.n, EIO);
    EXPECT_THROW(press().press(store), StoreError);
    EXPECT_EQ(store.productCodes(), GetParam().tableBefore ? kOldTable : ProductCodeTable{});
    DataFiles left = before;
    left.journal = true;
    EXPECT_EQ(dataFilesOf(folder), left);
    EXPECT_TRUE(store.needsRestart());
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TablePressTest,
                         ::testing::Values(Scene{"CreatedWhereThereWasNone", false},
                                           Scene{"ReplacedWhereThereWasOne", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link at the staged name, planted to lead the new table into another file: it is removed and
// the table created new, in the press and in the undo at start alike; the file it led to keeps
// every byte.
TEST(TablePressLinks, ALinkAtTheStagedNameIsNeverWrittenThrough) {
  DataFolder folder;
  testing::TempFolder elsewhere;
  const std::string victim = elsewhere.file("victim.txt");
  const Bytes victimBytes = bytesOf("the shop's own notes\n");
  stockInByCode(true).prepare(folder);
  writeBytes(victim, victimBytes);
  std::filesystem::create_symlink(victim, stagedPath(folder));
  {
    Store store(folder.path());
    stockInByCode(true).load(store);
    stockInByCode(true).press(store);
  }
  EXPECT_EQ(readBytes(victim), victimBytes);
  EXPECT_EQ(readBytes(tablePath(folder)), bytesOf(encodeProductCodeTable(kNewTable)));
  EXPECT_FALSE(std::filesystem::is_symlink(tablePath(folder)));
  EXPECT_FALSE(dataFilesOf(folder).stagedTable);

  // Cut off once the new table stands; the link planted again before the next start's undo.
  DataFolder cut;
  stockInByCode(true).prepare(cut);
  const DataFiles before = dataFilesOf(cut);
  {
    FaultyFileSystem fileSystem;
    Store store(cut.path(), fileSystem);
    stockInByCode(true).load(store);
    fileSystem.crashBefore(Call::Remove, 1);
    EXPECT_THROW(stockInByCode(true).press(store), SimulatedCrash);
  }
  std::filesystem::create_symlink(victim, stagedPath(cut));
  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), cut.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);
  EXPECT_EQ(readBytes(victim), victimBytes);
  EXPECT_EQ(dataFilesOf(cut), before);
  EXPECT_FALSE(std::filesystem::is_symlink(tablePath(cut)));
}

// What lies at the table's name and is no whole table: the press is refused before any change to
// the disk, and every file, the link's target among them, keeps its bytes.
TEST(TablePressRefusals, ATableThatIsNotWholeIsNeverWrittenOver) {
  testing::TempFolder elsewhere;
  const std::string linked = elsewhere.file("table.txt");
  std::string badSum = encodeProductCodeTable(kOldTable);
  badSum[badSum.find("12345670")] = '8';  // 82345670: its check line no longer holds
  struct Row {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const Row rows[] = {
      {"not a table", [](const std::string& p) { writeBytes(p, bytesOf("milk 3\n")); }},
      {"a bad checksum", [&](const std::string& p) { writeBytes(p, bytesOf(badSum)); }},
      {"cut short",
       [](const std::string& p) {
         const std::string whole = encodeProductCodeTable(kOldTable);
         writeBytes(p, bytesOf(whole.substr(0, whole.size() - 4)));
       }},
      {"a link to a whole table",
       [&](const std::string& p) {
         writeBytes(linked, bytesOf(encodeProductCodeTable(kOldTable)));
         std::filesystem::create_symlink(linked, p);
       }},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"longer than any table",
       [](const std::string& p) { writeBytes(p, Bytes(kMaxProductCodeTableLength + 1, '1')); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder;
    prepareStock(folder);
    row.make(tablePath(folder));
    const DataFiles before = dataFilesOf(folder);
    const Bytes linkedBefore = readBytes(linked);
    FaultyFileSystem fileSystem;
    Store store(folder.path(), fileSystem);
    store.openChannel(kChannel, DataFile::Stock);
    const StoreError error = raisedError([&] { store.commit({{kChannel, 2, kWater}}, kNewTable); });
    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_TRUE(error.context().starts_with(tablePath(folder) + "：")) << error.context();
    EXPECT_TRUE(error.context().ends_with(kDamagedProductCodesRefusal)) << error.context();
    EXPECT_EQ(fileSystem.calls(Call::Change), 0);
    EXPECT_EQ(dataFilesOf(folder), before);
    EXPECT_EQ(readBytes(linked), linkedBefore);
    EXPECT_FALSE(store.needsRestart());
    // The next press of records alone is taken.
    store.commit({{kChannel, 2, kWater}});
    EXPECT_EQ(folder.stockRecord(2), kWater);
  }
}

// A folder at the staged name, which no removal of a file takes away: refused before the journal,
// so no journal is left for the start to set aside, and the next press of records is taken.
TEST(TablePressRefusals, AFolderAtTheStagedNameIsRefusedBeforeAnythingIsWritten) {
  DataFolder folder;
  stockInByCode(true).prepare(folder);
  std::filesystem::create_directory(stagedPath(folder));
  const DataFiles before = dataFilesOf(folder);
  FaultyFileSystem fileSystem;
  Store store(folder.path(), fileSystem);
  stockInByCode(true).load(store);
  const StoreError error = raisedError([&] { stockInByCode(true).press(store); });
  EXPECT_EQ(error.kind(), ErrorKind::Io);
  EXPECT_EQ(error.systemText(), kNotAPlainFile);
  EXPECT_EQ(fileSystem.calls(Call::Change), 0);
  EXPECT_EQ(dataFilesOf(folder), before);
  EXPECT_FALSE(store.needsRestart());
}

// The refusals a press of records has come before the table is looked at, and write nothing.
TEST(TablePressRefusals, TheStoresOwnRefusalsHoldForAPressWithTheTable) {
  DataFolder folder;
  stockInByCode(true).prepare(folder);
  const DataFiles before = dataFilesOf(folder);
  {
    Store store(folder.path());
    store.makeReadOnly();
    store.openChannel(kChannel, DataFile::Stock);
    EXPECT_EQ(raisedError([&] {
                store.commit({{kChannel, 2, kWater}}, kNewTable);
              }).context(),
              kReadOnlyRefusal);
  }
  {
    Store store(folder.path());
    store.openChannel(kChannel, DataFile::Stock);
    EXPECT_EQ(raisedError([&] {
                store.commit({{kChannel, 0, kWater}}, kNewTable);
              }).kind(),
              ErrorKind::BadRecordNumber);
    // A journal left behind: the restart rule.
    writeBytes(folder.file(kJournalFileName), bytesOf("KV"));
    EXPECT_EQ(raisedError([&] {
                store.commit({{kChannel, 2, kWater}}, kNewTable);
              }).context(),
              kRestartNeededMessage);
    std::filesystem::remove(folder.file(kJournalFileName));
  }
  {
    Store store(folder.path());
    store.openChannel(kChannel, DataFile::Stock);
    std::filesystem::rename(folder.stockPath(), folder.file("moved.dat"));
    writeBytes(folder.stockPath(), before.stock);
    EXPECT_TRUE(raisedError([&] {
                  store.commit({{kChannel, 2, kWater}}, kNewTable);
                })
                    .context()
                    .ends_with(kDataFileReplacedRefusal));
  }
  {
    Store store(folder.path());
    store.openChannel(kChannel, DataFile::Stock);
    EXPECT_THROW(store.commit({}, kNewTable), std::invalid_argument);
  }
  EXPECT_EQ(dataFilesOf(folder), before);
}

// A new table byte for byte the one there, or an empty one where there is none, leaves the
// table's file alone: the press journals its records as a press of records alone.
TEST(TablePressUnchanged, ATableThatDoesNotChangeIsNotWritten) {
  for (const bool tableBefore : {false, true}) {
    SCOPED_TRACE(tableBefore ? "the same table" : "an empty table where there is none");
    DataFolder folder;
    stockInByCode(tableBefore).prepare(folder);
    const DataFiles before = dataFilesOf(folder);
    FaultyFileSystem fileSystem;
    Store store(folder.path(), fileSystem);
    store.openChannel(kChannel, DataFile::Stock);
    fileSystem.crashBefore(Call::Remove, 1);
    EXPECT_THROW(
        store.commit({{kChannel, 2, kWater}}, tableBefore ? kOldTable : ProductCodeTable{}),
        SimulatedCrash);
    const Bytes journal = readBytes(folder.file(kJournalFileName));
    EXPECT_EQ(std::string(journal.begin(), journal.begin() + 8), "KVJOURN3");
    EXPECT_EQ(dataFilesOf(folder).table, before.table);
    for (const auto& logged : fileSystem.log()) {
      if (testing::changesDisk(logged.call)) {
        EXPECT_EQ(logged.path.find(kProductCodesFileName), std::string::npos) << logged.path;
      }
    }
  }
}

// The table's part of a journal, byte for byte after the records' part of the same press, and a
// journal of the format before it (records alone) still applied with the table left as it is.
TEST(TableJournalFormat, TheTablesPartFollowsTheRecordsAndTheFormatBeforeIsStillApplied) {
  const Journal records{{{DataFile::Stock, 22}},
                        {{DataFile::Stock, 2, RecordBytes{}, encodeRecord(kWater)}}};
  Journal withTable = records;
  const std::string newTable = encodeProductCodeTable(kNewTable);
  withTable.table = Journal::TableEntry{Bytes{'o', 'l', 'd'}, newTable.size(), crc32Of(newTable)};

  const Bytes recordsBytes = encodeJournal(records);
  const Bytes tableBytes = encodeJournal(withTable);
  EXPECT_EQ(std::string(recordsBytes.begin(), recordsBytes.begin() + 8), "KVJOURN3");
  EXPECT_EQ(std::string(tableBytes.begin(), tableBytes.begin() + 8), "KVJOURN4");
  // The body of the press's records, then: there was a table, 3 bytes, "old", the new length and
  // its CRC.
  Bytes body(recordsBytes.begin() + 16, recordsBytes.end() - 4);
  body.insert(body.end(), {1, 3, 0, 0, 0, 'o', 'l', 'd'});
  putUint(body, newTable.size(), 4);
  putUint(body, crc32Of(newTable), 4);
  EXPECT_EQ(tableBytes, frame(FrameLayout{"KVJOURN4", true}, body));
  EXPECT_EQ(decodeJournal(tableBytes), withTable);
  Journal none = withTable;
  none.table->before.reset();
  EXPECT_EQ(decodeJournal(encodeJournal(none)), none);

  // A journal of records alone left by a build before the table, beside a table of the shop's.
  DataFolder folder;
  prepareStock(folder);
  const DataFiles before = dataFilesOf(folder);
  writeBytes(tablePath(folder), bytesOf(encodeProductCodeTable(kOldTable)));
  {
    Store store(folder.path());
    store.openChannel(kChannel, DataFile::Stock);
    store.commit({{kChannel, 2, kWater}});
  }
  writeBytes(folder.file(kJournalFileName), recordsBytes);
  EXPECT_EQ(recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow).outcome,
            Recovery::Outcome::Undone);
  EXPECT_EQ(readBytes(folder.stockPath()), before.stock);
  EXPECT_EQ(readBytes(tablePath(folder)), bytesOf(encodeProductCodeTable(kOldTable)));
}

// Table parts whose checksums are right but which no press can have written.
TEST(TableJournalFormat, AWellSummedTablePartOfNoPossiblePressIsDamage) {
  const Journal records{{{DataFile::Stock, 22}},
                        {{DataFile::Stock, 2, RecordBytes{}, encodeRecord(kWater)}}};
  const Bytes recordsBytes = encodeJournal(records);
  const Bytes recordsBody(recordsBytes.begin() + 16, recordsBytes.end() - 4);
  struct Row {
    const char* why;
    Bytes part;
  };
  const auto part = [](std::uint64_t there, std::uint64_t length, const Bytes& before,
                       std::uint64_t lengthAfter, bool whole = true) {
    Bytes bytes;
    putUint(bytes, there, 1);
    putUint(bytes, length, 4);
    bytes.insert(bytes.end(), before.begin(), before.end());
    if (!whole) return bytes;
    putUint(bytes, lengthAfter, 4);
    putUint(bytes, 0x12345678, 4);
    return bytes;
  };
  const Row rows[] = {
      {"a state other than 0 or 1", part(2, 0, {}, 10)},
      {"no table before, yet a length", part(0, 1, {}, 10)},
      {"no table before, yet bytes of it", part(0, 1, {'x'}, 10)},
      {"a table before longer than any",
       part(1, kMaxProductCodeTableLength + 1, Bytes(kMaxProductCodeTableLength + 1, 'x'), 10)},
      {"an old table shorter than its length", part(1, 5, {'x'}, 10, false)},
      {"an empty new table", part(1, 1, {'x'}, 0)},
      {"a new table longer than any", part(1, 1, {'x'}, kMaxProductCodeTableLength + 1)},
      {"a byte more",
       [&] {
         Bytes b = part(1, 1, {'x'}, 10);
         b.push_back(0);
         return b;
       }()},
      {"no table's part at all", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    Bytes body = recordsBody;
    body.insert(body.end(), row.part.begin(), row.part.end());
    EXPECT_EQ(decodeJournal(frame(FrameLayout{"KVJOURN4", true}, body)), std::nullopt);
  }
}

// A journal whose table is in no state its press can leave: the table changed since (another
// table, a link, a folder, removed where there was one), or no file at the staged name. Nothing
// is written: the journal is set aside and the files keep their bytes.
TEST(TableRecovery, ATableInNoStateThePressCanLeaveSetsTheJournalAside) {
  struct Row {
    const char* name;
    std::function<void(const DataFolder&)> change;
  };
  const Row rows[] = {
      {"another table at its name",
       [](const DataFolder& f) {
         writeBytes(tablePath(f), bytesOf(encodeProductCodeTable(tableOf({{"96385074", 9}}))));
       }},
      {"a link at its name",
       [](const DataFolder& f) {
         const std::string old = f.file("old-table.txt");
         std::filesystem::rename(tablePath(f), old);
         std::filesystem::create_symlink(old, tablePath(f));
       }},
      {"removed", [](const DataFolder& f) { std::filesystem::remove(tablePath(f)); }},
      {"a folder at the staged name",
       [](const DataFolder& f) { std::filesystem::create_directory(stagedPath(f)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder;
    stockInByCode(true).prepare(folder);
    {
      FaultyFileSystem fileSystem;
      Store store(folder.path(), fileSystem);
      stockInByCode(true).load(store);
      fileSystem.crashBefore(Call::Remove, 1);
      EXPECT_THROW(stockInByCode(true).press(store), SimulatedCrash);
    }
    row.change(folder);
    const DataFiles changed = dataFilesOf(folder);
    const Recovery recovery =
        recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow);
    EXPECT_EQ(recovery.outcome, Recovery::Outcome::FilesChanged);
    DataFiles left = changed;
    left.journal = false;
    EXPECT_EQ(dataFilesOf(folder), left);
    EXPECT_TRUE(fileExists(recovery.setAsidePath));
  }
}

}  // namespace
}  // namespace korvane
