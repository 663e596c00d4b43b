#include "readouts/data_check.h"

#include <algorithm>
#include <memory>

#include "base/store_error.h"
#include "disk/set_aside.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "guards/settle.h"
#include "press/journal.h"
#include "records/name_codec.h"

namespace korvane {
namespace {

constexpr std::size_t kListedAtMost = 20;

bool isZeroRecord(const RecordBytes& bytes) {
  for (const std::uint8_t byte : bytes)
    if (byte != 0) return false;
  return true;
}

bool hasFindings(const DataFileCheck& check) {
  return check.unreadable.has_value() || check.shape.partialBytes != 0 ||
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
      check.unreadable =
          StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kLinkToNothing));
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
    check.unreadable = error;
  }
  return check;
}

template <typename Entry, typename Describe>
void listEntries(Report& report, const std::vector<Entry>& entries, Describe&& describe) {
  for (std::size_t i = 0; i < entries.size() && i < kListedAtMost; ++i)
    report.push_back(describe(entries[i]));
  if (entries.size() > kListedAtMost)
    report.push_back(Message::of(KORVANE_TEXT("korvane", "    ... and %1 more"),
                                 entries.size() - kListedAtMost));
}

void describeFile(Report& report, const DataFileCheck& check) {
  const Message file =
      !check.salesBook.empty()
          ? Message::of(KORVANE_TEXT("korvane", "Sales book %1 %2"), check.salesBook,
                        dataFileName(check.file))
          : Message::of(check.file == DataFile::Stock ? KORVANE_TEXT("korvane", "Stock file %1")
                                                      : KORVANE_TEXT("korvane", "Sales file %1"),
                        dataFileName(check.file));
  if (!check.there) {
    report.push_back(
        Message::of(KORVANE_TEXT("korvane", "%1: not there (read as no records)"), file));
    return;
  }
  if (check.unreadable) {
    report.push_back(Message::of(KORVANE_TEXT("korvane", "%1: cannot be read: %2"), file,
                                 check.unreadable->message()));
    return;
  }
  const RecordShape& shape = check.shape;
  report.push_back(Message::of(KORVANE_TEXT("korvane", "%1: %2 (%3)"), file,
                               recordCount(shape.wholeRecords), byteCount(shape.length)));
  if (shape.partialBytes != 0)
    report.push_back(
        Message::of(KORVANE_TEXT("korvane", "  a partial trailing record of %1 after record %2"),
                    byteCount(shape.partialBytes), shape.wholeRecords));
  if (shape.beyondLastRecord())
    report.push_back(Message::of(
        KORVANE_TEXT("korvane",
                     "  %1 past record 32767, which no record number reaches (not checked)"),
        recordCount(shape.wholeRecords - kMaxRecordNumber)));
  if (!check.goodsNoMismatches.empty())
    report.push_back(
        Message::of(KORVANE_TEXT("korvane", "  %1 whose goodsNo is not its record number:"),
                    recordCount(check.goodsNoMismatches.size())));
  listEntries(report, check.goodsNoMismatches, [](const DataFileCheck::GoodsNoMismatch& entry) {
    return Message::of(KORVANE_TEXT("korvane", "    record %1: goodsNo %2"), entry.recordNumber,
                       entry.goodsNo);
  });
  if (!check.undecodableNames.empty())
    report.push_back(Message::of(KORVANE_TEXT("korvane", "  %1 whose name is not valid GBK:"),
                                 recordCount(check.undecodableNames.size())));
  listEntries(report, check.undecodableNames, [](const DataFileCheck::UndecodableName& entry) {
    return Message::of(KORVANE_TEXT("korvane", "    record %1: \"%2\""), entry.recordNumber,
                       entry.shown);
  });
}

}  // namespace

