// Every copy Korvane makes (the day's backup, a copy into a folder, the export and the restore),
// on real files: a file past the copy's chunk copied whole, each copy synced and read back from the
// disk, each new name synced into its folder, a refused call never "made", and a link at any name
// Korvane creates removed, never written through.
#include "guards/verified_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "base/store_error.h"
#include "guards/backup_fixture.h"
#include "guards/backup_manifest.h"
#include "guards/backup_pair.h"
#include "guards/day_backup.h"
#include "guards/restore.h"
#include "readouts/csv_export.h"
#include "records/goods_record.h"
#include "records/product_code_table.h"
#include "support/change_sweep.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::Cut;
using testing::CutRun;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::fileExists;
using testing::readBytes;
using testing::record;
using testing::sweepChanges;
using testing::TempFolder;
using testing::writeBytes;
using testing::backup_fixture::BackupTest;
using testing::backup_fixture::Contents;
using testing::backup_fixture::contentsOf;
using testing::backup_fixture::entriesOf;
using testing::backup_fixture::manyRecords;

// ---- Sizes past the copy's chunk ----

TEST_F(BackupTest, AStockFileOf3500RecordsIsBackedUpCopiedExportedAndRestoredWhole) {
  std::vector<GoodsRecord> records = manyRecords(3500);
  folder_.writeRecords(folder_.stockPath(), records);
  ASSERT_GT(readBytes(folder_.stockPath()).size(), 64u * 1024);
  backUp();
  const Contents morning = contentsOf(folder_.path());
  ASSERT_EQ(contentsOf(day("2026-03-07")), morning);

  // A change past the first 64 KiB: the copy is not the same, so it is made again.
  records[3200] = testing::withQuantity(records[3200], 7);
  ASSERT_GT(byteOffsetOf(3201), 64u * 1024);
  folder_.writeRecords(folder_.stockPath(), records);
  EXPECT_EQ(backUp().kind, DailyBackup::Kind::Made);
  EXPECT_EQ(contentsOf(day("2026-03-07")), contentsOf(folder_.path()));

  TempFolder usb;
  copyPairFiles(fileSystem_, folder_.path(), usb.path(), clock_);
  EXPECT_EQ(contentsOf(usb.path()), contentsOf(folder_.path()));
  EXPECT_TRUE(checkBackupPair(fileSystem_, usb.path()).checked);

  TempFolder out;
  const std::vector<CsvExport> exported =
      exportCsv(fileSystem_, folder_.path(), out.path(), localTimeNow);
  EXPECT_EQ(exported[0].rows, 3500u);
  std::string expected = "\xEF\xBB\xBF" + csvHeader(DataFile::Stock);
  for (int i = 1; i <= 3500; ++i)
    expected += csvStockRow(i, encodeRecord(records[static_cast<std::size_t>(i - 1)]), "");
  const Bytes csv = readBytes(out.file("stock.csv"));
  EXPECT_EQ(std::string(csv.begin(), csv.end()), expected);

  const Contents changed = contentsOf(folder_.path());
  folder_.writeRecords(folder_.stockPath(), manyRecords(10));
  restoreBackup(fileSystem_, folder_.path(), usb.path(), clock_);
  EXPECT_EQ(contentsOf(folder_.path()), changed);
}

// ---- Read back from the disk ----

TEST_F(BackupTest, EveryCopyIsSyncedAndItsCachedPagesDroppedBeforeItIsReadBack) {
  backUp();
  TempFolder usb;
  copyPairFiles(fileSystem_, folder_.path(), usb.path(), clock_);
  TempFolder out;
  exportCsv(fileSystem_, folder_.path(), out.path(), localTimeNow);

  std::map<std::string, std::vector<Call>> callsOf;  // of each file created
  for (const FaultyFileSystem::LoggedCall& call : fileSystem_.log())
    if (call.call == Call::Create || callsOf.count(call.path))
      callsOf[call.path].push_back(call.call);
  // Each pair and manifest, and the three CSV files (the table's, of no table, its header).
  EXPECT_EQ(callsOf.size(), 3u + 3u + 3u);
  for (const auto& [path, calls] : callsOf) {
    const auto at = [&](Call call) { return std::find(calls.begin(), calls.end(), call); };
    ASSERT_NE(at(Call::Sync), calls.end()) << path;
    ASSERT_NE(at(Call::DropCache), calls.end()) << path;
    EXPECT_LT(at(Call::Sync), at(Call::DropCache)) << path;
    EXPECT_NE(std::find(at(Call::DropCache), calls.end(), Call::Read), calls.end())
        << "no read-back after the pages were dropped: " << path;
    EXPECT_EQ(std::find(calls.begin(), at(Call::DropCache), Call::Read), at(Call::DropCache))
        << "read before the pages were dropped: " << path;
  }
}

