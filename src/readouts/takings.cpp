#include "readouts/takings.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "base/store_error.h"
#include "disk/data_file.h"
#include "guards/backup_manifest.h"
#include "guards/backup_pair.h"
#include "guards/restore.h"
#include "guards/sales_book.h"
#include "guards/settle.h"
#include "records/goods_record.h"
#include "records/record_walk.h"

namespace korvane {
namespace {

// One copy of the sales file in the order the sales were made: a day's backup, a closed sales
// book (the last state of the file it closed), or the sales file itself as today's.
struct SalesPoint {
  enum class Kind { DayBackup, Book, Today };
  Kind kind = Kind::DayBackup;
  CalendarDay day;
  std::string within{};      // orders the points of one day: "hhmmss", empty when not known
  std::string folder{};      // the day's folder or the book's; the data folder for today
  std::string book{};        // the book's name; for the others the book their sales went to, if any
  bool damaged = false;      // a day's backup that a restore would not take
  bool reachesFile = false;  // its sales are still where `book` names, unbroken since
  bool unplaced = false;     // a day's backup of a book's day, not known to be before or after it
  std::uint64_t records = 0;  // its whole sale records
};

// Whether `later` holds every sale of `earlier` in its place, the quantity apart.
bool follows(const std::vector<RecordBytes>& earlier, const std::vector<RecordBytes>& later) {
  if (later.size() < earlier.size()) return false;
  for (std::size_t i = 0; i < earlier.size(); ++i)
    if (!sameApartFromQuantity(earlier[i], later[i])) return false;
  return true;
}

// The days named by the folders in `folder` that begin "<prefix>YYYY-MM-DD", those in `left`
// apart.
std::vector<CalendarDay> daysMarkedIn(FileSystem& fileSystem, const std::string& folder,
                                      std::string_view prefix,
                                      const std::vector<std::string>& left = {}) {
  std::vector<CalendarDay> days;
  if (fileSystem.inspect(folder).kind != PathKind::Folder) return days;
  for (const std::string& name : fileSystem.listFolder(folder)) {
    if (name.size() < prefix.size() + 10 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (std::find(left.begin(), left.end(), name) != left.end()) continue;
    if (const auto day = parseCalendarDay(std::string_view(name).substr(prefix.size(), 10)))
      days.push_back(*day);
  }
  return days;
}

bool anyBetween(const std::vector<CalendarDay>& marks, const CalendarDay& first,
                const CalendarDay& last) {
  return std::any_of(marks.begin(), marks.end(),
                     [&](const CalendarDay& mark) { return first <= mark && mark <= last; });
}

// "hhmmss" of a manifest's "YYYY-MM-DD hh:mm:ss" when it is of `day`; empty otherwise.
std::string timeWithin(const std::string& made, const CalendarDay& day) {
  if (made.size() != 19 || made.substr(0, 10) != calendarDayName(day)) return {};
  return made.substr(11, 2) + made.substr(14, 2) + made.substr(17, 2);
}

// The copies the figures rest on and how each follows the one before. Only the names are
// gathered at first; a copy's records are read when they are needed, one copy at a time.
class SalesChain {
 public:
  SalesChain(FileSystem& fileSystem, const std::string& dataFolder, const CalendarDay& today)
      : fileSystem_(fileSystem), dataFolder_(dataFolder) {
    const DataFolder data(dataFolder);
    std::vector<std::string> bookNames;
    for (const SalesBook& book : salesBooksOf(fileSystem, dataFolder)) {
      const auto day = parseCalendarDay(std::string_view(book.name).substr(0, 10));
      if (!day || *day > today) continue;
      bookNames.push_back(book.name);
      points_.push_back({.kind = SalesPoint::Kind::Book,
                         .day = *day,
                         .within = book.name.substr(11),
                         .folder = book.folder,
                         .book = book.name});
    }
    const std::string backups = data.backups();
    if (fileSystem.inspect(backups).kind == PathKind::Folder) {
      for (const std::string& name : fileSystem.listFolder(backups)) {
        const auto day = parseCalendarDay(name);
        const std::string folder = data.backupOfDay(name);
        if (!day || *day >= today || !isCompleteBackup(fileSystem, folder)) continue;
        points_.push_back({.kind = SalesPoint::Kind::DayBackup, .day = *day, .folder = folder});
      }
    }
    points_.push_back(
        {.kind = SalesPoint::Kind::Today, .day = today, .within = "999999", .folder = dataFolder});
    // A day's backup of a day a book was closed comes before or after the book by the time its
    // manifest says it was made; without that time the two cannot be told apart.
    for (SalesPoint& point : points_) {
      if (point.kind != SalesPoint::Kind::DayBackup || !bookOn(point.day)) continue;
      try {
        point.within = timeWithin(checkBackupPair(fileSystem, point.folder).made, point.day);
      } catch (const StoreError&) {
        point.within.clear();  // damaged: told as such when it is read
      }
      point.unplaced = point.within.empty();
    }
    std::sort(points_.begin(), points_.end(), [](const SalesPoint& a, const SalesPoint& b) {
      return std::tie(a.day, a.within) < std::tie(b.day, b.within);
    });
    restores_ = daysMarkedIn(fileSystem, backups, kBeforeRestorePrefix);
    // A folder of sales books that is no book (a step cut off) leaves its day not known.
    unsettledBooks_ = daysMarkedIn(fileSystem, data.salesBooks(), "", bookNames);
    pressLeft_ = halfDone(fileSystem, dataFolder).press;
  }

  const std::vector<SalesPoint>& points() const { return points_; }

  // Reads the points from `first` on, one after another, and works out how each follows the one
  // before; those before `first` are never read.
  void link(std::size_t first) {
    links_.assign(points_.size(), DayTakings::Known::NoEarlierBackup);
    std::vector<RecordBytes> before;
    for (std::size_t i = first; i < points_.size(); ++i) {
      SalesPoint& point = points_[i];
      if (point.kind == SalesPoint::Kind::DayBackup)
        point.damaged = !restoreWouldTake(fileSystem_, point.folder);
      std::vector<RecordBytes> records = point.damaged ? std::vector<RecordBytes>{} : read(i);
      point.records = records.size();
      if (i > first) links_[i] = linkOf(i, before, records);
      before = std::move(records);
    }
    // The file each point's sales now lie in: the next book the chain reaches unbroken, or the
    // sales file itself.
    std::string book;
    bool reaches = true;
    for (std::size_t i = points_.size(); i-- > first;) {
      if (points_[i].kind == SalesPoint::Kind::Book) {
        book = points_[i].book;
        reaches = true;
      }
      points_[i].book = book;
      points_[i].reachesFile = reaches;
      if (links_[i] != DayTakings::Known::Yes) reaches = false;
    }
  }

  DayTakings::Known linkTo(std::size_t i) const { return links_[i]; }

  // Calls sale(point, index) for each sale the day at point i (a day's backup or today) added
  // since the day's backup before it, with the copy that holds it as it stands now (the newest
  // that still follows on); the days between are known (linkTo(...) Yes). Returns false, calling
  // nothing, when the day is not known, and says why in `why`.
  template <typename Sale>
  bool forEachSale(std::size_t i, DayTakings& why, Sale sale) {
    std::size_t earlier = i;
    do {
      if (earlier == 0) {
        why.known = DayTakings::Known::NoEarlierBackup;
        return false;
      }
      --earlier;
    } while (points_[earlier].kind == SalesPoint::Kind::Book);
    why.countedFrom = calendarDayName(points_[earlier].day);
    for (std::size_t p = earlier + 1; p <= i; ++p) {
      if (links_[p] != DayTakings::Known::Yes) {
        why.known = links_[p];
        return false;
      }
    }
    why.known = DayTakings::Known::Yes;
    for (std::size_t p = earlier + 1; p <= i; ++p) {
      const std::uint64_t from =
          points_[p - 1].kind == SalesPoint::Kind::Book ? 0 : points_[p - 1].records;
      const std::vector<RecordBytes>& now = newestHolding(p);
      for (std::uint64_t n = from; n < points_[p].records; ++n) sale(points_[p], n, now[n]);
    }
    return true;
  }

 private:
  bool bookOn(const CalendarDay& day) const {
    return std::any_of(points_.begin(), points_.end(), [&](const SalesPoint& point) {
      return point.kind == SalesPoint::Kind::Book && point.day == day;
    });
  }

  std::vector<RecordBytes> read(std::size_t i) const {
    return wholeRecordsOf(fileSystem_, points_[i].kind == SalesPoint::Kind::Today
                                           ? DataFolder(dataFolder_).dataFile(DataFile::Sales)
                                           : dataFileIn(points_[i].folder, DataFile::Sales));
  }

  DayTakings::Known linkOf(std::size_t i, const std::vector<RecordBytes>& before,
                           const std::vector<RecordBytes>& records) const {
    const SalesPoint& earlier = points_[i - 1];
    const SalesPoint& point = points_[i];
    if (point.damaged) return DayTakings::Known::Damaged;
    if (earlier.damaged) return DayTakings::Known::EarlierDamaged;
    if (anyBetween(unsettledBooks_, earlier.day, point.day) || earlier.unplaced || point.unplaced)
      return DayTakings::Known::NewSalesBook;
    if (anyBetween(restores_, earlier.day, point.day)) return DayTakings::Known::Restored;
    if (point.kind == SalesPoint::Kind::Today && pressLeft_)
      return DayTakings::Known::CutOffPressLeft;
    // After a book the sales file starts anew: nothing of the book is in it.
    if (earlier.kind == SalesPoint::Kind::Book) return DayTakings::Known::Yes;
    return follows(before, records) ? DayTakings::Known::Yes : DayTakings::Known::NotFollowing;
  }

  // The records of the newest copy that follows on from point p without a new book between:
  // the book that closed p's sales, else the last copy of the unbroken chain.
  const std::vector<RecordBytes>& newestHolding(std::size_t p) {
    std::size_t newest = p;
    while (points_[newest].kind != SalesPoint::Kind::Book && newest + 1 < points_.size() &&
           links_[newest + 1] == DayTakings::Known::Yes)
      ++newest;
    if (newest != heldPoint_) {
      held_ = read(newest);
      heldPoint_ = newest;
    }
    return held_;
  }

  FileSystem& fileSystem_;
  const std::string& dataFolder_;
  std::vector<SalesPoint> points_;
  std::vector<CalendarDay> restores_;
  std::vector<CalendarDay> unsettledBooks_;
  bool pressLeft_ = false;
  std::vector<DayTakings::Known> links_;
  std::size_t heldPoint_ = static_cast<std::size_t>(-1);
  std::vector<RecordBytes> held_;
};

// The first point the days from `from` on need: the last day's backup before `from`.
std::size_t firstNeeded(const std::vector<SalesPoint>& points, const CalendarDay& from) {
  std::size_t first = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].kind == SalesPoint::Kind::DayBackup && points[i].day < from) first = i;
  return first;
}

}  // namespace