bool DataFolderCheck::anythingFound() const {
  return !folderThere || hasFindings(stock) || hasFindings(sales) || journalLeft ||
         replacementLeft || std::any_of(salesBooks.begin(), salesBooks.end(), hasFindings) ||
         !unfinishedSalesBooks.empty() || !setAsideJournals.empty() || !setAsidePlans.empty() ||
         !notOwnFolders.empty();
}

DataFolderCheck checkDataFolder(FileSystem& fileSystem, const std::string& dataFolder) {
  DataFolderCheck check;
  check.folder = dataFolder;
  check.folderThere = fileSystem.inspect(dataFolder).kind != PathKind::Missing;
  check.stock = checkFile(fileSystem, dataFolder, DataFile::Stock);
  check.sales = checkFile(fileSystem, dataFolder, DataFile::Sales);
  const HalfDone left = halfDone(fileSystem, dataFolder);
  check.journalLeft = left.press;
  check.replacementLeft = left.step;
  for (const SalesBook& book : salesBooksOf(fileSystem, dataFolder)) {
    check.salesBooks.push_back(checkFile(fileSystem, book.folder, DataFile::Sales));
    check.salesBooks.back().salesBook = book.name;
  }
  check.unfinishedSalesBooks = unfinishedSalesBooksOf(fileSystem, dataFolder);
  check.setAsideJournals = setAsideFilesOf(fileSystem, dataFolder, kJournalFileName);
  check.setAsidePlans = setAsideFilesOf(fileSystem, dataFolder, kReplacePlanFileName);
  check.notOwnFolders = ownFoldersThatAreNot(fileSystem, dataFolder);
  return check;
}

Report describeCheck(const DataFolderCheck& check) {
  Report report{Message::of(check.folderThere
                                ? KORVANE_TEXT("korvane", "Data folder: %1")
                                : KORVANE_TEXT("korvane", "Data folder: %1 (not there)"),
                            check.folder)};
  describeFile(report, check.stock);
  describeFile(report, check.sales);
  for (const DataFileCheck& book : check.salesBooks) describeFile(report, book);
  if (check.journalLeft)
    report.push_back(Message::of(
        KORVANE_TEXT("korvane",
                     "Journal %1: left by a press that was cut off; the next start of Korvane "
                     "deals with it"),
        kJournalFileName));
  if (check.replacementLeft)
    report.push_back(Message::of(
        KORVANE_TEXT(
            "korvane",
            "Restore left half done: %1 is there, so the data files may come from two "
            "sides; the next start of Korvane or the next --restore finishes or undoes it"),
        kReplacePlanFileName));
  for (const UnfinishedSalesBook& book : check.unfinishedSalesBooks)
    report.push_back(
        Message::of(KORVANE_TEXT("korvane", "Sales book %1 left half done (%2 is there): %3"),
                    book.name, kUnfinishedBookMarker, adviceOn(book)));
  for (const std::string& journal : check.setAsideJournals)
    report.push_back(Message::of(KORVANE_TEXT("korvane",
                                              "Journal set aside: %1: a press that was cut off "
                                              "and not undone; the data files may hold it half "
                                              "done"),
                                 journal));
  for (const std::string& plan : check.setAsidePlans)
    report.push_back(Message::of(KORVANE_TEXT("korvane",
                                              "Plan set aside: %1: a restore or new sales book "
                                              "that was cut off and neither finished nor undone; "
                                              "the data files may come from two sides"),
                                 plan));
  for (const std::string& folder : check.notOwnFolders)
    report.push_back(Message::of(KORVANE_TEXT("korvane",
                                              "%1 is a link or something else, not Korvane's own "
                                              "folder: the backups and sales books it leads to "
                                              "are not read, written or pruned; put the real "
                                              "folder in its place"),
                                 folder));
  report.push_back(Message::of(check.anythingFound() ? KORVANE_TEXT("korvane", "Found the above.")
                                                     : KORVANE_TEXT("korvane", "Nothing wrong.")));
  return report;
}

}  // namespace korvane
