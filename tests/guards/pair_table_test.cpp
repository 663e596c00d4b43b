// The table of product codes as one unit with the data files in every pair: in the day's backup
// and the copy on a stick, vouched for by the manifest; restored with them as one step, or kept
// when the backup has none; kept in each closed sales book; a damaged or forged copy, and a link
// at the table's name, refused before anything is written. Killed, refused or cut by a power loss
// at every step, the three files stay one unit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_fields.h"
#include "base/store_error.h"
#include "guards/backup_fixture.h"
#include "guards/backup_manifest.h"
#include "guards/backup_pair.h"
#include "guards/day_backup.h"
#include "guards/replace_plan.h"
#include "guards/restore.h"
#include "guards/sales_book.h"
#include "records/product_code_table.h"
#include "support/change_sweep.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Cut;
using testing::CutRun;
using testing::DataFolder;
using testing::fileExists;
using testing::raisedError;
using testing::readBytes;
using testing::record;
using testing::sweepChanges;
using testing::TempFolder;
using testing::writeBytes;
using testing::backup_fixture::BackupTest;
using testing::backup_fixture::Contents;
using testing::backup_fixture::contentsOf;
using testing::backup_fixture::entriesOf;

// The text of a table of these codes and short barcodes.
Bytes tableOf(const std::vector<std::pair<std::string, std::int16_t>>& codes) {
  ProductCodeTable table;
  for (const auto& [digits, shortBarcode] : codes)
    EXPECT_TRUE(table.add(*ProductCode::fromDigits(digits), shortBarcode)) << digits;
  const std::string text = encodeProductCodeTable(table);
  return Bytes(text.begin(), text.end());
}

const Bytes kOldTable = tableOf({{"6901234567892", 1}});
const Bytes kNewTable = tableOf({{"6901234567892", 1}, {"12345670", 2}, {"0036000291452", 3}});

// The three files of a folder: both data files, and the table, nullopt when there is none.
struct Unit {
  Contents pair;
  std::optional<Bytes> table;
  friend bool operator==(const Unit&, const Unit&) = default;
};

Unit unitOf(const std::string& folder) {
  const std::string table = productCodesIn(folder);
  return {contentsOf(folder), std::filesystem::exists(std::filesystem::symlink_status(table))
                                  ? std::optional<Bytes>(readBytes(table))
                                  : std::nullopt};
}

std::string text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class PairTableTest : public BackupTest {
 protected:
  PairTableTest() { writeBytes(table(), kOldTable); }

  std::string table() const { return folder_.file(kProductCodesFileName); }

  // The data files and the table grow as presses make them.
  void pressOn() {
    folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                        record(2, U"雪碧", 500, 3, 12, 88, 1002), record(3, U"茶", 1, 1, 1, 1, 3)});
    folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"茶", 1, 1, 1, 1, 3)});
    writeBytes(table(), kNewTable);
  }

  Restore restore(const std::string& source) {
    return restoreBackup(fileSystem_, folder_.path(), source, clock_);
  }
};

// ---- The manifest ----

