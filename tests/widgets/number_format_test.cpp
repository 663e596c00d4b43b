// The number format the strict conversion reads the net weight in, taken from a locale's own
// decimal and group separators.
#include "widgets/number_format.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace korvane {
namespace {

struct LocaleRow {
  const char* why;
  QLocale locale;
  char32_t decimalSeparator;
  char32_t groupSeparator;
};

TEST(NumberFormatTest, SeparatorsComeFromTheLocale) {
  const LocaleRow rows[] = {
      {"C: period and comma", QLocale::c(), U'.', U','},
      {"Simplified Chinese: period and comma", QLocale(QLocale::Chinese, QLocale::China), U'.',
       U','},
      {"German: comma and period", QLocale(QLocale::German, QLocale::Germany), U',', U'.'},
      {"French: comma and a narrow no-break space", QLocale(QLocale::French, QLocale::France), U',',
       U'\u202F'},
  };
  for (const LocaleRow& row : rows) {
    const NumberFormat format = numberFormatOf(row.locale);
    EXPECT_EQ(format.decimalSeparator, row.decimalSeparator) << row.why;
    EXPECT_EQ(format.groupSeparator, row.groupSeparator) << row.why;
  }
}

}  // namespace
}  // namespace korvane