Takings takingsOf(FileSystem& fileSystem, const std::string& dataFolder, const CalendarDay& from,
                  const CalendarDay& to, const CalendarDay& today) {
  SalesChain chain(fileSystem, dataFolder, today);
  chain.link(firstNeeded(chain.points(), from));

  Takings takings;
  for (CalendarDay day = from; day <= to; day = nextDay(day)) {
    DayTakings& taken = takings.days.emplace_back();
    taken.day = calendarDayName(day);
    const std::vector<SalesPoint>& points = chain.points();
    const auto at = std::find_if(points.begin(), points.end(), [&](const SalesPoint& point) {
      return point.kind != SalesPoint::Kind::Book && point.day == day;
    });
    if (at == points.end()) continue;  // NoBackup
    const bool known =
        chain.forEachSale(static_cast<std::size_t>(at - points.begin()), taken,
                          [&](const SalesPoint& point, std::uint64_t n, const RecordBytes& sale) {
                            const bool ofBook = point.kind == SalesPoint::Kind::Book;
                            std::uint64_t& first = ofBook ? taken.bookFirstSale : taken.firstSale;
                            std::uint64_t& last = ofBook ? taken.bookLastSale : taken.lastSale;
                            if (ofBook) taken.book = point.book;
                            if (first == 0) first = n + 1;
                            last = n + 1;
                            const std::int64_t quantity = numberAt(sale, kQuantityOffset);
                            ++taken.sales;
                            taken.pieces += quantity;
                            taken.amount += quantity * numberAt(sale, kUnitPriceOffset);
                          });
    if (!known) continue;
    ++takings.knownDays;
    takings.sales += taken.sales;
    takings.pieces += taken.pieces;
    takings.amount += taken.amount;
  }
  return takings;
}

std::map<std::string, std::vector<std::string>> saleDaysOf(FileSystem& fileSystem,
                                                           const std::string& dataFolder,
                                                           const CalendarDay& today) {
  SalesChain chain(fileSystem, dataFolder, today);
  chain.link(0);
  std::map<std::string, std::vector<std::string>> days;
  const std::vector<SalesPoint>& points = chain.points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].kind == SalesPoint::Kind::Book) continue;
    DayTakings why;
    const std::string day = calendarDayName(points[i].day);
    chain.forEachSale(i, why, [&](const SalesPoint& point, std::uint64_t n, const RecordBytes&) {
      if (!point.reachesFile) return;
      std::vector<std::string>& of = days[point.book];
      if (of.size() <= n) of.resize(n + 1);
      of[n] = day;
    });
  }
  return days;
}

}  // namespace korvane
