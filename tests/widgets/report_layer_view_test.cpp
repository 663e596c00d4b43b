// The report layer on its own, copied into an image at pixel ratios whole and not: after each
// print, scroll or change of look it copies what a layer new at that moment copies, pixel for
// pixel; it draws only what a print or a scroll changed where it can, the whole view where
// anything else changed, and nothing where nothing did; it writes no pixel outside what is
// exposed; and the shaped lines it keeps stay few however many lines it has drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

#include "report/report_line.h"
#include "report/report_page.h"
#include "widgets/report_layer.h"

namespace korvane {
namespace {

// The view holds this many lines, the first at its top.
constexpr int kLinesInView = 8;

ReportPage pageIn(const QFont& font) {
  const QFontMetrics metrics(font);
  return ReportPage(
      [metrics](char32_t c) { return metrics.horizontalAdvance(QString::fromUcs4(&c, 1)); },
      metrics.averageCharWidth(), metrics.height());
}

// What `layer` copies for `view` into an image of the view's size, whose pixels outside
// `exposed` stay magenta.
QImage copied(ReportLayer& layer, const ReportLayer::View& view, QRect exposed = {}) {
  QImage image((QSizeF(view.size) * view.pixelRatio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(view.pixelRatio);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  layer.copy(painter, exposed.isNull() ? QRect(QPoint(0, 0), view.size) : exposed, view);
  return image;
}

// Whether `layer`, drawing `page`, copies for `view` what a layer new at this moment copies.
::testing::AssertionResult copiesWhatANewLayerCopies(ReportLayer& layer, const ReportPage& page,
                                                     const ReportLayer::View& view,
                                                     QRect exposed = {}) {
  const QImage kept = copied(layer, view, exposed);
  ReportLayer fresh(page);
  if (kept == copied(fresh, view, exposed)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the copy differs from a new layer's";
}

class ReportLayerViewTest : public ::testing::Test {
 protected:
  ReportLayer::View viewAt(qreal pixelRatio) const {
    return {.size = QSize(300, kLinesInView * page.lineHeight()),
            .pixelRatio = pixelRatio,
            .scrollOffset = 0,
            .font = QApplication::font(),
            .text = Qt::black,
            .background = QColor(240, 240, 240)};
  }

  // Number lines only: digits keep their ink inside their band of rows in every font, so the
  // layer follows their prints at every whole ratio. The layer is told of each line, as the
  // area tells it, and no two lines, not even across clearing, print the same number.
  void print(int count) {
    for (int i = 0; i < count; ++i) {
      const int top = page.y();
      page.print(numberLine(std::int16_t(1000 + printed_++)));
      layer.linesPrinted(top);
    }
  }

  void clear() {
    layer.pageCleared();
    page.clear();
  }

  ::testing::AssertionResult copiesWhatANewLayerCopies(const ReportLayer::View& view,
                                                       QRect exposed = {}) {
    return korvane::copiesWhatANewLayerCopies(layer, page, view, exposed);
  }

  ReportPage page = pageIn(QApplication::font());
  ReportLayer layer{page};

 private:
  int printed_ = 0;
};

TEST_F(ReportLayerViewTest, FollowsPrintsAndScrollsAsALayerDrawnAnewShowsThem) {
  const int h = page.lineHeight();
  const struct {
    const char* step;
    int printed;
    int scrollBy;
    // The lines the copy after the step draws: at a whole pixel ratio, and where the layer is
    // drawn anew at every change (the lines in view).
    int drawnAtAWholeRatio;
    int drawnAnew;
  } steps[] = {
      {"the first lines", 3, 0, 3, 3},
      {"nothing changed", 0, 0, 0, 0},
      {"a line printed", 1, 0, 1, 4},
      {"lines printed past the bottom edge", 40, 0, 4, 8},
      {"a scroll of a few pixels alone", 0, 5, 9, 9},
      {"a scroll alone back to a line's top", 0, h - 5, 8, 8},
      {"a scroll alone to the end", 0, 35 * h, 8, 8},
      {"a line printed below the edge and a scroll on to it", 1, h, 1, 8},
      {"a line printed below the edge and a scroll back up", 1, -2 * h, 2, 8},
      {"lines printed and a scroll of more than the view", 30, 20 * h, 8, 8},
      {"nothing changed after all that", 0, 0, 0, 0},
  };
  for (const qreal ratio : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(ratio);
    clear();
    ReportLayer::View view = viewAt(ratio);
    for (const auto& [step, printed, scrollBy, drawnAtAWholeRatio, drawnAnew] : steps) {
      print(printed);
      view.scrollOffset += scrollBy;
      EXPECT_TRUE(copiesWhatANewLayerCopies(view)) << step;
      EXPECT_EQ(layer.linesDrawnLast(), ratio == 1.5 ? drawnAnew : drawnAtAWholeRatio) << step;
    }
  }
}

// Lines set at half their font's height, so that the accents of each reach into the band of
// the line above and its descenders into the band below and the one after: the layer follows
// their prints and scrolls at every whole ratio drawing less than the view, and copies what a
// new layer copies. The view's offsets fall on line tops between the steps, so that a line
// scrolled out at the bottom has its accents in the view's last row.
TEST(ReportLayerInkTest, FollowsLinesWhoseInkReachesIntoTheirNeighboursBands) {
  const QFont font = QApplication::font();
  const QFontMetrics metrics(font);
  const int h = metrics.height() / 2;
  ReportPage page(
      [metrics](char32_t c) { return metrics.horizontalAdvance(QString::fromUcs4(&c, 1)); },
      metrics.averageCharWidth(), h);
  ReportLayer layer(page);
  int printed = 0;
  const auto print = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const int top = page.y();
      page.print(ReportLine{
          {{Text(U"ÁÉ gjpq"), FollowUp::Direct}, {std::int16_t(printed++), FollowUp::EndOfLine}}});
      layer.linesPrinted(top);
    }
  };

  const struct {
    const char* step;
    int printed;
    int scrollBy;
  } steps[] = {
      {"the first lines", 3, 0},
      {"a line printed", 1, 0},
      {"lines printed past the bottom edge", 20, 0},
      {"a scroll alone to the end", 0, 16 * h},
      {"a line printed below the edge and a scroll on to it", 1, h},
      {"a line printed below the edge and a scroll up of a few rows", 1, -3},
      {"a line printed below the edge and a scroll up of two lines", 1, -2 * h + 3},
      {"a line printed and a scroll of a line down", 1, h},
  };
  for (const qreal ratio : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(ratio);
    layer.pageCleared();
    page.clear();
    ReportLayer::View view{.size = QSize(300, kLinesInView * h),
                           .pixelRatio = ratio,
                           .font = font,
                           .text = Qt::black,
                           .background = QColor(240, 240, 240)};
    for (std::size_t n = 0; n < std::size(steps); ++n) {
      print(steps[n].printed);
      view.scrollOffset += steps[n].scrollBy;
      EXPECT_TRUE(copiesWhatANewLayerCopies(layer, page, view)) << steps[n].step;
      const bool followed = n != 0 && steps[n].printed > 0 && ratio != 1.5;
      if (followed) {
        EXPECT_LT(layer.linesDrawnLast(), kLinesInView) << steps[n].step;
      }
    }
  }
}

// Whatever the layer draws with, other than the lines and the scroll, changed: drawn anew, and
// the same as a new layer.
TEST_F(ReportLayerViewTest, DrawsAnewAfterAnyOtherChange) {
  const ReportLayer::View standard = viewAt(1);
  QFont larger = standard.font;
  larger.setPointSize(larger.pointSize() + 3);
  const struct {
    const char* change;
    std::function<void(ReportLayer::View&)> make;
  } changes[] = {
      {"other text colour", [](ReportLayer::View& v) { v.text = Qt::darkBlue; }},
      {"other background", [](ReportLayer::View& v) { v.background = QColor(255, 250, 220); }},
      {"a larger font", [&](ReportLayer::View& v) { v.font = larger; }},
      {"a taller view", [](ReportLayer::View& v) { v.size.rheight() += 40; }},
      {"a narrower view", [](ReportLayer::View& v) { v.size.rwidth() -= 40; }},
      {"a pixel ratio of 2", [](ReportLayer::View& v) { v.pixelRatio = 2; }},
      {"a pattern for background", [](ReportLayer::View& v) { v.background = Qt::Dense4Pattern; }},
  };
  print(20);
  for (const auto& [change, make] : changes) {
    ReportLayer::View view = standard;
    ASSERT_TRUE(copiesWhatANewLayerCopies(view));
    copied(layer, view);
    ASSERT_EQ(layer.linesDrawnLast(), 0) << "before " << change;
    make(view);
    EXPECT_TRUE(copiesWhatANewLayerCopies(view)) << change;
    EXPECT_GE(layer.linesDrawnLast(), kLinesInView) << change << ": drawn anew";
  }

  copied(layer, standard);
  clear();
  print(2);
  EXPECT_TRUE(copiesWhatANewLayerCopies(standard)) << "the page cleared and printed on";
  EXPECT_EQ(layer.linesDrawnLast(), 2) << "the page cleared: drawn anew";
}

// On a background of a pattern, rows moved in the ring would not line up with the pattern
// drawn anew: a print is drawn with the whole layer there.
TEST_F(ReportLayerViewTest, OnAPatternedBackgroundAPrintDrawsTheWholeView) {
  ReportLayer::View view = viewAt(1);
  view.background = QBrush(Qt::darkGray, Qt::Dense5Pattern);
  print(20);
  view.scrollOffset = 12 * page.lineHeight();
  ASSERT_TRUE(copiesWhatANewLayerCopies(view));
  print(1);
  view.scrollOffset += page.lineHeight();
  EXPECT_TRUE(copiesWhatANewLayerCopies(view));
  EXPECT_EQ(layer.linesDrawnLast(), kLinesInView);
}

TEST_F(ReportLayerViewTest, WritesOnlyTheExposedRectangle) {
  print(20);
  const ReportLayer::View view = viewAt(1);
  const QRect exposed(10, page.lineHeight() / 2, 50, 2 * page.lineHeight());
  const QImage part = copied(layer, view, exposed);
  const QImage whole = copied(layer, view);
  for (int y = 0; y < part.height(); ++y)
    for (int x = 0; x < part.width(); ++x) {
      const QRgb expected = exposed.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb();
      ASSERT_EQ(part.pixel(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  // Exposed beyond the view: only the view is written.
  EXPECT_TRUE(copiesWhatANewLayerCopies(view, QRect(-20, -20, 1000, 1000)));
}

TEST_F(ReportLayerViewTest, AnEmptyViewIsNotDrawn) {
  print(3);
  ReportLayer::View view = viewAt(1);
  view.size = QSize(300, 0);
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  layer.copy(painter, QRect(0, 0, 10, 10), view);
  EXPECT_EQ(layer.linesDrawnLast(), 0);
  EXPECT_EQ(image.pixel(5, 5), QColor(Qt::magenta).rgb());
}

// Scrolled through a long page a view at a time, the layer keeps a bounded number of shaped
// lines, and clearing gives them back.
TEST_F(ReportLayerViewTest, KeepsFewShapedLinesHoweverManyItHasDrawn) {
  print(5000);
  ReportLayer::View view = viewAt(1);
  copied(layer, view);
  const std::size_t oneView = layer.bytesHeld();
  ASSERT_GT(oneView, 0u);
  for (; view.scrollOffset < page.contentHeight(); view.scrollOffset += view.size.height())
    copied(layer, view);
  // Some 256 lines kept at most: 32 views' worth, and room for the table they are kept in.
  EXPECT_LT(layer.bytesHeld(), 40 * oneView);
  clear();
  EXPECT_LT(layer.bytesHeld(), oneView / kLinesInView) << "clearing gives the shaped lines back";
}

}  // namespace
}  // namespace korvane
