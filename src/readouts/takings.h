// What each day brought in, worked out from the daily backups: sale records carry no date, but
// each day's backup holds the sales file as it stood at the end of that day's last run, so the
// sales a day added are the records past those of the last backup of an earlier day, up to those
// of the day's own backup (for today: up to the sales file itself).
//
// A day's figure is only given when those two copies follow each other: the later holds every
// sale record of the earlier in the same place, with only the quantity changed (a counter return
// lowers the quantity of the sales it matches), no restore lies between them and neither fails
// its manifest. A new sales book closed between them is counted across: the book holds the
// sales file as it stood when it was closed, which must follow the earlier copy, and the new
// sales file begins empty; a day's backup made the day a book was closed comes before or after
// it by the time its manifest names. Otherwise the day is not known, and why is said; nothing is
// guessed.
//
// Each sale counts as the newest copy that still follows on from its day holds it (the sales
// file itself while nothing broke the chain), so a counter return made later lowers the figure
// of the day the sale was made. Amounts are unitPrice × quantity summed in 64 bits. The data
// folder is only read, each copy whole but one or two at a time, and none older than the last
// backup before the first day asked for.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar_day.h"
#include "disk/data_folder.h"
#include "disk/file.h"

namespace korvane {

struct DayTakings {
  enum class Known {
    Yes,
    NoBackup,         // no complete backup of the day
    NoEarlierBackup,  // no complete backup of an earlier day to count from
    NotFollowing,     // the earlier copy's sales are not all in the later one
    Restored,         // a restore was made between the two copies
    NewSalesBook,     // a new sales book between the two copies that cannot be counted across
    CutOffPressLeft,  // today only: the sales file may hold a press cut off in the middle
    Damaged,          // the day's backup fails its manifest, or a restore would not take it
    EarlierDamaged,   // so does the backup of the earlier day it would count from
  };
  std::string day;
  Known known = Known::NoBackup;
  std::string countedFrom;  // the earlier day counted from, when there was one
  // For a known day: sale numbers firstSale..lastSale (none when sales is 0).
  std::uint64_t firstSale = 0;
  std::uint64_t lastSale = 0;
  // The sales of the day a new sales book closed: in that book, numbers bookFirstSale to
  // bookLastSale (firstSale..lastSale then in the sales file after it).
  std::string book;
  std::uint64_t bookFirstSale = 0;
  std::uint64_t bookLastSale = 0;
  std::uint64_t sales = 0;
  std::int64_t pieces = 0;
  std::int64_t amount = 0;
};

struct Takings {
  std::vector<DayTakings> days;  // from the first day asked for to the last, one per day
  std::uint64_t knownDays = 0;
  std::uint64_t sales = 0;  // the totals over the known days
  std::int64_t pieces = 0;
  std::int64_t amount = 0;
};

// The takings of each day from `from` to `to` (from <= to <= today). A day folder counts as a
// backup when it is a real calendar day before today holding both data files as plain files;
// "backups/before-restore-<day>-..." marks a restore on that day, and a folder in
// DataFolder::salesBooks named "<day>-..." that is no closed book (sales_book.h) a new sales book
// whose step was cut off that day. A journal left by a
// cut-off press leaves today not known. Raises the error of a read the system refuses.
Takings takingsOf(FileSystem& fileSystem, const std::string& dataFolder, const CalendarDay& from,
                  const CalendarDay& to, const CalendarDay& today);

// The day each sale is counted on by takingsOf, for the sales file (under "") and for each closed
// sales book (under its name): the day of sale n at [n - 1], empty where it is not known. Sales
// past the end of a list are not known either.
std::map<std::string, std::vector<std::string>> saleDaysOf(FileSystem& fileSystem,
                                                           const std::string& dataFolder,
                                                           const CalendarDay& today);

}  // namespace korvane
