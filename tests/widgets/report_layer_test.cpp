// The report area's layer kept from paint to paint: after prints, and scrolls that follow them,
// only what changed is drawn, and what the window shows is what a window drawing its area anew
// shows, pixel for pixel. Run at every desktop scale the window tests run at.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "records/name_codec.h"
#include "report/report_line.h"
#include "widgets/report_area.h"

namespace korvane {
namespace {

// A shown window of a fixed size with nothing on it but a report area.
struct ReportWindow {
  ReportWindow() {
    window.resize(420, 260);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QImage shown() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  QWidget window;
  ReportArea* area = new ReportArea(&window);
};

using Step = std::function<void(ReportArea&)>;

void printRecords(ReportArea& area, int count, int from) {
  static const Text names[] = {U"五香瓜子仁儿    ", U"Cola 330ml", U"gjpqy yjgq",
                               U"商品名称库存数量"};
  for (int i = 0; i < count; ++i) {
    const GoodsRecord record{std::int16_t(from + i),  names[(from + i) % 4], 250, -3, 0, 41,
                             std::int16_t(-32768 + i)};
    area.printLine(i % 3 == 0 ? zonedRecordLine(record) : recordLine(record));
  }
}

Step records(int count, int from) {
  return [=](ReportArea& area) { printRecords(area, count, from); };
}

Step line(ReportLine printed) {
  return [printed = std::move(printed)](ReportArea& area) { area.printLine(printed); };
}

Step scrollBy(int pixels) {
  return [=](ReportArea& area) { area.scrollBar()->setValue(area.scrollBar()->value() + pixels); };
}

Step scrollToTheEnd() {
  return [](ReportArea& area) { area.scrollBar()->setValue(area.scrollBar()->maximum()); };
}

class ReportLayerTest : public ::testing::Test {
 protected:
  // Takes each step on a window that has shown every step before it, then compares what it
  // shows with a window new at that step, which has taken every step so far and draws its area
  // anew. Returns how many lines the kept window drew at each step.
  std::vector<int> takeAndCompare(const std::vector<std::pair<const char*, Step>>& steps) {
    std::vector<int> drawn;
    for (std::size_t n = 0; n < steps.size(); ++n) {
      steps[n].second(*kept.area);
      const QImage shown = kept.shown();
      drawn.push_back(kept.area->layer().linesDrawnLast());

      auto fresh = std::make_unique<ReportWindow>();
      for (std::size_t i = 0; i <= n; ++i) steps[i].second(*fresh->area);
      fresh->area->scrollBar()->setValue(kept.area->scrollOffset());
      EXPECT_EQ(fresh->area->scrollOffset(), kept.area->scrollOffset());
      EXPECT_TRUE(shown == fresh->shown()) << "after " << steps[n].first;
    }
    return drawn;
  }

  ReportWindow kept;
};

TEST_F(ReportLayerTest, AfterPrintsAndTheScrollsThatFollowThemShowsWhatALayerDrawnAnewShows) {
  NameBytes undecodable{};
  undecodable.fill(0xFF);
  const GoodsRecord extremes{-32768, decodeName(undecodable), 32767, -1, 0, -32768, 32767};
  const std::vector<std::pair<const char*, Step>> steps = {
      {"a few lines", records(3, 0)},
      {"a line that does not end", line(ReportLine{{{std::int16_t(12), FollowUp::Zone}}})},
      {"the line continued", line(ReportLine{{{Text(U"续行"), FollowUp::Direct},
                                              {std::int16_t(-9), FollowUp::EndOfLine}}})},
      {"lines past the bottom edge", records(40, 3)},
      {"a scroll to the end after them", scrollToTheEnd()},
      {"a line below the edge", line(returnLine(extremes, -1))},
      {"a scroll on to it", scrollToTheEnd()},
      {"a line and a scroll of a few pixels",
       [](ReportArea& area) {
         area.printLine(numberLine(-32768));
         area.scrollBar()->setValue(area.scrollBar()->value() + 5);
       }},
      {"a line and a scroll back up",
       [](ReportArea& area) {
         area.printLine(zonedRecordLine(GoodsRecord{7, U"瓜子", 1, 2, 3, 4, 5}));
         area.scrollBar()->setValue(area.scrollBar()->value() - 3 * area.page().lineHeight());
       }},
      {"a scroll alone", scrollBy(-17)},
      {"lines and a scroll of more than the view",
       [](ReportArea& area) {
         printRecords(area, 60, 50);
         area.scrollBar()->setValue(area.scrollBar()->maximum());
       }},
  };
  const std::vector<int> drawn = takeAndCompare(steps);

  // Where the lines keep their ink in their bands, the prints drew only what they changed.
  if (kept.window.devicePixelRatioF() != 1) return;
  const int fitting = kept.area->height() / kept.area->page().lineHeight() + 1;
  EXPECT_LE(drawn[1], 1) << "the line that does not end";
  // Its Chinese may be drawn in a face whose ink reaches into the line above.
  EXPECT_LE(drawn[2], 2) << "the line continued";
  EXPECT_LE(drawn[5], 1) << "the line below the edge";
  EXPECT_LE(drawn[6], 2) << "the scroll on to it";
  EXPECT_GE(drawn[9], fitting - 1) << "a scroll alone draws the lines in view";
}

// A line whose glyphs reach above its band of rows: the prints beside it draw the rows they
// change and the rows its accents reach, no more, and show what a layer drawn anew shows.
TEST_F(ReportLayerTest, PrintsBesideALineWhoseInkLeavesItsBandDrawOnlyTheRowsTheyChange) {
  const GoodsRecord accented{1, U"ÁÉÍÓÚ ÅÇÑ ", 2, 3, 4, 5, 6};
  const std::vector<std::pair<const char*, Step>> steps = {
      {"lines", records(5, 0)},
      {"a line with capital accents", line(recordLine(accented))},
      {"a line after it", line(numberLine(7))},
      {"lines past the bottom edge", records(30, 5)},
      {"a scroll to the end", scrollToTheEnd()},
      {"a line and a scroll on to it",
       [](ReportArea& area) {
         area.printLine(numberLine(8));
         area.scrollBar()->setValue(area.scrollBar()->maximum());
       }},
  };
  const std::vector<int> drawn = takeAndCompare(steps);
  if (kept.window.devicePixelRatioF() != 1) return;
  EXPECT_EQ(drawn[1], 2) << "the accented line, and the line above, whose rows its accents reach";
  EXPECT_LE(drawn[2], 2) << "the line after it";
  EXPECT_LE(drawn[5], 2) << "once the accented line has left the view";
}

}  // namespace
}  // namespace korvane
