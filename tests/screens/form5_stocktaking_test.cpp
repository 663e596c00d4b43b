// The stocktaking screen as the clerk works it: its layout and tab order, both listings one
// below the other with the stock line's zone step, a record never written listed all the same,
// and clearing. The screen only reads.
#include "screens/form5_stocktaking.h"

#include <gtest/gtest.h>

#include "report/report_page.h"
#include "screens/printed_lines.h"
#include "screens/screen_fixture.h"
#include "widgets/layout_check.h"

namespace korvane::testing {
namespace {

const ExpectedControl kForm5[] = {
    {"Command4", "QPushButton", "销 售 盘 点", 1200, 3960, 3855, 1335, 26.25},
    {"Command2", "QPushButton", "清   屏", 6360, 3960, 3855, 1335, 26.25},
    {"Command1", "QPushButton", "库 存 盘 点", 1200, 5880, 3855, 1335, 26.25},
    {"Command3", "QPushButton", "退   出", 6360, 5880, 3855, 1335, 26.25},
    {"Label1", "QLabel", "盘  点  界  面", 120, 7440, 10695, 1935, 72},
};

// A stock record and a sale record with the same fields: only the zone step tells their lines
// apart.
const GoodsRecord kTea = record(2, U"绿茶", 50, 30, 8, 61, 5);
const QString kNeverWritten = QStringLiteral(" 0            0  0  0  0  0 ");
const QString kTeaLine = QStringLiteral(" 2 绿茶         50  30  8  61  5 ");

class Form5Test : public ScreenTest {
 protected:
  Form5Test() {
    // Stock-in booked purchase number 2 first: record 1 was never written and holds zeros.
    Store earlier(folder.path());
    earlier.openChannel(1, DataFile::Stock);
    earlier.writeRecord(1, 2, kTea);
    folder.writeSales({kTea});
  }
};

TEST_F(Form5Test, ControlsStandWhereTheLayoutPutsThem) {
  expectShownWindow<Form5>("Form5", {10890, 9300}, kForm5);
}

TEST_F(Form5Test, FocusStartsOnTheStockListingAndTabRunsInNumberOrder) {
  Form5* screen = show<Form5>("Form5");
  EXPECT_EQ(focusPath(screen, 4),
            QStringList({"Command1", "Command2", "Command3", "Command4", "Command1"}));
}

TEST_F(Form5Test, ListsTheStockThenTheSalesBelowItAndWritesNothing) {
  const Bytes stockBefore = readBytes(folder.stockPath());
  const Bytes salesBefore = readBytes(folder.salesPath());
  Form5* screen = show<Form5>("Form5");
  click(screen, "Command1");
  click(screen, "Command4");

  EXPECT_EQ(printedLines(screen), QStringList({kNeverWritten, kTeaLine, kTeaLine}));
  const ReportPage& page = screen->report()->page();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(page.lineTop(i), i * page.lineHeight()) << "line " << i;

  // In the stock line makerCode stands on the zone boundary after where quantity ends, which is
  // where makerCode stands in the sales line.
  const auto stockRuns = page.runs(1);
  const auto salesRuns = page.runs(2);
  ASSERT_EQ(stockRuns.size(), 7u);
  ASSERT_EQ(salesRuns.size(), 7u);
  const int zone = page.zoneWidth();
  EXPECT_EQ(stockRuns[5].x, (salesRuns[5].x / zone + 1) * zone);
  for (int item = 0; item < 5; ++item) EXPECT_EQ(stockRuns[item].x, salesRuns[item].x);
  EXPECT_EQ(stockRuns[6].x - stockRuns[5].x, salesRuns[6].x - salesRuns[5].x);

  EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
  EXPECT_EQ(readBytes(folder.salesPath()), salesBefore);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(Form5Test, ClearingErasesTheLinesAndTheNextListingPrintsFromTheTop) {
  Form5* screen = show<Form5>("Form5");
  click(screen, "Command4");
  click(screen, "Command1");
  click(screen, "Command2");
  EXPECT_TRUE(printedLines(screen).isEmpty());
  EXPECT_EQ(screen->report()->printPosition(), QPoint(0, 0));

  click(screen, "Command4");
  EXPECT_EQ(printedLines(screen), QStringList({kTeaLine}));
  EXPECT_EQ(screen->report()->page().lineTop(0), 0);
}

}  // namespace
}  // namespace korvane::testing
