#include "app/readout_texts.h"

#include <string>

#include "disk/data_file.h"
#include "disk/data_folder.h"
#include "records/goods_record.h"
#include "records/product_code_table.h"

namespace korvane {
namespace {

// Long lists of the check show their first entries only.
constexpr std::size_t kListedAtMost = 20;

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
      !check.salesBook.empty() ? Message::of(KORVANE_TEXT("korvane", "Sales book %1 %2"),
                                             check.salesBook, dataFileName(check.file))
      : !check.stockBook.empty()
          ? Message::of(KORVANE_TEXT("korvane", "Stock book %1 %2"), check.stockBook,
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

// A fault of the table of product codes, as the check says it.
Message tableFaultMessage(TableFault fault) {
  switch (fault) {
    case TableFault::NotATable:
      return Message::of(
          KORVANE_TEXT("korvane", "the first line is not that of a table of product codes"));
    case TableFault::OtherVersion:
      return Message::of(KORVANE_TEXT(
          "korvane",
          "a table of product codes of another version, which this Korvane cannot read"));
    case TableFault::NoChecksum:
      return Message::of(
          KORVANE_TEXT("korvane", "no check line at its end: the file may be cut short"));
    case TableFault::ChecksumDisagrees:
      return Message::of(KORVANE_TEXT(
          "korvane",
          "the check line does not agree with the bytes before it: the file is damaged"));
    case TableFault::LineOfAnotherShape:
      return Message::of(KORVANE_TEXT(
          "korvane", "not a product code and its short barcode with one blank between them"));
    case TableFault::WrongCheckDigit:
      return Message::of(KORVANE_TEXT("korvane", "the product code's check digit is wrong"));
    case TableFault::ShortBarcodeOutside:
      return Message::of(KORVANE_TEXT("korvane", "the short barcode lies outside 1 to 32767"));
    case TableFault::CodeTwice:
      return Message::of(
          KORVANE_TEXT("korvane", "the product code stands on an earlier line already"));
    case TableFault::TooManyCodes:
      return Message::of(KORVANE_TEXT("korvane", "more than 32767 product codes"));
  }
  return {};
}

void describeProductCodes(Report& report, const ProductCodesCheck& check) {
  if (!check.there) return;
  const Message table =
      Message::of(KORVANE_TEXT("korvane", "Table of product codes %1"), kProductCodesFileName);
  switch (check.damage) {
    case ProductCodesCheck::Damage::None:
      report.push_back(Message::of(KORVANE_TEXT("korvane", "%1: %2 (%3)"), table,
                                   countOf(check.codes, KORVANE_TEXT("korvane", "%1 code"),
                                           KORVANE_TEXT("korvane", "%1 codes")),
                                   byteCount(check.length)));
      break;
    case ProductCodesCheck::Damage::NotAPlainFile:
      report.push_back(Message::of(
          KORVANE_TEXT("korvane",
                       "%1: a link or something else, not a plain file: Korvane does not read "
                       "it"),
          table));
      return;
    case ProductCodesCheck::Damage::TooLong:
      report.push_back(Message::of(
          KORVANE_TEXT("korvane",
                       "%1: %2, longer than any table (at most %3): Korvane does not read it"),
          table, byteCount(check.length), byteCount(kMaxProductCodeTableLength)));
      return;
    case ProductCodesCheck::Damage::Unreadable:
      report.push_back(Message::of(KORVANE_TEXT("korvane", "%1: cannot be read: %2"), table,
                                   check.unreadable->message()));
      return;
    case ProductCodesCheck::Damage::Faults:
      report.push_back(
          Message::of(KORVANE_TEXT("korvane", "%1: damaged (%2), so Korvane does not use it:"),
                      table, byteCount(check.length)));
      listEntries(report, check.faults, [](const TableLineFault& fault) {
        return fault.line == 0 ? Message::of(KORVANE_TEXT("korvane", "    the whole file: %1"),
                                             tableFaultMessage(fault.fault))
                               : Message::of(KORVANE_TEXT("korvane", "    line %1: %2"), fault.line,
                                             tableFaultMessage(fault.fault));
      });
      return;
  }
  if (check.notCarried.empty()) return;
  report.push_back(Message::of(
      KORVANE_TEXT("korvane",
                   "  warning: %1 that no stock record carries, as a restore of an older backup "
                   "leaves them (no fault: a sale of such a code finds no goods, and its next "
                   "stock-in books it under the same short barcode):"),
      countOf(check.notCarried.size(), KORVANE_TEXT("korvane", "%1 short barcode"),
              KORVANE_TEXT("korvane", "%1 short barcodes"))));
  listEntries(report, check.notCarried, [](const ProductCodesCheck::NotCarried& entry) {
    std::string codes;
    for (const std::string& code : entry.codes) codes += (codes.empty() ? "" : " ") + code;
    return Message::of(KORVANE_TEXT("korvane", "    short barcode %1: %2"), entry.shortBarcode,
                       codes);
  });
}

// Why the day is not known, as the table says it.
Message whyNotKnown(const DayTakings& day) {
  switch (day.known) {
    case DayTakings::Known::Yes:
      return {};
    case DayTakings::Known::NoBackup:
      return Message::of(KORVANE_TEXT("korvane", "no backup of this day"));
    case DayTakings::Known::NoEarlierBackup:
      return Message::of(KORVANE_TEXT("korvane", "no backup of an earlier day to count from"));
    case DayTakings::Known::NotFollowing:
      return Message::of(KORVANE_TEXT("korvane", "its sales do not go on from those of %1"),
                         day.countedFrom);
    case DayTakings::Known::Restored:
      return Message::of(KORVANE_TEXT("korvane", "a restore was made from %1 to this day"),
                         day.countedFrom);
    case DayTakings::Known::NewSalesBook:
      return Message::of(
          KORVANE_TEXT("korvane", "a new sales book was started from %1 to this day"),
          day.countedFrom);
    case DayTakings::Known::Damaged:
      return Message::of(KORVANE_TEXT("korvane", "its backup is damaged"));
    case DayTakings::Known::EarlierDamaged:
      return Message::of(KORVANE_TEXT("korvane", "the backup of %1 it counts from is damaged"),
                         day.countedFrom);
    case DayTakings::Known::CutOffPressLeft:
      return Message::of(
          KORVANE_TEXT("korvane", "a press was cut off: start Korvane once, then ask again"));
  }
  return {};
}

std::string padded(const std::string& text, std::size_t width) {
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

// The sales, pieces and amount columns, right-aligned under the header; the same in every
// language.
std::string columns(std::uint64_t sales, std::int64_t pieces, std::int64_t amount) {
  return padded(std::to_string(sales), 9) + padded(std::to_string(pieces), 10) +
         padded(std::to_string(amount), 14);
}

// Each closed stock book's data1.dat and those left half done.
void describeStockBooks(Report& report, const DataFolderCheck& check) {
  for (const DataFileCheck& book : check.stockBooks) describeFile(report, book);
  for (const UnfinishedStockBook& book : check.unfinishedStockBooks)
    report.push_back(
        Message::of(KORVANE_TEXT("korvane", "Stock book %1 left half done (%2 is there): %3"),
                    book.name, kUnfinishedBookMarker, adviceOn(book)));
}

Message dayCount(std::uint64_t n) {
  return countOf(n, KORVANE_TEXT("korvane", "%1 day"), KORVANE_TEXT("korvane", "%1 days"));
}

}  // namespace

Report describeCheck(const DataFolderCheck& check) {
  Report report{Message::of(check.folderThere
                                ? KORVANE_TEXT("korvane", "Data folder: %1")
                                : KORVANE_TEXT("korvane", "Data folder: %1 (not there)"),
                            check.folder)};
  describeFile(report, check.stock);
  describeFile(report, check.sales);
  describeProductCodes(report, check.productCodes);
  for (const DataFileCheck& book : check.salesBooks) describeFile(report, book);
  describeStockBooks(report, check);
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
                                              "folder: the backups and books it leads to "
                                              "are not read, written or pruned; put the real "
                                              "folder in its place"),
                                 folder));
  report.push_back(Message::of(check.anythingFound() ? KORVANE_TEXT("korvane", "Found the above.")
                                                     : KORVANE_TEXT("korvane", "Nothing wrong.")));
  return report;
}