// Each new name (a rename, a swap, a new folder) is put on the disk by a sync of its folder
// before anything else changes: only further renames into the same folder may come between.
TEST_F(BackupTest, EveryNewNameIsSyncedIntoItsFolderBeforeAnythingElseChanges) {
  TempFolder elsewhere;
  folder_.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  backUp();  // makes backups/ and the day's folder
  folder_.writeStock(
      {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
  folder_.writeSales({});
  now_ = {2026, 3, 7, 11, 0, 0};
  backUp();  // beside the day's pair
  folder_.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"茶", 1, 1, 1, 1, 1)});
  now_ = {2026, 3, 7, 12, 0, 0};
  backUp();  // swapped in, carrying the pair beside
  copyPairFiles(fileSystem_, folder_.path(), elsewhere.path() + "/usb/korvane", clock_);
  exportCsv(fileSystem_, folder_.path(), elsewhere.path() + "/out", localTimeNow);

  std::vector<FaultyFileSystem::LoggedCall> changes;
  for (const FaultyFileSystem::LoggedCall& call : fileSystem_.log())
    if (testing::changesDisk(call.call)) changes.push_back(call);
  int named = 0;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Call call = changes[i].call;
    if (call != Call::Rename && call != Call::Exchange && call != Call::MakeFolder) continue;
    ++named;
    const std::string folder = folderOf(changes[i].path);
    std::size_t next = i + 1;
    while (next < changes.size() && changes[next].call == Call::Rename &&
           folderOf(changes[next].path) == folder)
      ++next;
    const bool synced = next < changes.size() && changes[next].call == Call::FolderSync &&
                        changes[next].path == folder;
    EXPECT_TRUE(synced) << testing::callName(call) << " " << changes[i].path << ", then "
                        << (next < changes.size() ? testing::callName(changes[next].call) : "end")
                        << " " << (next < changes.size() ? changes[next].path : "");
  }
  EXPECT_GE(named, 20);
}

// Every changing call of an export refused in turn: an error, or the three CSV files in place
// with exactly what the data files hold (and no table: the table's CSV is its header).
TEST_F(BackupTest, ARefusedCallOfAnExportIsAnErrorAndWhatIsMadeIsInPlace) {
  TempFolder out;
  const int refused = sweepChanges(Cut::DiskFull, [&](CutRun& run) {
    if (!run.through(
            [&](FileSystem& fs) { exportCsv(fs, folder_.path(), out.path(), localTimeNow); }))
      return;
    for (const DataFile file : kDataFiles) {
      std::string expected = "\xEF\xBB\xBF" + csvHeader(file);
      const Bytes data = readBytes(dataFileIn(folder_.path(), file));
      for (std::size_t at = 0; at + kRecordSize <= data.size(); at += kRecordSize) {
        RecordBytes bytes;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, bytes.begin());
        const int n = static_cast<int>(at / kRecordSize) + 1;
        // No day's backup to count from: the sales' day is not known.
        expected += file == DataFile::Stock ? csvStockRow(n, bytes, "") : csvSaleRow(n, bytes, "");
      }
      const Bytes csv = readBytes(out.file(csvFileName(file)));
      EXPECT_EQ(std::string(csv.begin(), csv.end()), expected) << csvFileName(file);
    }
    const Bytes table = readBytes(out.file(kProductCodesCsvFileName));
    EXPECT_EQ(std::string(table.begin(), table.end()), "\xEF\xBB\xBF" + productCodesCsvHeader());
    EXPECT_EQ(entriesOf(out.path()),
              (std::set<std::string>{"product-codes.csv", "sales.csv", "stock.csv"}));
  });
  EXPECT_EQ(refused, 13) << "each file's create, write and sync, its rename, and the folder's sync";
}

// ---- Links at every name Korvane creates ----

