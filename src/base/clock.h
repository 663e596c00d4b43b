// The time as the program reads it: one clock for everything that names a file or a folder by
// the moment it was made (a day's backup, a "later-" pair, a sales book, a set-aside journal or
// plan) or writes that moment in a manifest. Tests pass a clock of their own.
#pragma once

#include <functional>
#include <string>

namespace korvane {

// A moment in local time.
struct LocalTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// What time it is; tests pass their own to choose "today".
using Clock = std::function<LocalTime()>;

// The system's clock in local time.
LocalTime localTimeNow();

// "2026-03-07".
std::string dayName(const LocalTime& time);

// "2026-03-07 10:30:05".
std::string timeText(const LocalTime& time);

// "103005": the time of day, as the names of a day's "later-" pairs and of sales books end.
std::string timeOfDayName(const LocalTime& time);

// "20260307-103005", as a set-aside file's name ends.
std::string compactTimeName(const LocalTime& time);

}  // namespace korvane
