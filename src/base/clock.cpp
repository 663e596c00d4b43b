#include "base/clock.h"

#include <cstdio>
#include <ctime>

#include "base/calendar_day.h"

namespace korvane {

LocalTime localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string dayName(const LocalTime& time) {
  return calendarDayName({time.year, time.month, time.day});
}

std::string timeOfDayName(const LocalTime& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", time.hour % 100, time.minute % 100,
                time.second % 100);
  return text;
}

std::string timeText(const LocalTime& time) {
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", time.hour % 100, time.minute % 100,
                time.second % 100);
  return dayName(time) + text;
}

std::string compactTimeName(const LocalTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-", time.year % 10000, time.month % 100,
                time.day % 100);
  return text + timeOfDayName(time);
}

}  // namespace korvane