TEST(TableManifestTest, VersionTwoSaysTheTableOrNoneAndVersionOneIsReadAsBefore) {
  const Manifest held{"2026-03-07 10:30:05",
                      {FileSum{6600, 0x1a2b3c4d}, FileSum{22, 0xbadf00d}},
                      TableInManifest::Held,
                      FileSum{120, 0x9c0ffee5}};
  const Manifest none{"2026-03-07 10:30:05",
                      {FileSum{6600, 0x1a2b3c4d}, FileSum{22, 0xbadf00d}},
                      TableInManifest::None};
  const Manifest unsaid{"2026-03-07 10:30:05", {FileSum{6600, 0x1a2b3c4d}, FileSum{22, 0xbadf00d}}};
  const std::string base =
      "made 2026-03-07 10:30:05\ndata1.dat 6600 1a2b3c4d\ndat2.dat 22 0badf00d\n";
  const auto checked = [](const std::string& text) {
    return text + "check " + hex8(crc32Of(text)) + "\n";
  };
  EXPECT_EQ(manifestText(held),
            checked("korvane manifest 2\n" + base + "korvane-product-codes.txt 120 9c0ffee5\n"));
  EXPECT_EQ(manifestText(none),
            checked("korvane manifest 2\n" + base + "korvane-product-codes.txt none\n"));
  EXPECT_EQ(manifestText(unsaid), checked("korvane manifest 1\n" + base));
  for (const Manifest& manifest : {held, none, unsaid}) {
    const std::string text = manifestText(manifest);
    EXPECT_EQ(parseManifest(text), manifest);
    for (std::size_t i = 0; i < text.size(); ++i) {
      std::string flipped = text;
      flipped[i] = static_cast<char>(flipped[i] ^ 0x04);
      EXPECT_FALSE(parseManifest(flipped)) << text << " byte " << i;
    }
  }
  // A table's line only in version 2, and version 2 only with one.
  for (const std::string& wrong : {
           "korvane manifest 1\n" + base + "korvane-product-codes.txt none\n",
           "korvane manifest 2\n" + base,
           "korvane manifest 2\n" + base + "korvane-product-codes.txt 120 9c0ffee\n",
           "korvane manifest 2\n" + base + "korvane-product-codes.txt None\n",
           "korvane manifest 2\n" + base + "korvane-product-codes.txt  none\n",
           "korvane manifest 2\n" + base + "korvane-product-codes.txt none\n" +
               "korvane-product-codes.txt none\n",
       })
    EXPECT_FALSE(parseManifest(checked(wrong))) << wrong;
}

// ---- The day's backup and the copy on a stick ----

TEST_F(PairTableTest, TheDaysBackupHoldsTheTableVouchedForAndTakesItsEveryChange) {
  const DailyBackup first = backUp();
  const std::string today = day("2026-03-07");
  ASSERT_EQ(first.kind, DailyBackup::Kind::Made);
  ASSERT_TRUE(first.table);
  EXPECT_EQ(first.table->path, productCodesIn(today));
  EXPECT_EQ(unitOf(today), unitOf(folder_.path()));
  const BackupPairCheck check = checkBackupPair(fileSystem_, today);
  EXPECT_TRUE(check.checked);
  EXPECT_EQ(check.table, TableInManifest::Held);
  EXPECT_EQ(check.tableSum, (FileSum{kOldTable.size(), crc32Of(text(kOldTable))}));
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::AlreadyHeld);

  // A code booked in to goods already there changes the table alone: the day's pair is made anew.
  writeBytes(table(), kNewTable);
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::Made);
  EXPECT_EQ(unitOf(today), unitOf(folder_.path()));
  EXPECT_EQ(entriesOf(today), (std::set<std::string>{"data1.dat", "dat2.dat", kProductCodesFileName,
                                                     kManifestFileName}));
}

TEST_F(PairTableTest, AShopWithoutATableHasPairsThatSayNoneAndNoTableCopy) {
  std::filesystem::remove(table());
  const DailyBackup made = backUp();
  EXPECT_FALSE(made.table);
  const std::string today = day("2026-03-07");
  EXPECT_FALSE(fileExists(productCodesIn(today)));
  EXPECT_EQ(checkBackupPair(fileSystem_, today).table, TableInManifest::None);
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::AlreadyHeld);
}

// A table gone from the data folder (set aside as damaged, say) never takes the place of the
// day's table: the files go beside it, and today's copy of the table stays.
TEST_F(PairTableTest, ATableGoneFromTheDataFolderNeverReplacesTheDaysCopyOfIt) {
  backUp();
  const std::string today = day("2026-03-07");
  const Unit held = unitOf(today);
  std::filesystem::remove(table());
  now_ = {2026, 3, 7, 12, 0, 0};
  const DailyBackup beside = backUp();
  EXPECT_TRUE(beside.besideTheDays);
  EXPECT_EQ(unitOf(today), held);
  EXPECT_EQ(unitOf(beside.folder), unitOf(folder_.path()));
  EXPECT_EQ(checkBackupPair(fileSystem_, beside.folder).table, TableInManifest::None);
}

