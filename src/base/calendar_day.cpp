#include "base/calendar_day.h"

#include <chrono>
#include <cstdio>

namespace korvane {

std::optional<CalendarDay> parseCalendarDay(std::string_view name) {
  // "YYYY-MM-DD": ten characters, digits but for the two dashes.
  if (name.size() != 10) return std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? name[i] != '-' : name[i] < '0' || name[i] > '9') return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t width) {
    int n = 0;
    for (std::size_t i = at; i < at + width; ++i) n = n * 10 + (name[i] - '0');
    return n;
  };
  const CalendarDay day{number(0, 4), number(5, 2), number(8, 2)};
  const std::chrono::year_month_day date{std::chrono::year(day.year),
                                         std::chrono::month(static_cast<unsigned>(day.month)),
                                         std::chrono::day(static_cast<unsigned>(day.day))};
  if (!date.ok()) return std::nullopt;
  return day;
}

std::string calendarDayName(const CalendarDay& day) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d", day.year % 10000, day.month % 100,
                day.day % 100);
  return name;
}

CalendarDay nextDay(const CalendarDay& day) {
  const std::chrono::year_month_day next{
      std::chrono::sys_days{std::chrono::year_month_day{
          std::chrono::year(day.year), std::chrono::month(static_cast<unsigned>(day.month)),
          std::chrono::day(static_cast<unsigned>(day.day))}} +
      std::chrono::days(1)};
  return {static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
          static_cast<int>(static_cast<unsigned>(next.day()))};
}

bool isDayName(std::string_view name) {
  return parseCalendarDay(name).has_value();
}

}  // namespace korvane