Report describeStockWorth(const StockWorth& worth) {
  return {Message::of(KORVANE_TEXT("korvane",
                                   "Stock: %1 pieces in %2 with a positive quantity, worth %3 "
                                   "(unitPrice x quantity)"),
                      worth.pieces, recordCount(worth.recordsInStock), worth.worth),
          Message::of(KORVANE_TEXT("korvane", "Purchase numbers still free: %1 of 32767"),
                      worth.freePurchaseNumbers)};
}

Report describeTakings(const Takings& takings) {
  // The header's words end where the columns' numbers end: a translation keeps that alignment.
  Report report{
      Message::of(KORVANE_TEXT("korvane", "day           sales    pieces        amount"))};
  for (std::size_t i = 0; i < takings.days.size(); ++i) {
    const DayTakings& day = takings.days[i];
    // A run of days without backups (before the oldest kept, say) is one line.
    std::size_t last = i;
    while (day.known == DayTakings::Known::NoBackup && last + 1 < takings.days.size() &&
           takings.days[last + 1].known == DayTakings::Known::NoBackup)
      ++last;
    if (last > i + 1) {
      report.push_back(
          Message::of(KORVANE_TEXT("korvane", "%1 to %2   not known: no backup of these %3"),
                      day.day, takings.days[last].day, dayCount(last - i + 1)));
      i = last;
      continue;
    }
    if (day.known != DayTakings::Known::Yes) {
      report.push_back(
          Message::of(KORVANE_TEXT("korvane", "%1   not known: %2"), day.day, whyNotKnown(day)));
      continue;
    }
    const Message row = Message::verbatim(day.day + columns(day.sales, day.pieces, day.amount));
    if (!day.book.empty()) {
      const Message ofBook =
          Message::of(KORVANE_TEXT("korvane", "%1   sales %2 to %3 of the sales book closed %4"),
                      row, day.bookFirstSale, day.bookLastSale, day.book);
      report.push_back(day.lastSale == 0 ? ofBook
                                         : Message::of(KORVANE_TEXT("korvane", "%1, then %2 to %3"),
                                                       ofBook, day.firstSale, day.lastSale));
      continue;
    }
    report.push_back(day.sales == 0 ? row
                                    : Message::of(KORVANE_TEXT("korvane", "%1   sales %2 to %3"),
                                                  row, day.firstSale, day.lastSale));
  }
  const std::uint64_t notKnown = takings.days.size() - takings.knownDays;
  const Message total = Message::of(KORVANE_TEXT("korvane", "total     %1   of %2 known"),
                                    columns(takings.sales, takings.pieces, takings.amount),
                                    dayCount(takings.knownDays));
  report.push_back(notKnown == 0 ? total
                                 : Message::of(KORVANE_TEXT("korvane", "%1, %2 not known"), total,
                                               dayCount(notKnown)));
  return report;
}

