// Names that are days of the calendar.
#include "base/calendar_day.h"

#include <gtest/gtest.h>

#include "base/clock.h"

namespace korvane {
namespace {

// ---- Names that are days ----

TEST(DayNameTest, OnlyDaysOfTheCalendarAreDays) {
  struct Case {
    const char* name;
    bool isDay;
  };
  const Case cases[] = {
      {"2026-03-07", true},    {"2026-01-31", true},  {"2026-12-31", true},
      {"2026-04-30", true},    {"2028-02-29", true},  {"2000-02-29", true},
      {"2026-02-28", true},    {"2026-00-10", false}, {"2026-13-01", false},
      {"2026-03-00", false},   {"2026-04-31", false}, {"2026-06-31", false},
      {"2026-09-31", false},   {"2026-11-31", false}, {"2026-02-30", false},
      {"2026-02-29", false},   {"1900-02-29", false}, {"2026-03-07x", false},
      {"2026-03-07-2", false}, {"2O26-03-07", false}, {"2026-3-07", false},
      {"2026/03/07", false},   {"", false},           {"before-restore-2026-03-07", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isDayName(c.name), c.isDay) << c.name;
}

TEST(DayNameTest, TodayIsTheDayTheSystemSays) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::string before = dayName(localTimeNow());
    FILE* date = ::popen("date +%F", "r");
    ASSERT_NE(date, nullptr);
    char text[32] = {};
    ASSERT_NE(std::fgets(text, sizeof text, date), nullptr);
    ::pclose(date);
    const std::string system = std::string(text).substr(0, 10);
    if (dayName(localTimeNow()) != before) continue;  // midnight passed meanwhile
    EXPECT_EQ(before, system);
    EXPECT_TRUE(isDayName(before));
    return;
  }
}

}  // namespace
}  // namespace korvane
