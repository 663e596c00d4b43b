#include "store/data_check.h"

#include <algorithm>
#include <memory>

#include "store/journal.h"
#include "store/name_codec.h"
#include "store/replace_plan.h"
#include "store/sales_book.h"
#include "store/set_aside.h"
#include "store/store_error.h"

namespace korvane {
namespace {

// Counts for each list by itself: one file can show 20 mismatched numbers and 20 names.
constexpr std::size_t kListedAtMost = 20;

// One byte other than zero is enough to make a record count as written, and checkFile then holds
// its goodsNo against its number.
bool isZeroRecord(const RecordBytes& bytes) {
  for (const std::uint8_t byte : bytes)
    if (byte != 0) return false;
  return true;
}

bool hasFindings(const DataFileCheck& check) {
  return !check.unreadable.empty() || check.shape.partialBytes != 0 ||
         check.shape.beyondLastRecord() || !check.goodsNoMismatches.empty() ||
         !check.undecodableNames.empty();
}

DataFileCheck checkFile(FileSystem& fileSystem, const std::string& dataFolder, DataFile file) {
  DataFileCheck check;
  check.file = file;
  const std::string path = DataFolder(dataFolder).dataFile(file);
  try {
    check.there = fileSystem.inspect(path).kind != PathKind::Missing;
    if (!check.there) return check;
    const std::unique_ptr<File> opened = fileSystem.openExisting(path);
    if (!opened) {
      check.unreadable = "a link to nothing";
      return check;
    }
    check.shape = walkRecords(*opened, [&](int n, const RecordBytes& bytes) {
      const GoodsRecord record = decodeRecord(bytes);
      if (file == DataFile::Stock && record.goodsNo != n && !isZeroRecord(bytes))
        check.goodsNoMismatches.push_back({n, record.goodsNo});
      NameBytes name;
      std::copy_n(bytes.begin() + kNameOffset, kNameBytes, name.begin());
      if (holdsRawBytes(name)) check.undecodableNames.push_back({n, visibleName(name)});
    });
  } catch (const StoreError& error) {
    check.unreadable = error.what();
  }
  return check;
}

template <typename Entry, typename Describe>
void listEntries(std::string& report, const std::vector<Entry>& entries, Describe&& describe) {
  for (std::size_t i = 0; i < entries.size() && i < kListedAtMost; ++i)
    report += "  " + describe(entries[i]) + "\n";
  if (entries.size() > kListedAtMost)
    report += "  ... and " + std::to_string(entries.size() - kListedAtMost) + " more\n";
}

std::string plural(std::uint64_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void describeFile(std::string& report, const DataFileCheck& check) {
  if (!check.salesBook.empty())
    report += "Sales book " + check.salesBook + " " + dataFileName(check.file) + ": ";
  else
    report += std::string(check.file == DataFile::Stock ? "Stock file " : "Sales file ") +
              dataFileName(check.file) + ": ";
  if (!check.there) {
    report += "not there (read as no records)\n";
    return;
  }
  if (!check.unreadable.empty()) {
    report += "cannot be read: " + check.unreadable + "\n";
    return;
  }
  const RecordShape& shape = check.shape;
  report += plural(shape.wholeRecords, "record") + " (" + plural(shape.length, "byte") + ")\n";
  if (shape.partialBytes != 0)
    report += "  a partial trailing record of " + plural(shape.partialBytes, "byte") +
              " after record " + std::to_string(shape.wholeRecords) + "\n";
  if (shape.beyondLastRecord())
    report += "  " + plural(shape.wholeRecords - kMaxRecordNumber, "record") +
              " past record 32767, which no record number reaches (not checked)\n";
  if (!check.goodsNoMismatches.empty())
    report += "  " + plural(check.goodsNoMismatches.size(), "record") +
              " whose goodsNo is not its record number:\n";
  listEntries(report, check.goodsNoMismatches, [](const DataFileCheck::GoodsNoMismatch& entry) {
    return "  record " + std::to_string(entry.recordNumber) + ": goodsNo " +
           std::to_string(entry.goodsNo);
  });
  if (!check.undecodableNames.empty())
    report +=
        "  " + plural(check.undecodableNames.size(), "record") + " whose name is not valid GBK:\n";
  listEntries(report, check.undecodableNames, [](const DataFileCheck::UndecodableName& entry) {
    return "  record " + std::to_string(entry.recordNumber) + ": \"" + entry.shown + "\"";
  });
}

}  // namespace

// Must agree with describeCheck: whatever counts here needs a line there, or the report would end
// in "Found the above." with nothing above it.
bool DataFolderCheck::anythingFound() const {
  return !folderThere || hasFindings(stock) || hasFindings(sales) || journalLeft ||
         replacementLeft || std::any_of(salesBooks.begin(), salesBooks.end(), hasFindings) ||
         !unfinishedSalesBooks.empty() || !setAsideJournals.empty() || !setAsidePlans.empty();
}

// Goes on when the folder is missing, so the remaining fields are still filled in. Only checkFile
// turns a StoreError into a finding; one raised by the other calls here ends the whole check.
DataFolderCheck checkDataFolder(FileSystem& fileSystem, const std::string& dataFolder) {
  DataFolderCheck check;
  check.folder = dataFolder;
  check.folderThere = fileSystem.inspect(dataFolder).kind != PathKind::Missing;
  check.stock = checkFile(fileSystem, dataFolder, DataFile::Stock);
  check.sales = checkFile(fileSystem, dataFolder, DataFile::Sales);
  check.journalLeft = journalLeft(fileSystem, dataFolder);
  check.replacementLeft = replacementLeft(fileSystem, dataFolder);
  for (const SalesBook& book : salesBooksOf(fileSystem, dataFolder)) {
    // checkFile treats the book's folder as a data folder and does not know the book, so the name
    // is added afterwards; describeFile needs it to tell the book from the current sales file.
    check.salesBooks.push_back(checkFile(fileSystem, book.folder, DataFile::Sales));
    check.salesBooks.back().salesBook = book.name;
  }
  check.unfinishedSalesBooks = unfinishedSalesBooksOf(fileSystem, dataFolder);
  check.setAsideJournals = setAsideFilesOf(fileSystem, dataFolder, kJournalFileName);
  check.setAsidePlans = setAsideFilesOf(fileSystem, dataFolder, kReplacePlanFileName);
  return check;
}

std::string describeCheck(const DataFolderCheck& check) {
  std::string report =
      "Data folder: " + check.folder + (check.folderThere ? "\n" : " (not there)\n");
  describeFile(report, check.stock);
  describeFile(report, check.sales);
  for (const DataFileCheck& book : check.salesBooks) describeFile(report, book);
  if (check.journalLeft)
    report += std::string("Journal ") + kJournalFileName +
              ": left by a press that was cut off; the next start of Korvane deals with it\n";
  if (check.replacementLeft)
    report += std::string("Restore left half done: ") + kReplacePlanFileName +
              " is there, so the data files may come from two sides; the next start of Korvane "
              "or the next --restore finishes or undoes it\n";
  for (const std::string& book : check.unfinishedSalesBooks)
    report += "Sales book " + book + " left half done (" + kUnfinishedBookMarker +
              " is there): the next start of Korvane finishes or undoes it\n";
  for (const std::string& journal : check.setAsideJournals)
    report += "Journal set aside: " + journal +
              ": a press that was cut off and not undone; the data files may hold it half done\n";
  for (const std::string& plan : check.setAsidePlans)
    report += "Plan set aside: " + plan +
              ": a restore or new sales book that was cut off and neither finished nor undone; "
              "the data files may come from two sides\n";
  report += check.anythingFound() ? "Found the above.\n" : "Nothing wrong.\n";
  return report;
}

}  // namespace korvane