Message exportLine(const CsvExport& done) {
  if (done.productCodes) {
    if (done.tableLeftOut)
      return Message::of(KORVANE_TEXT("korvane", "Left out %1: %2"), done.path, *done.tableLeftOut);
    const Message line = Message::of(KORVANE_TEXT("korvane", "Wrote %1: %2"), done.path,
                                     countOf(done.rows, KORVANE_TEXT("korvane", "%1 code"),
                                             KORVANE_TEXT("korvane", "%1 codes")));
    return done.sourceMissing ? Message::of(KORVANE_TEXT("korvane", "%1 (there is no %2)"), line,
                                            kProductCodesFileName)
                              : line;
  }
  Message line =
      Message::of(KORVANE_TEXT("korvane", "Wrote %1: %2"), done.path, recordCount(done.rows));
  if (done.tableLeftOut)
    line = Message::of(KORVANE_TEXT("korvane", "%1; the column of product codes left empty: %2"),
                       line, *done.tableLeftOut);
  if (done.sourceMissing)
    line =
        Message::of(KORVANE_TEXT("korvane", "%1 (there is no %2)"), line, dataFileName(done.file));
  if (done.shape.partialBytes != 0)
    line = Message::of(KORVANE_TEXT("korvane", "%1; left out: a partial trailing record of %2"),
                       line, byteCount(done.shape.partialBytes));
  if (done.shape.beyondLastRecord())
    line = Message::of(KORVANE_TEXT("korvane", "%1; left out: %2 past record 32767"), line,
                       recordCount(done.shape.wholeRecords - kMaxRecordNumber));
  if (done.daysUnread)
    line =
        Message::of(KORVANE_TEXT("korvane", "%1; the days left empty: %2"), line, *done.daysUnread);
  return line;
}

}  // namespace korvane
