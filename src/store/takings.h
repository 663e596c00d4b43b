// What each day brought in, worked out from the daily backups: sale records carry no date, but
// each day's backup holds the sales file as it stood at the end of that day's last run, so the
// sales a day added are the records past those of the last backup of an earlier day, up to those
// of the day's own backup (for today: up to the sales file itself).
//
// A day's figure is only given when those two copies follow each other: the later holds every
// sale record of the earlier in the same place, with only the quantity changed (a counter return
// lowers the quantity of the sales it matches), and no restore or new sales book lies between
// them. Otherwise the day is not known, and why is said; nothing is guessed.
//
// Each sale counts as the newest copy that still follows on from its day holds it (the sales
// file itself while nothing broke the chain), so a counter return made later lowers the figure
// of the day the sale was made. Amounts are unitPrice × quantity summed in 64 bits. The data
// folder is only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/calendar_day.h"
#include "store/data_folder.h"
#include "store/file.h"
#include "store/message.h"

namespace korvane {

struct DayTakings {
  enum class Known {
    Yes,
    NoBackup,         // no complete backup of the day
    NoEarlierBackup,  // no complete backup of an earlier day to count from
    NotFollowing,     // the earlier copy's sales are not all in the later one
    Restored,         // a restore was made between the two copies
    NewSalesBook,     // a new sales book was started between the two copies
    CutOffPressLeft,  // today only: the sales file may hold a press cut off in the middle
  };
  std::string day;
  Known known = Known::NoBackup;
  std::string countedFrom;  // the earlier day counted from, when there was one
  // For a known day: sale numbers firstSale..lastSale (none when sales is 0).
  std::uint64_t firstSale = 0;
  std::uint64_t lastSale = 0;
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
// DataFolder::salesBooks named "<day>-..." a new sales book started that day. A journal left by a
// cut-off press leaves today not known. Raises the error of a read the system refuses.
Takings takingsOf(FileSystem& fileSystem, const std::string& dataFolder, const CalendarDay& from,
                  const CalendarDay& to, const CalendarDay& today);

// The takings as a table, one day a line, then the total of the known days.
Report describeTakings(const Takings& takings);

}  // namespace korvane
