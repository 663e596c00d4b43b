// The report area's scroll bar on every screen: it stands in the band above the controls, so it
// covers none of them, and the lines scroll up until the last one stands at the band's bottom.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <cstring>
#include <vector>

#include "screens/screen_fixture.h"
#include "support/data_folder.h"
#include "widgets/report_area.h"

namespace korvane::testing {
namespace {

// Each screen that prints, and the top of its highest control in twips: where its listing band
// ends. The others (the stock-in and browse screens) print nothing and have controls near their
// top: the bar keeps the whole height there, and never shows.
struct Band {
  const char* formName;
  int bottomTwips;
};
constexpr Band kBands[] = {
    {"Form4", 5280}, {"Form5", 3960}, {"Form6", 3360}, {"Form7", 4080}, {"Form8", 4200},
};

const Band* bandOf(const char* formName) {
  for (const Band& band : kBands)
    if (std::strcmp(band.formName, formName) == 0) return &band;
  return nullptr;
}

QList<QWidget*> controlsOf(const ScreenWindow* screen) {
  QList<QWidget*> controls;
  for (QWidget* child : screen->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child != screen->report() && child != screen->report()->scrollBar()) controls << child;
  return controls;
}

class ListingBandTest : public ScreenTest {};

TEST_F(ListingBandTest, TheScrollBarStandsAboveEveryControl) {
  for (const Band& band : kBands) {
    SCOPED_TRACE(band.formName);
    const ScreenWindow* screen = show<ScreenWindow>(band.formName);
    ASSERT_NE(screen, nullptr);
    const QRect bar = screen->report()->scrollBar()->geometry();
    EXPECT_EQ(bar.top(), 0);
    EXPECT_EQ(bar.bottom() + 1, twipsToPixels(band.bottomTwips, screen));
    EXPECT_EQ(bar.right(), screen->rect().right()) << "along the right edge";
    for (const QWidget* control : controlsOf(screen))
      EXPECT_FALSE(bar.intersects(control->geometry())) << control->objectName().toStdString();
  }
  for (const char* formName : everyFormName()) {
    if (bandOf(formName)) continue;
    const ScreenWindow* screen = show<ScreenWindow>(formName);
    ASSERT_NE(screen, nullptr) << formName;
    EXPECT_EQ(screen->report()->scrollBar()->height(), screen->height())
        << formName << " prints nothing";
  }
}

// The stocktaking listing of 200 records: the bar shows beside the listing, Form5's title
// "盘  点  界  面" stays whole, and scrolled to the end the last line stands just above the
// buttons, where it is read.
TEST_F(ListingBandTest, AListingScrolledToItsEndShowsItsLastLineAboveTheControls) {
  std::vector<GoodsRecord> stock;
  for (int i = 1; i <= 200; ++i)
    stock.push_back(record(std::int16_t(i), U"大米", 500, 12, 10, 88, std::int16_t(i)));
  folder.writeRecords(folder.stockPath(), stock);
  ScreenWindow* stocktaking = show<ScreenWindow>("Form5");
  ASSERT_NE(stocktaking, nullptr);
  click(stocktaking, "Command1");

  ReportArea* area = stocktaking->report();
  QScrollBar* bar = area->scrollBar();
  ASSERT_TRUE(bar->isVisible());
  auto* title = stocktaking->findChild<QLabel*>(QStringLiteral("Label1"));
  EXPECT_FALSE(bar->geometry().intersects(title->geometry()));

  bar->setValue(bar->maximum());
  const int bandBottom = twipsToPixels(3960, stocktaking);
  const std::size_t last = area->page().lineCount() - 1;
  EXPECT_EQ(area->page().lineTop(last) + area->page().lineHeight() - area->scrollOffset(),
            bandBottom);
  EXPECT_EQ(area->printPosition().y(), 200 * area->page().lineHeight())
      << "the print position stays";
}

}  // namespace
}  // namespace korvane::testing