TEST(CreatedNamesTest, ALinkAtAnyNameKorvaneCreatesIsRemovedNeverWrittenThrough) {
  const LocalTime now{2026, 3, 7, 10, 30, 5};
  const Clock clock = [&] { return now; };
  struct Row {
    const char* name;
    std::string at;  // where the link lies: DATA/, USB/ and OUT/ stand for the three folders
    std::function<void(FileSystem&, const std::string& data, const std::string& usb,
                       const std::string& out)>
        run;
  };
  const auto dayBackup = [&](FileSystem& fileSystem, const std::string& data, const std::string&,
                             const std::string&) { backUpToday(fileSystem, data, clock); };
  const auto copyToUsb = [&](FileSystem& fileSystem, const std::string& data,
                             const std::string& usb,
                             const std::string&) { copyPairFiles(fileSystem, data, usb, clock); };
  const auto exportToOut = [&](FileSystem& fileSystem, const std::string& data, const std::string&,
                               const std::string& out) {
    exportCsv(fileSystem, data, out, localTimeNow);
  };
  const auto restoreFromUsb = [&](FileSystem& fileSystem, const std::string& data,
                                  const std::string& usb, const std::string&) {
    restoreBackup(fileSystem, data, usb, clock);
  };
  const std::vector<Row> rows{
      {"DayFoldersStockTemporary", "DATA/backups/2026-03-07/data1.dat.korvane-new", dayBackup},
      {"DayFoldersManifestTemporary", "DATA/backups/2026-03-07/korvane-manifest.txt.korvane-new",
       dayBackup},
      {"GatheredStockTemporary", "DATA/backups/2026-03-07.korvane-new/data1.dat.korvane-new",
       dayBackup},
      {"GatheredSalesCopy", "DATA/backups/2026-03-07.korvane-new/dat2.dat", dayBackup},
      {"GatheredManifestTemporary",
       "DATA/backups/2026-03-07.korvane-new/korvane-manifest.txt.korvane-new", dayBackup},
      {"CopysStockTemporary", "USB/data1.dat.korvane-new", copyToUsb},
      {"CopysSalesTemporary", "USB/dat2.dat.korvane-new", copyToUsb},
      {"CopysManifestTemporary", "USB/korvane-manifest.txt.korvane-new", copyToUsb},
      {"StockCsvTemporary", "OUT/stock.csv.korvane-new", exportToOut},
      {"SalesCsvTemporary", "OUT/sales.csv.korvane-new", exportToOut},
      {"RestoresStockTemporary", "DATA/data1.dat.korvane-new", restoreFromUsb},
      {"RestoresSalesTemporary", "DATA/dat2.dat.korvane-new", restoreFromUsb},
      {"GatheredTableTemporary",
       "DATA/backups/2026-03-07.korvane-new/korvane-product-codes.txt.korvane-new", dayBackup},
      {"CopysTableTemporary", "USB/korvane-product-codes.txt.korvane-new", copyToUsb},
      {"RestoresTableTemporary", "DATA/korvane-product-codes.txt.korvane-new", restoreFromUsb},
  };
  enum class Link { Symbolic, Hard };
  for (const Row& row : rows) {
    for (const Link link : {Link::Symbolic, Link::Hard}) {
      for (const bool toDataFile : {true, false}) {
        SCOPED_TRACE(std::string(row.name) + (link == Link::Symbolic ? " symbolic" : " hard") +
                     (toDataFile ? " link to data1.dat" : " link to another file"));
        DataFolder data;
        data.writeStock(
            {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"雪碧", 500, 3, 12, 88, 1002)});
        data.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
        const std::string table = encodeProductCodeTable({});
        writeBytes(data.file(kProductCodesFileName), Bytes(table.begin(), table.end()));
        TempFolder usb, out, elsewhere;
        // Yesterday's backup, and a pair on the stick to restore from.
        backUpToday(posixFileSystem(), data.path(), [] { return LocalTime{2026, 3, 6, 9, 0, 0}; });
        copyPairFiles(posixFileSystem(), data.path(), usb.path(), clock);
        backUpToday(posixFileSystem(), data.path(), clock);
        data.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                         record(2, U"雪碧", 500, 3, 12, 88, 1002),
                         record(3, U"茶", 1, 1, 1, 1, 1)});
        const Contents live = contentsOf(data.path());
        const std::string victim = elsewhere.file("victim");
        writeBytes(victim, {'v', 'i', 'c', 't', 'i', 'm'});

        std::string at = row.at;
        for (const auto& [mark, folder] : {std::pair<std::string, std::string>{"DATA", data.path()},
                                           {"USB", usb.path()},
                                           {"OUT", out.path()}})
          if (at.starts_with(mark + "/")) at = folder + at.substr(mark.size());
        std::filesystem::create_directories(folderOf(at));
        const std::string target = toDataFile ? data.stockPath() : victim;
        if (link == Link::Symbolic)
          std::filesystem::create_symlink(target, at);
        else
          std::filesystem::create_hard_link(target, at);

        row.run(posixFileSystem(), data.path(), usb.path(), out.path());

        EXPECT_EQ(readBytes(victim), (Bytes{'v', 'i', 'c', 't', 'i', 'm'}));
        const bool restored = std::string(row.name).starts_with("Restore");
        EXPECT_EQ(contentsOf(data.path()), restored ? contentsOf(usb.path()) : live);
        EXPECT_EQ(readBytes(data.file(kProductCodesFileName)), Bytes(table.begin(), table.end()));
        if (!restored &&
            fileExists(data.file("backups/2026-03-07/" + std::string(kManifestFileName))) &&
            std::string(row.at).starts_with("DATA/backups")) {
          EXPECT_EQ(contentsOf(data.file("backups/2026-03-07")), live);
          EXPECT_TRUE(checkBackupPair(posixFileSystem(), data.file("backups/2026-03-07")).checked);
        }
        if (std::string(row.at).starts_with("USB")) {
          EXPECT_EQ(contentsOf(usb.path()), live);
          EXPECT_TRUE(checkBackupPair(posixFileSystem(), usb.path()).checked);
        }
        EXPECT_FALSE(std::filesystem::is_symlink(at)) << "the link is still there";
        if (link == Link::Hard && fileExists(at)) {
          EXPECT_FALSE(std::filesystem::equivalent(at, target)) << "the link is still there";
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvane
