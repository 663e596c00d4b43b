// Checks shared by the operation tests: the error a press raises, and the lines it gives, shown
// as they read when they differ. Header-only, so the support library stays free of the screens'
// code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/store_error.h"
#include "records/conversions.h"
#include "report/report_line.h"

namespace korvane::testing {

// The StoreError that `action` raises; a test failure when it raises none.
template <typename Action>
StoreError raisedError(Action&& action) {
  try {
    action();
  } catch (const StoreError& error) {
    return error;
  }
  ADD_FAILURE() << "no StoreError was raised";
  return StoreError(ErrorKind::Io, "no error was raised");
}

// The lines as they read, one a line in quotes, a zero character as \0 and the zone step as
// " | ".
inline std::string shownLines(const std::vector<ReportLine>& lines) {
  std::string shown;
  for (const ReportLine& line : lines) {
    shown += "  \"";
    for (const ReportItem& item : line.items) {
      for (const char32_t c : itemText(item)) shown += c == U'\0' ? "\\0" : toUtf8(Text(1, c));
      if (item.followUp == FollowUp::Zone) shown += " | ";
    }
    shown += "\"\n";
  }
  return lines.empty() ? "  (no lines)\n" : shown;
}

// Lines equal item by item, follow-ups included.
inline ::testing::AssertionResult sameLines(const std::vector<ReportLine>& actual,
                                            const std::vector<ReportLine>& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "lines given:\n"
                                       << shownLines(actual) << "lines expected:\n"
                                       << shownLines(expected);
}

}  // namespace korvane::testing