// A table that is no table, or a link at its name, is refused by every copy that would vouch for
// it, before anything is written; what a link leads to is never read.
TEST_F(PairTableTest, ADamagedTableOrALinkAtItsNameIsRefusedByEveryBackupWritingNothing) {
  TempFolder usb, elsewhere;
  const std::string stick = usb.file("korvane");
  backUpToFolder(fileSystem_, folder_.path(), stick, clock_);
  now_ = {2026, 3, 8, 9, 0, 0};
  const Unit onTheStick = unitOf(stick);
  struct Damage {
    const char* name;
    std::function<void()> make;
  };
  const std::string victim = elsewhere.file("codes");
  const std::vector<Damage> damages{
      {"ABitFlipped", [&] { writeBytes(table(), kNewTable), testing::setByte(table(), 30, '9'); }},
      {"CutShort", [&] { writeBytes(table(), Bytes(kNewTable.begin(), kNewTable.end() - 3)); }},
      {"AFolder", [&] { std::filesystem::create_directory(table()); }},
      {"ALinkToAWholeTable",
       [&] {
         writeBytes(victim, kNewTable);
         std::filesystem::create_symlink(victim, table());
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(table());
    damage.make();
    const std::set<std::string> backupsBefore = entriesOf(backups());
    const bool backupsThere = fileExists(backups());
    const std::vector<std::pair<const char*, std::function<void()>>> copies{
        {"day", [&] { backUp(); }},
        {"stick", [&] { backUpToFolder(fileSystem_, folder_.path(), stick, clock_); }},
        {"book", [&] { startNewSalesBook(fileSystem_, folder_.path(), clock_); }},
    };
    for (const auto& [copy, run] : copies) {
      SCOPED_TRACE(copy);
      EXPECT_EQ(raisedError(run).kind(), ErrorKind::Io);
      EXPECT_EQ(entriesOf(backups()), backupsBefore);
      EXPECT_EQ(fileExists(backups()), backupsThere) << "not even the backups' folder is made";
      EXPECT_EQ(unitOf(stick), onTheStick);
      EXPECT_EQ(entriesOf(usb.path()), std::set<std::string>{"korvane"});
    }
    EXPECT_EQ(readBytes(folder_.salesPath()).size(), kRecordSize) << "no book was closed";
  }
  std::filesystem::remove_all(table());
  writeBytes(victim, kNewTable);
  std::filesystem::create_symlink(victim, table());
  // The file system's log: the link is looked at, never opened.
  testing::FaultyFileSystem logged;
  EXPECT_EQ(raisedError([&] { backUpToday(logged, folder_.path(), clock_); }).kind(),
            ErrorKind::Io);
  for (const auto& call : logged.log())
    EXPECT_FALSE(call.call == testing::Call::Open && call.path == table()) << "opened the link";
}

// A file system on which the table is damaged by another program just as it is opened a second
// time: after the look that found it whole, before its copy is made.
class DamagedOnSecondOpen final : public FileSystemWrapper {
 public:
  DamagedOnSecondOpen(FileSystem& target, std::string table)
      : FileSystemWrapper(target), table_(std::move(table)) {}
  std::unique_ptr<File> openExisting(const std::string& path) override {
    if (path == table_ && ++opens_ == 2) testing::setByte(table_, 30, '9');
    return FileSystemWrapper::openExisting(path);
  }

 private:
  std::string table_;
  int opens_ = 0;
};

// The same for the restore from a folder filled by hand: the table it checked is not the one it
// copies.
TEST_F(PairTableTest, ATableDamagedWhileItIsRestoredIsRefused) {
  TempFolder byHand;
  copyPairFiles(fileSystem_, folder_.path(), byHand.path(), clock_);
  std::filesystem::remove(manifestIn(byHand.path()));
  writeBytes(productCodesIn(byHand.path()), kNewTable);
  const Unit before = unitOf(folder_.path());
  DamagedOnSecondOpen fileSystem(posixFileSystem(), productCodesIn(byHand.path()));
  EXPECT_EQ(
      raisedError([&] { restoreBackup(fileSystem, folder_.path(), byHand.path(), clock_); }).kind(),
      ErrorKind::Io);
  EXPECT_EQ(unitOf(folder_.path()), before);
  EXPECT_FALSE(fileExists(backups()));
}

// What is judged is the copy as it was read back: a table damaged after the first look is never
// vouched for.
TEST_F(PairTableTest, ATableDamagedWhileItIsCopiedIsNeverVouchedFor) {
  TempFolder usb;
  for (const bool day : {true, false}) {
    SCOPED_TRACE(day ? "day" : "stick");
    writeBytes(table(), kNewTable);
    DamagedOnSecondOpen fileSystem(posixFileSystem(), table());
    EXPECT_EQ(raisedError([&] {
                if (day)
                  backUpToday(fileSystem, folder_.path(), clock_);
                else
                  copyPairFiles(fileSystem, folder_.path(), usb.path(), clock_);
              }).kind(),
              ErrorKind::Io);
    EXPECT_FALSE(fileExists(manifestIn(day ? this->day("2026-03-07") : usb.path())));
  }
}

TEST_F(PairTableTest, TheCopyOnAStickTakesTheTableWithThePairAndNeverDropsOneItHolds) {
  TempFolder usb;
  const std::string stick = usb.file("korvane");
  const FolderBackup first = backUpToFolder(fileSystem_, folder_.path(), stick, clock_);
  ASSERT_TRUE(first.table);
  EXPECT_EQ(first.table->length, kOldTable.size());
  EXPECT_EQ(unitOf(stick), unitOf(folder_.path()));
  pressOn();
  backUpToFolder(fileSystem_, folder_.path(), stick, clock_);
  EXPECT_EQ(unitOf(stick), unitOf(folder_.path()));
  EXPECT_EQ(checkBackupPair(fileSystem_, stick).table, TableInManifest::Held);

  // The data folder has lost its table: the stick's is the better copy, and stays.
  std::filesystem::remove(table());
  const Unit kept = unitOf(stick);
  const StoreError error =
      raisedError([&] { backUpToFolder(fileSystem_, folder_.path(), stick, clock_); });
  EXPECT_EQ(error.kind(), ErrorKind::PathNotFound);
  EXPECT_EQ(error.context(), table());
  EXPECT_EQ(unitOf(stick), kept);
  EXPECT_EQ(raisedError([&] { copyPairFiles(fileSystem_, folder_.path(), stick, clock_); }).kind(),
            ErrorKind::PathNotFound);
  EXPECT_EQ(unitOf(stick), kept);
}

// Killed or cut by a power loss before each changing call in turn, the stick holds the old three
// files or the new three, vouched for by their manifest, never a table of one moment beside the
// pair of another.
TEST_F(PairTableTest, KilledOrPowerLostAtAnyStepTheStickHoldsTheOldUnitOrTheNew) {
  TempFolder usb;
  const std::string stick = usb.file("korvane");
  for (const Cut cut : {Cut::Kill, Cut::PowerLoss}) {
    SCOPED_TRACE(testing::cutName(cut));
    Unit old, now;
    const int cutOff = sweepChanges(cut, [&](CutRun& run) {
      std::filesystem::remove_all(stick);
      for (const std::string& aside : {temporaryOf(stick), steppedAsideOf(stick)})
        std::filesystem::remove_all(aside);
      folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
      writeBytes(table(), kOldTable);
      backUpToFolder(posixFileSystem(), folder_.path(), stick, clock_);
      old = unitOf(stick);
      pressOn();
      now = unitOf(folder_.path());
      const bool finished =
          run.through([&](FileSystem& fs) { backUpToFolder(fs, folder_.path(), stick, clock_); });
      const std::string held =
          !fileExists(stick) && fileExists(steppedAsideOf(stick)) ? steppedAsideOf(stick) : stick;
      EXPECT_TRUE(checkBackupPair(posixFileSystem(), held).checked);
      EXPECT_TRUE(unitOf(held) == old || unitOf(held) == now);
      if (finished) {
        EXPECT_EQ(unitOf(held), now);
      }
      backUpToFolder(posixFileSystem(), folder_.path(), stick, clock_);
      EXPECT_EQ(unitOf(stick), now);
    });
    EXPECT_GE(cutOff, 14);
  }
}

// ---- The restore ----

TEST_F(PairTableTest, TheRestorePutsTheThreeFilesBackAndSavesTheThreeAsTheyWere) {
  backUp();
  const Unit backedUp = unitOf(day("2026-03-07"));
  pressOn();
  const Unit changed = unitOf(folder_.path());
  now_ = {2026, 3, 7, 18, 0, 0};

  const Restore done = restore(day("2026-03-07"));
  EXPECT_EQ(unitOf(folder_.path()), backedUp);
  EXPECT_EQ(unitOf(done.savedTo), changed);
  ASSERT_TRUE(done.tableRestored && done.tableSaved);
  EXPECT_EQ(done.tableRestored->path, table());
  EXPECT_EQ(done.tableSaved->path, productCodesIn(done.savedTo));
  EXPECT_EQ(checkBackupPair(fileSystem_, done.savedTo).table, TableInManifest::Held);
  EXPECT_EQ(entriesOf(folder_.path()),
            (std::set<std::string>{"backups", "data1.dat", "dat2.dat", kProductCodesFileName}));

  // A shop that had no table then gets the backup's.
  std::filesystem::remove(table());
  const Restore intoNone = restore(done.savedTo);
  EXPECT_EQ(unitOf(folder_.path()), changed);
  EXPECT_FALSE(intoNone.tableSaved);
}

// A backup without a table, older than the table or of a shop that had none then, restores the
// data files and keeps the table as it is, saved with them: no code the shop booked is lost.
TEST_F(PairTableTest, ABackupWithoutATableRestoresTheDataFilesAndKeepsTheTable) {
  const Contents pair = contentsOf(folder_.path());
  TempFolder version1, none, byHand;
  // A manifest of version 1, as an older Korvane wrote it, and a table put beside it by hand,
  // which nothing vouches for.
  copyPairFiles(fileSystem_, folder_.path(), byHand.path(), clock_);
  for (const DataFile file : kDataFiles)
    std::filesystem::copy(dataFileIn(folder_.path(), file), dataFileIn(version1.path(), file));
  const Manifest old{"2026-03-01 09:00:00",
                     {FileSum{pair.stock.size(), crc32Of(text(pair.stock))},
                      FileSum{pair.sales.size(), crc32Of(text(pair.sales))}}};
  writeBytes(manifestIn(version1.path()), [&] {
    const std::string t = manifestText(old);
    return Bytes(t.begin(), t.end());
  }());
  writeBytes(productCodesIn(version1.path()), kNewTable);
  std::filesystem::rename(table(), table() + ".away");
  copyPairFiles(fileSystem_, folder_.path(), none.path(), clock_);
  std::filesystem::rename(table() + ".away", table());
  std::filesystem::remove(productCodesIn(byHand.path()));
  std::filesystem::remove(manifestIn(byHand.path()));

  for (const std::string& source : {version1.path(), none.path(), byHand.path()}) {
    SCOPED_TRACE(source);
    folder_.writeSales({});
    writeBytes(table(), kOldTable);
    const Restore done = restore(source);
    EXPECT_EQ(contentsOf(folder_.path()), pair);
    EXPECT_EQ(readBytes(table()), kOldTable) << "the table is kept as it is";
    EXPECT_FALSE(done.tableRestored);
    ASSERT_TRUE(done.tableSaved);
    EXPECT_EQ(readBytes(done.tableSaved->path), kOldTable);
  }
  // With no table either side, none is made.
  std::filesystem::remove(table());
  const Restore neither = restore(none.path());
  EXPECT_FALSE(neither.tableSaved || neither.tableRestored);
  EXPECT_FALSE(fileExists(table()));
}

// A damaged table in the data folder is what a restore mends: it is saved byte for byte with the
// files as they were, and the backup's takes its place.
TEST_F(PairTableTest, ADamagedTableInTheDataFolderIsSavedAsItIsAndRestoredOver) {
  backUp();
  Bytes damaged = kNewTable;
  damaged[30] = '9';
  writeBytes(table(), damaged);
  const Restore done = restore(day("2026-03-07"));
  EXPECT_EQ(readBytes(table()), kOldTable);
  ASSERT_TRUE(done.tableSaved);
  EXPECT_EQ(readBytes(done.tableSaved->path), damaged);
}

TEST_F(PairTableTest, AFolderWithoutAnyManifestRestoresAWholeTableUnchecked) {
  TempFolder byHand;
  copyPairFiles(fileSystem_, folder_.path(), byHand.path(), clock_);
  std::filesystem::remove(manifestIn(byHand.path()));
  writeBytes(productCodesIn(byHand.path()), kNewTable);
  const Restore done = restore(byHand.path());
  EXPECT_TRUE(done.unchecked);
  EXPECT_EQ(readBytes(table()), kNewTable);
}

// A table copy the manifest does not vouch for, one that is no table, or no plain file at the
// table's name in the backup or the data folder: refused before anything is written.
TEST_F(PairTableTest, AForgedOrDamagedTableOrALinkIsRefusedBeforeAnythingIsWritten) {
  backUp();
  const std::string good = day("2026-03-07");
  pressOn();
  TempFolder elsewhere;
  const std::string victim = elsewhere.file("codes");
  writeBytes(victim, kOldTable);
  const std::string bad = day("2026-03-01");
  const auto badCopy = [&] {
    std::filesystem::remove_all(bad);
    std::filesystem::copy(good, bad);
  };
  // The manifest of bad made anew to vouch for what its table copy now holds.
  const auto vouchFor = [&](const Bytes& forged) {
    writeBytes(productCodesIn(bad), forged);
    const Bytes made = readBytes(manifestIn(bad));
    Manifest manifest = *parseManifest(text(made));
    manifest.tableSum = {forged.size(), crc32Of(text(forged))};
    const std::string t = manifestText(manifest);
    writeBytes(manifestIn(bad), Bytes(t.begin(), t.end()));
  };
  Bytes damaged = kNewTable;
  damaged[30] = '9';
  struct Row {
    const char* name;
    std::function<void()> make;
    ErrorKind kind;
  };
  const std::vector<Row> rows{
      {"ATableOtherThanTheManifestSays",
       [&] { badCopy(), writeBytes(productCodesIn(bad), kNewTable); }, ErrorKind::Io},
      {"ATableThatIsNoTableVouchedFor", [&] { badCopy(), vouchFor(damaged); }, ErrorKind::Io},
      {"ATableMissingThatTheManifestVouchesFor",
       [&] { badCopy(), std::filesystem::remove(productCodesIn(bad)); }, ErrorKind::PathNotFound},
      {"ALinkAtTheBackupsTable",
       [&] {
         badCopy();
         std::filesystem::remove(productCodesIn(bad));
         std::filesystem::copy(good + "/" + kProductCodesFileName, victim,
                               std::filesystem::copy_options::overwrite_existing);
         std::filesystem::create_symlink(victim, productCodesIn(bad));
       },
       ErrorKind::Io},
      {"ADamagedTableWithoutAnyManifest",
       [&] {
         badCopy();
         std::filesystem::remove(manifestIn(bad));
         writeBytes(productCodesIn(bad), damaged);
       },
       ErrorKind::Io},
      {"ALinkAtTheDataFoldersTable",
       [&] {
         badCopy();
         std::filesystem::remove(table());
         writeBytes(victim, kOldTable);
         std::filesystem::create_symlink(victim, table());
       },
       ErrorKind::Io},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(victim, kOldTable);
    std::filesystem::remove_all(table());
    writeBytes(table(), kNewTable);
    row.make();
    const Unit before = unitOf(folder_.path());
    const std::set<std::string> backupsBefore = entriesOf(backups());
    testing::FaultyFileSystem logged;
    EXPECT_EQ(raisedError([&] { restoreBackup(logged, folder_.path(), bad, clock_); }).kind(),
              row.kind);
    for (const auto& call : logged.log())
      EXPECT_FALSE(testing::changesDisk(call.call))
          << "written before the refusal: " << testing::callName(call.call) << " " << call.path;
    // The manifest's check alone never reads through a link, as the day's backup asks it too.
    if (std::string(row.name) == "ALinkAtTheBackupsTable") {
      EXPECT_EQ(raisedError([&] { checkBackupPair(fileSystem_, bad); }).kind(), ErrorKind::Io);
    }
    if (std::string(row.name) != "ALinkAtTheDataFoldersTable") {
      EXPECT_EQ(raisedError([&] { checkRestorable(fileSystem_, bad); }).kind(), row.kind)
          << "a restore would take it";
    }
    EXPECT_EQ(unitOf(folder_.path()), before);
    EXPECT_EQ(entriesOf(backups()), backupsBefore);
    EXPECT_EQ(entriesOf(folder_.path()),
              (std::set<std::string>{"backups", "data1.dat", "dat2.dat", kProductCodesFileName}));
    EXPECT_EQ(readBytes(victim), kOldTable);
  }
}

// A data folder with the backup of 2026-03-05 holding a table, and all three files changed since
// (or the table gone, when `tableSince` is false).
struct TableRestoreScene {
  explicit TableRestoreScene(bool tableSince) {
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
    writeBytes(folder.file(kProductCodesFileName), kOldTable);
    backUpToday(posixFileSystem(), folder.path(), [] { return LocalTime{2026, 3, 5, 0, 0, 0}; });
    backedUp = unitOf(folder.path());
    folder.writeStock({record(1, U"可乐", 500, 3, 0, 88, 1001), record(2, U"茶", 1, 1, 1, 1, 1)});
    folder.writeSales({});
    if (tableSince)
      writeBytes(folder.file(kProductCodesFileName), kNewTable);
    else
      std::filesystem::remove(folder.file(kProductCodesFileName));
    changed = unitOf(folder.path());
  }
  std::string source() const { return folder.file("backups/2026-03-05"); }

  DataFolder folder;
  Unit backedUp;
  Unit changed;
};

// Every changing call of the restore refused in turn, killed before it, or cut by a power loss:
// once settled the three files are all as they were or all restored, never the table of one side
// with the data files of the other.
TEST_F(PairTableTest, CutAtAnyStepTheRestoreLeavesTheThreeFilesFromOneSide) {
  for (const Cut cut : {Cut::Refused, Cut::Kill, Cut::PowerLoss}) {
    for (const bool tableSince : {true, false}) {
      SCOPED_TRACE(std::string(testing::cutName(cut)) +
                   (tableSince ? ", a table since" : ", no table since"));
      const int cutOff = sweepChanges(cut, [&](CutRun& run) {
        const TableRestoreScene scene(tableSince);
        if (run.through([&](FileSystem& fs) {
              restoreBackup(fs, scene.folder.path(), scene.source(), clock_);
            })) {
          EXPECT_EQ(unitOf(scene.folder.path()), scene.backedUp);
          return;
        }
        const bool planLeft = replacementLeft(posixFileSystem(), scene.folder.path());
        const Settlement settled =
            settleReplacement(posixFileSystem(), scene.folder.path(), localTimeNow);
        const Unit after = unitOf(scene.folder.path());
        if (cut == Cut::Refused) {
          EXPECT_EQ(after, scene.changed) << "a refused restore is undone";
          // Nor a folder of the files as they were: it would mark a restore that did not happen.
          EXPECT_EQ(entriesOf(scene.folder.file("backups")), std::set<std::string>{"2026-03-05"});
        } else if (planLeft) {
          EXPECT_EQ(settled.outcome, Settlement::Outcome::Finished);
          EXPECT_EQ(after, scene.backedUp);
        } else {
          EXPECT_TRUE(after == scene.changed || after == scene.backedUp);
        }
        EXPECT_FALSE(replacementLeft(posixFileSystem(), scene.folder.path()));
        // A refused restore leaves nothing staged beside the three files.
        for (const std::string& name : entriesOf(scene.folder.path()))
          EXPECT_FALSE(cut == Cut::Refused && name.ends_with(kTemporarySuffix)) << name;
      });
      EXPECT_GE(cutOff, 15);
    }
  }
}

// A restore cut off after its plan reached the disk, and a link put at the table's name since:
// the plan is set aside, nothing is read or written through the link.
TEST_F(PairTableTest, APlanLeftWithALinkAtTheTablesNameIsSetAsideNeverFollowed) {
  TempFolder elsewhere;
  const std::string victim = elsewhere.file("codes");
  int plansLeft = 0;
  sweepChanges(Cut::Crash, [&](CutRun& run) {
    const TableRestoreScene scene(true);
    if (run.through([&](FileSystem& fs) {
          restoreBackup(fs, scene.folder.path(), scene.source(), clock_);
        }))
      return;
    if (!replacementLeft(posixFileSystem(), scene.folder.path())) return;
    ++plansLeft;
    const std::string table = scene.folder.file(kProductCodesFileName);
    writeBytes(victim, readBytes(table));
    std::filesystem::remove(table);
    std::filesystem::create_symlink(victim, table);
    const Bytes before = readBytes(victim);
    const Settlement settled =
        settleReplacement(posixFileSystem(), scene.folder.path(), localTimeNow);
    EXPECT_EQ(settled.outcome, Settlement::Outcome::SetAside);
    EXPECT_TRUE(std::filesystem::is_symlink(table));
    EXPECT_EQ(readBytes(victim), before);
  });
  EXPECT_GE(plansLeft, 3) << "cut after the plan, between its renames and before its removal";
}

// ---- The closed sales books ----

TEST_F(PairTableTest, EachClosedSalesBookKeepsAVerifiedCopyOfTheTableBesideTheStockFile) {
  const NewSalesBook book = startNewSalesBook(fileSystem_, folder_.path(), clock_);
  ASSERT_TRUE(book.table);
  EXPECT_EQ(book.table->path, productCodesIn(book.closed.folder));
  EXPECT_EQ(readBytes(book.table->path), kOldTable);
  EXPECT_EQ(checkBackupPair(fileSystem_, book.closed.folder).table, TableInManifest::Held);

  std::filesystem::remove(table());
  folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
  now_ = {2026, 3, 7, 11, 0, 0};
  const NewSalesBook without = startNewSalesBook(fileSystem_, folder_.path(), clock_);
  EXPECT_FALSE(without.table);
  EXPECT_FALSE(fileExists(productCodesIn(without.closed.folder)));
}

// The new book cut at every step: once settled, either the book is closed with its copy of the
// table, or nothing of it is left, its table copy least of all.
TEST_F(PairTableTest, CutAtAnyStepTheNewBookKeepsItsTableOrLeavesNothing) {
  for (const Cut cut : {Cut::Refused, Cut::Kill, Cut::PowerLoss}) {
    SCOPED_TRACE(testing::cutName(cut));
    sweepChanges(cut, [&](CutRun& run) {
      DataFolder data;
      data.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
      data.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
      writeBytes(data.file(kProductCodesFileName), kOldTable);
      run.through([&](FileSystem& fs) { startNewSalesBook(fs, data.path(), clock_); });
      // A step undone at once takes its copy of the table with its copies of the data files.
      const std::string folders = data.file("backups/sales-books");
      if (cut == Cut::Refused && !replacementLeft(posixFileSystem(), data.path()))
        for (const std::string& name : entriesOf(folders))
          if (!fileExists(folders + "/" + name + "/data1.dat")) {
            EXPECT_FALSE(fileExists(productCodesIn(folders + "/" + name))) << name;
          }
      settleReplacement(posixFileSystem(), data.path(), localTimeNow);
      settleSalesBook(posixFileSystem(), data.path());
      const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), data.path());
      const std::string all = data.file("backups/sales-books");
      if (books.empty()) {
        for (const std::string& name : entriesOf(all))
          ADD_FAILURE() << "left of a book not closed: " << name << " holding "
                        << entriesOf(all + "/" + name).size() << " files";
        EXPECT_EQ(readBytes(data.salesPath()).size(), kRecordSize);
      } else {
        EXPECT_EQ(readBytes(productCodesIn(books.front().folder)), kOldTable);
        EXPECT_TRUE(checkBackupPair(posixFileSystem(), books.front().folder).checked);
      }
      EXPECT_EQ(readBytes(data.file(kProductCodesFileName)), kOldTable);
    });
  }
}

}  // namespace
}  // namespace korvane
