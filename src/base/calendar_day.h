// Days of the calendar, for the verbs that take a day and the folders named by one: a day is
// "YYYY-MM-DD" and only real days of the calendar read as days (the calendar types of <chrono>).
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// A day of the calendar.
struct CalendarDay {
  int year = 0;
  int month = 0;
  int day = 0;
  friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

// The day "YYYY-MM-DD" names; nullopt for anything else ("2026-02-30", "2026-3-01").
std::optional<CalendarDay> parseCalendarDay(std::string_view name);

// "2026-03-07".
std::string calendarDayName(const CalendarDay& day);

// The day after.
CalendarDay nextDay(const CalendarDay& day);

// Whether the name is a day of the calendar, YYYY-MM-DD: a month 01..12 and a day that month has
// ("2026-02-29" is none, "2028-02-29" is one). Only folders named so are ever removed as old
// backups or restored as a day's.
bool isDayName(std::string_view name);

}  // namespace korvane
