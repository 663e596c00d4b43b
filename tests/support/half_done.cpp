#include "support/half_done.h"

#include <filesystem>
#include <stdexcept>

#include "disk/data_folder.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "press/journal.h"
#include "support/faulty_file_system.h"

namespace korvane::testing {
namespace {

// The book's folder with its marker and the copies of both data files as they are now.
std::string markedBookOfNow(const std::string& dataFolder) {
  const korvane::DataFolder data(dataFolder);
  const std::string book = data.salesBook("2026-03-07-181500");
  std::filesystem::create_directories(book);
  writeBytes(pathIn(book, kUnfinishedBookMarker), {});
  for (const DataFile file : kDataFiles)
    writeBytes(dataFileIn(book, file), readBytes(data.dataFile(file)));
  return book;
}

}  // namespace

void leaveRestoreCutOff(const std::string& dataFolder) {
  FileSystem& fs = posixFileSystem();
  const korvane::DataFolder data(dataFolder);
  const std::string savedName = "backups/before-restore-2026-03-07-101010";
  std::filesystem::create_directories(pathIn(dataFolder, savedName));
  ReplacePlan plan;
  for (const DataFile file : kDataFiles) {
    const std::string name = dataFileName(file);
    const std::string staged = data.dataFile(file) + kTemporarySuffix;
    const std::string savedCopy = savedName + "/" + name;
    writeBytes(pathIn(dataFolder, savedCopy), readBytes(data.dataFile(file)));
    writeBytes(staged, recordBytes({record(1, U"茶", 1, 2, 3, 4, 5)}));
    plan.replacements.push_back({name, name + kTemporarySuffix,
                                 fileStateOf(fs, data.dataFile(file)), fileStateOf(fs, staged),
                                 savedCopy});
    plan.copies.push_back({savedCopy, fileStateOf(fs, pathIn(dataFolder, savedCopy))});
  }
  writeBytes(data.replacePlan(), encodePlan(plan));
  std::filesystem::rename(data.dataFile(DataFile::Stock) + kTemporarySuffix,
                          data.dataFile(DataFile::Stock));
}

Bytes leavePressOnStockCutOff(const std::string& dataFolder) {
  const std::string stock = korvane::DataFolder(dataFolder).dataFile(DataFile::Stock);
  const Bytes before = readBytes(stock);
  if (before.size() != kRecordSize) throw std::logic_error("the stock file holds one record");
  RecordBytes old;
  std::copy(before.begin(), before.end(), old.begin());
  const RecordBytes changed = encodeRecord(record(1, U"可乐", 500, 3, 23, 88, 1001));
  writeJournal(posixFileSystem(), dataFolder,
               {{{DataFile::Stock, before.size()}}, {{DataFile::Stock, 1, old, changed}}});
  writeBytes(stock, Bytes(changed.begin(), changed.end()));
  return before;
}

std::string leaveBookCutOff(const std::string& dataFolder) {
  const std::string book = markedBookOfNow(dataFolder);
  writeBytes(korvane::DataFolder(dataFolder).dataFile(DataFile::Sales), {});
  return book;
}

std::string leaveStockBookCutOff(const std::string& dataFolder) {
  const std::string stock = korvane::DataFolder(dataFolder).dataFile(DataFile::Stock);
  Bytes bytes = readBytes(stock);
  const Bytes soldOut = recordBytes({record(2, U"可乐", 500, 3, 0, 88, 1001)});
  bytes.insert(bytes.end(), soldOut.begin(), soldOut.end());
  writeBytes(stock, bytes);
  const NewStockBook done = startNewStockBook(posixFileSystem(), dataFolder,
                                              [] { return LocalTime{2031, 6, 1, 9, 5, 3}; });
  writeBytes(unfinishedMarkerIn(done.closed.folder), {});
  return done.closed.folder;
}

std::string leaveBookAndASaleCutOff(const std::string& dataFolder) {
  const std::string book = markedBookOfNow(dataFolder);
  const GoodsRecord booked = record(1, U"雪碧", 500, 3, 5, 88, 1002);
  const GoodsRecord cutOff = record(2, U"雪碧", 500, 3, 6, 88, 1002);
  writeJournal(posixFileSystem(), dataFolder,
               {{{DataFile::Sales, kRecordSize}},
                {{DataFile::Sales, 2, RecordBytes{}, encodeRecord(cutOff)}}});
  writeBytes(korvane::DataFolder(dataFolder).dataFile(DataFile::Sales),
             recordBytes({booked, cutOff}));
  return book;
}

std::string leaveNewSalesBookPlan(const std::string& dataFolder, const Clock& clock) {
  for (int n = 1; !replacementLeft(posixFileSystem(), dataFolder); ++n) {
    if (n > 100) throw std::logic_error("the step never put its plan on the disk");
    std::filesystem::remove_all(korvane::DataFolder(dataFolder).backups());
    FaultyFileSystem fileSystem;
    fileSystem.crashBefore(Call::Change, n);
    try {
      startNewSalesBook(fileSystem, dataFolder, clock);
    } catch (const SimulatedCrash&) {
    }
  }
  const std::vector<UnfinishedSalesBook> books =
      unfinishedSalesBooksOf(posixFileSystem(), dataFolder);
  if (books.size() != 1) throw std::logic_error("the step left no one marked book");
  return books.front().folder;
}

void leaveDamagedPlan(const std::string& dataFolder) {
  writeBytes(korvane::DataFolder(dataFolder).replacePlan(), {'P'});
}

}  // namespace korvane::testing
