// The report area on a real window: the standard font's measures, painting only what is exposed,
// the scroll bar and the wheel, and the lines as assistive technology reads them.
#include "shell/report_area.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace korvane {
namespace {

class ReportAreaTest : public ::testing::Test {
 protected:
  ReportAreaTest() {
    window.resize(400, 300);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  void printNumbers(int count) {
    for (int i = 0; i < count; ++i) area->printLine(numberLine(std::int16_t(i)));
  }

  int lineHeight() const { return area->page().lineHeight(); }

  // Dark pixels (the text) in the rows [top, top + height) of what the window shows.
  static int inkIn(const QImage& image, int top, int height) {
    int ink = 0;
    for (int y = std::max(0, top); y < std::min(image.height(), top + height); ++y)
      for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
    return ink;
  }

  // The window as it would look with each item's characters drawn on their own in the area's
  // font, left end at the page's x, text top at the line's top: what the area must show.
  QImage itemsDrawnOneByOne() const {
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(window.palette().color(QPalette::Window));
    QPainter painter(&image);
    QFont font = area->font();
    font.setKerning(false);
    painter.setFont(font);
    painter.setPen(area->palette().color(QPalette::WindowText));
    const ReportPage& page = area->page();
    for (std::size_t i = 0; i < page.lineCount(); ++i) {
      const std::u32string_view text = page.lineText(i);
      for (const ReportPage::Run& run : page.runs(i)) {
        const std::u32string_view item = text.substr(run.begin, run.length);
        painter.drawText(run.x, page.lineTop(i) + QFontMetrics(font).ascent(),
                         QString::fromUcs4(item.data(), qsizetype(item.size())));
      }
    }
    return image;
  }

  // Whether the area shows its lines as itemsDrawnOneByOne does, pixel for pixel.
  ::testing::AssertionResult showsItemsWhereThePagePutThem() {
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = itemsDrawnOneByOne();
    if (shown == expected) return ::testing::AssertionSuccess();
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != expected.pixel(x, y))
          return ::testing::AssertionFailure() << "first differing pixel at (" << x << ", " << y
                                               << "), line " << y / lineHeight();
    return ::testing::AssertionFailure() << "the images differ in size or format";
  }

  void wheel(int angle) {
    QWheelEvent event(QPointF(50, 50), window.mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &event);
  }

