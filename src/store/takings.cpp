/*
 * Works out what each day sold by comparing successive copies of the sales file: the complete
 * daily backups, then the live file as today's. takingsOf sorts the copies by day, decides for
 * each neighbouring pair whether the later one continues the earlier, and counts a day only across
 * such a sound link. The records added between the two copies are that day's sales.
 * describeTakings then turns the result into report lines, giving the reason for each day that
 * could not be counted.
 */
#include "store/takings.h"

#include <algorithm>
#include <cstdio>

#include "store/backup.h"
#include "store/data_file.h"
#include "store/goods_record.h"
#include "store/journal.h"
#include "store/record_walk.h"
#include "store/sales_book.h"

namespace korvane {
namespace {

// The sales file as one copy holds it: its whole records, up to record 32767.
struct SalesCopy {
  CalendarDay day;
  std::vector<RecordBytes> records;
};

// Whether `later` holds every sale of `earlier` in its place, the quantity apart.
bool follows(const SalesCopy& earlier, const SalesCopy& later) {
  // Besides ruling out a file that lost sales, this keeps the index into later.records in range
  // below.
  if (later.records.size() < earlier.records.size()) return false;
  // A sale whose quantity alone changed afterwards still links the copies; countSales then takes
  // the quantity from a newer copy. An empty earlier copy is followed by any file.
  for (std::size_t i = 0; i < earlier.records.size(); ++i)
    if (!sameApartFromQuantity(earlier.records[i], later.records[i])) return false;
  return true;
}

// The days named by the folders in `folder` that begin "<prefix>YYYY-MM-DD".
std::vector<CalendarDay> daysMarkedIn(FileSystem& fileSystem, const std::string& folder,
                                      std::string_view prefix) {
  std::vector<CalendarDay> days;
  if (fileSystem.inspect(folder).kind != PathKind::Folder) return days;
  for (const std::string& name : fileSystem.listFolder(folder)) {
    // The date takes 10 characters. The length test comes first, so substr stays in range and
    // yields exactly ten; whatever follows the date is ignored, so two folders of one day give
    // that day twice, which does no harm to anyBetween.
    if (name.size() < prefix.size() + 10 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (const auto day = parseCalendarDay(std::string_view(name).substr(prefix.size(), 10)))
      days.push_back(*day);
  }
  return days;
}

// Both ends count, because a date does not tell whether the mark was made before or after that
// day's copy. With copies of the 3rd, 5th and 8th, a mark on the 5th breaks both links.
bool anyBetween(const std::vector<CalendarDay>& marks, const CalendarDay& first,
                const CalendarDay& last) {
  return std::any_of(marks.begin(), marks.end(),
                     [&](const CalendarDay& mark) { return first <= mark && mark <= last; });
}

// The copies the figures rest on, oldest first: each complete backup of a day before today, then
// the sales file itself as today's.
std::vector<SalesCopy> salesCopies(FileSystem& fileSystem, const std::string& dataFolder,
                                   const CalendarDay& today) {
  std::vector<SalesCopy> copies;
  const DataFolder data(dataFolder);
  const std::string backups = data.backups();
  if (fileSystem.inspect(backups).kind == PathKind::Folder) {
    for (const std::string& name : fileSystem.listFolder(backups)) {
      const auto day = parseCalendarDay(name);
      const std::string folder = data.backupOfDay(name);
      // A backup dated today is passed over because the live file stands for today; two copies of
      // one day would leave an ambiguous match in takingsOf. The day is tested before it is
      // dereferenced.
      if (!day || *day >= today || !isCompleteBackup(fileSystem, folder)) continue;
      copies.push_back({*day, wholeRecordsOf(fileSystem, dataFileIn(folder, DataFile::Sales))});
    }
  }
  // Only days before today were collected, so today's copy, appended after the sort, is the last
  // one and the list is never empty.
  std::sort(copies.begin(), copies.end(),
            [](const SalesCopy& a, const SalesCopy& b) { return a.day < b.day; });
  copies.push_back(
      {today, wholeRecordsOf(fileSystem, DataFolder(dataFolder).dataFile(DataFile::Sales))});
  return copies;
}

// Adds the sales past `earlier`'s up to `later`'s, as `newest` holds them, to the day.
void countSales(DayTakings& day, const SalesCopy& earlier, const SalesCopy& later,
                const SalesCopy& newest) {
  // Sale numbers start at 1: with 40 records earlier and 45 later, the day's sales are 41 to 45.
  // With 45 in both, the range is 46 to 45, which stands for no sales.
  day.firstSale = earlier.records.size() + 1;
  day.lastSale = later.records.size();
  for (std::size_t i = earlier.records.size(); i < later.records.size(); ++i) {
    // The index is in range because every link from `later` to `newest` is Yes, and follows()
    // demands that a later copy be at least as long.
    const RecordBytes& sale = newest.records[i];
    const std::int64_t quantity = numberAt(sale, kQuantityOffset);
    ++day.sales;
    day.pieces += quantity;
    day.amount += quantity * numberAt(sale, kUnitPriceOffset);
  }
}

}  // namespace

Takings takingsOf(FileSystem& fileSystem, const std::string& dataFolder, const CalendarDay& from,
                  const CalendarDay& to, const CalendarDay& today) {
  const std::vector<SalesCopy> copies = salesCopies(fileSystem, dataFolder, today);
  const std::vector<CalendarDay> restores =
      daysMarkedIn(fileSystem, DataFolder(dataFolder).backups(), kBeforeRestorePrefix);
  const std::vector<CalendarDay> newBooks =
      daysMarkedIn(fileSystem, DataFolder(dataFolder).salesBooks(), "");
  const bool pressLeft = journalLeft(fileSystem, dataFolder);

  // Why copy i does not follow on from copy i - 1; Yes when it does.
  std::vector<DayTakings::Known> link(copies.size(), DayTakings::Known::NoEarlierBackup);
  // link[0] keeps NoEarlierBackup. The order of the tests decides which reason is given when
  // several apply. The marks are tested before the contents, since a replaced file can still pass
  // follows(), for instance when the earlier copy is empty. A journal left behind affects the last
  // copy only, the live file.
  for (std::size_t i = 1; i < copies.size(); ++i) {
    const CalendarDay& first = copies[i - 1].day;
    const CalendarDay& last = copies[i].day;
    if (anyBetween(newBooks, first, last))
      link[i] = DayTakings::Known::NewSalesBook;
    else if (anyBetween(restores, first, last))
      link[i] = DayTakings::Known::Restored;
    else if (i + 1 == copies.size() && pressLeft)
      link[i] = DayTakings::Known::CutOffPressLeft;
    else
      link[i] = follows(copies[i - 1], copies[i]) ? DayTakings::Known::Yes
                                                  : DayTakings::Known::NotFollowing;
  }

  Takings takings;
  // Both ends are included, and each day gets an entry, known or not; `from` after `to` gives
  // none.
  for (CalendarDay day = from; day <= to; day = nextDay(day)) {
    DayTakings& taken = takings.days.emplace_back();
    taken.day = calendarDayName(day);
    const auto at = std::find_if(copies.begin(), copies.end(),
                                 [&](const SalesCopy& copy) { return copy.day == day; });
    if (at == copies.end()) continue;  // NoBackup
    const std::size_t i = static_cast<std::size_t>(at - copies.begin());
    taken.known = link[i];
    // Set before the check for Yes, since the reasons for an unknown day name it too. It need not
    // be the day before: with copies of the 3rd and 5th only, the 5th counts everything added
    // since the 3rd, and the 4th is NoBackup.
    if (i > 0) taken.countedFrom = calendarDayName(copies[i - 1].day);
    if (taken.known != DayTakings::Known::Yes) continue;
    // link[0] is never Yes, so i is at least 1 here and copies[i - 1] exists. The walk stops at
    // the first broken link: if copies 2 to 4 follow on and 5 does not, copy 2's sales are read
    // from copy 4, with the quantities as last corrected there.
    std::size_t newest = i;
    while (newest + 1 < copies.size() && link[newest + 1] == DayTakings::Known::Yes) ++newest;
    countSales(taken, copies[i - 1], copies[i], copies[newest]);
    ++takings.knownDays;
    takings.sales += taken.sales;
    takings.pieces += taken.pieces;
    takings.amount += taken.amount;
  }
  return takings;
}

namespace {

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
    case DayTakings::Known::CutOffPressLeft:
      return Message::of(
          KORVANE_TEXT("korvane", "a press was cut off: start Korvane once, then ask again"));
  }
  return {};
}

std::string padded(const std::string& text, std::size_t width) {
  // The comparison keeps the unsigned subtraction from wrapping; a text wider than its column is
  // left whole and pushes the rest to the right.
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

// The sales, pieces and amount columns, right-aligned under the header; the same in every
// language.
std::string columns(std::uint64_t sales, std::int64_t pieces, std::int64_t amount) {
  return padded(std::to_string(sales), 9) + padded(std::to_string(pieces), 10) +
         padded(std::to_string(amount), 14);
}

Message dayCount(std::uint64_t n) {
  return countOf(n, KORVANE_TEXT("korvane", "%1 day"), KORVANE_TEXT("korvane", "%1 days"));
}

}  // namespace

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
    // Only three or more days are folded; a run of two gets a line each. For entries 0 to 4, last
    // is 4 and the count 5; i is then set to 4, and the loop goes on with entry 5.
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
    // A day without sales has firstSale one above lastSale, so its range is left out.
    report.push_back(day.sales == 0 ? row
                                    : Message::of(KORVANE_TEXT("korvane", "%1   sales %2 to %3"),
                                                  row, day.firstSale, day.lastSale));
  }
  // Cannot wrap: takingsOf raises knownDays at most once for each entry in days.
  const std::uint64_t notKnown = takings.days.size() - takings.knownDays;
  // The word and its five spaces fill ten characters, as a YYYY-MM-DD day does, so the totals
  // stand under the columns of the rows.
  const Message total = Message::of(KORVANE_TEXT("korvane", "total     %1   of %2 known"),
                                    columns(takings.sales, takings.pieces, takings.amount),
                                    dayCount(takings.knownDays));
  report.push_back(notKnown == 0 ? total
                                 : Message::of(KORVANE_TEXT("korvane", "%1, %2 not known"), total,
                                               dayCount(notKnown)));
  return report;
}

}  // namespace korvane