  QWidget window;
  ReportArea* area = new ReportArea(&window);
};

TEST_F(ReportAreaTest, MeasuresInTheWindowsStandardFontAndCoversTheWindow) {
  const QFontMetrics metrics(window.font());
  EXPECT_EQ(area->page().zoneWidth(), 14 * metrics.averageCharWidth());
  EXPECT_EQ(lineHeight(), metrics.height());
  EXPECT_EQ(area->geometry(), window.rect());
  window.resize(500, 200);
  EXPECT_EQ(area->geometry(), window.rect());
}

TEST_F(ReportAreaTest, DrawsLinesAndClearingErasesThem) {
  area->printLine(numberLine(32767));
  area->printLine(numberLine(-32768));
  EXPECT_EQ(area->lineText(1), QStringLiteral("-32768 "));
  EXPECT_EQ(area->printPosition(), QPoint(0, 2 * lineHeight()));
  QImage shown = window.grab().toImage();
  EXPECT_GT(inkIn(shown, 0, lineHeight()), 0);
  EXPECT_GT(inkIn(shown, lineHeight(), lineHeight()), 0);
  EXPECT_EQ(inkIn(shown, 2 * lineHeight(), 300), 0);

  area->clearReport();
  EXPECT_EQ(area->lineCount(), 0);
  EXPECT_EQ(area->printPosition(), QPoint(0, 0));
  EXPECT_EQ(inkIn(window.grab().toImage(), 0, 300), 0);
}

TEST_F(ReportAreaTest, DrawsEachItemWhereThePagePutItAsItsCharactersDrawnAlone) {
  GoodsRecord chinese{7, U"五香瓜子仁儿    ", 250, -3, 0, 41, -32768};
  GoodsRecord neverWritten;  // a name of ten zero characters, every number 0
  GoodsRecord latin{32767, U"Cola 330ml", 1, 2, 3, 4, 5};
  area->printLine(zonedRecordLine(chinese));
  area->printLine(recordLine(neverWritten));
  area->printLine(zonedRecordLine(latin));
  area->printLine(returnLine(chinese, -1));
  // A line whose last item does not end it, painted, then continued by the next print.
  area->printLine(ReportLine{{{std::int16_t(12), FollowUp::Zone}}});
  EXPECT_TRUE(showsItemsWhereThePagePutThem());
  area->printLine(
      ReportLine{{{Text(U"续行"), FollowUp::Direct}, {std::int16_t(-9), FollowUp::EndOfLine}}});
  EXPECT_TRUE(showsItemsWhereThePagePutThem()) << "the continued line";

  // Lines printed after clearing take the numbers of the lines painted before.
  area->clearReport();
  area->printLine(recordLine(latin));
  area->printLine(numberLine(-32768));
  EXPECT_TRUE(showsItemsWhereThePagePutThem()) << "after clearing";

  QFont larger = area->font();
  larger.setPointSize(larger.pointSize() + 4);
  area->setFont(larger);
  EXPECT_TRUE(showsItemsWhereThePagePutThem()) << "in a new font";
}

TEST_F(ReportAreaTest, PaintsOnlyTheLinesInTheExposedRectangle) {
  printNumbers(32767);
  area->repaint();
  const int fitting = area->height() / lineHeight() + 1;
  EXPECT_LE(area->linesPaintedLast(), fitting);
  EXPECT_GE(area->linesPaintedLast(), fitting - 1);

  area->repaint(QRect(0, 0, area->width(), lineHeight()));
  EXPECT_EQ(area->linesPaintedLast(), 1);
}

TEST_F(ReportAreaTest, ScrollBarShowsOnlyWhileLinesLieBelowTheBottomEdge) {
  QScrollBar* bar = area->scrollBar();
  EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
  const int fitting = area->height() / lineHeight();
  printNumbers(fitting);
  EXPECT_FALSE(bar->isVisible()) << "every line printed is above the bottom edge";
  printNumbers(1);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->geometry().right(), window.rect().right()) << "along the right edge";

  area->clearReport();
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(ReportAreaTest, WheelScrollsTheLinesButMovesNoPrintPosition) {
  printNumbers(100);
  const QPoint position = area->printPosition();
  wheel(-120);
  EXPECT_GT(area->scrollOffset(), 0);
  EXPECT_EQ(area->printPosition(), position);
  EXPECT_EQ(area->lineCount(), 100);

  // Scrolled to the end, the top band shows the lines that were below the edge.
  area->scrollBar()->setValue(area->scrollBar()->maximum());
  EXPECT_EQ(area->scrollOffset(), 100 * lineHeight() - area->height());
  QCoreApplication::processEvents();  // the repaint that scrolling asked for
  area->repaint(QRect(0, 0, area->width(), 1));
  EXPECT_EQ(area->linesPaintedLast(), 1);

  wheel(120 * 1000);
  EXPECT_EQ(area->scrollOffset(), 0) << "the wheel stops at the top";
  wheel(-120);
  area->clearReport();
  EXPECT_EQ(area->scrollOffset(), 0) << "clearing scrolls back to the top";
}

TEST_F(ReportAreaTest, ClickingTheBarBelowItsHandleScrollsDownAPage) {
  printNumbers(200);
  QScrollBar* bar = area->scrollBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 2));
  EXPECT_EQ(area->scrollOffset(), bar->pageStep());
}

TEST_F(ReportAreaTest, WheelDoesNothingWhileEveryLineIsInView) {
  printNumbers(2);
  wheel(-120);
  EXPECT_EQ(area->scrollOffset(), 0);
}

TEST_F(ReportAreaTest, ReadsAsStaticTextWhoseTextIsThePrintedLines) {
  area->printLine(numberLine(1));
  area->printLine(numberLine(-2));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(area);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::StaticText);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("报表"));
  EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral(" 1 \n-2 "));
  QAccessibleTextInterface* text = accessible->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 7);
  EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral(" 1 \n-2 "));

  area->clearReport();
  EXPECT_EQ(text->characterCount(), 0);
}

}  // namespace
}  // namespace korvane
