// The report area on a real window: the standard font's measures, what it shows after each change,
// drawing anew only the lines in view and only after a change, the scroll bar and the wheel, and
// the lines as assistive technology reads them.
#include "widgets/report_area.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <vector>

#include "records/name_codec.h"
#include "report/report_lines.h"

namespace korvane {
namespace {

// Counts the paint events a widget receives, so a test knows that a paint took place.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints() const { return paints_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
  }

 private:
  int paints_ = 0;
};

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
  // font, left end at the page's x, text top at the line's top less the scroll offset: what the
  // area must show.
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
        painter.drawText(run.x,
                         page.lineTop(i) - area->scrollOffset() + QFontMetrics(font).ascent(),
                         QString::fromUcs4(item.data(), qsizetype(item.size())));
      }
    }
    return image;
  }

  // Whether the area shows its lines as itemsDrawnOneByOne does, pixel for pixel, left of the
  // scroll bar while it shows.
  ::testing::AssertionResult showsItemsWhereThePagePutThem() {
    const QScrollBar* bar = area->scrollBar();
    const QRect compared(0, 0, bar->isVisible() ? bar->x() : window.width(), window.height());
    const QImage shown =
        window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(compared);
    const QImage expected = itemsDrawnOneByOne().copy(compared);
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

// Each change, made once the area has shown what came before it, is on the next grab: what is
// shown never lags behind the lines, the view or the look.
TEST_F(ReportAreaTest, ShowsEachChangeAtTheNextPaint) {
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"a line printed", [&] { printNumbers(1); }},
      {"a line continued",
       [&] {
         area->printLine(ReportLine{{{std::int16_t(5), FollowUp::Zone}}});
       }},
      {"lines printed past the bottom edge", [&] { printNumbers(100); }},
      {"a scroll by the wheel", [&] { wheel(-120); }},
      {"a scroll to the end", [&] { area->scrollBar()->setValue(area->scrollBar()->maximum()); }},
      {"a larger font",
       [&] {
         QFont larger = area->font();
         larger.setPointSize(larger.pointSize() + 4);
         area->setFont(larger);
       }},
      {"the window disabled, its text in the disabled colour", [&] { window.setEnabled(false); }},
      {"the window enabled again", [&] { window.setEnabled(true); }},
      {"other colours",
       [&] {
         QPalette colours = window.palette();
         colours.setColor(QPalette::WindowText, Qt::darkBlue);
         colours.setColor(QPalette::Window, QColor(255, 250, 220));
         window.setPalette(colours);
       }},
      // At the top, so that neither a new size nor clearing moves the view as well.
      {"a scroll back to the top", [&] { area->scrollBar()->setValue(0); }},
      {"a taller window", [&] { window.resize(400, 500); }},
      {"a smaller window", [&] { window.resize(300, 200); }},
      {"the report cleared", [&] { area->clearReport(); }},
      {"a line printed after clearing", [&] { printNumbers(1); }},
  };
  printNumbers(3);
  ASSERT_TRUE(showsItemsWhereThePagePutThem()) << "before any change";
  for (const auto& [change, make] : changes) {
    make();
    EXPECT_TRUE(showsItemsWhereThePagePutThem()) << "after " << change;
  }
}

// What is drawn anew is the lines in view, however many are held, and only after a change: a
// repaint of what has not changed copies the layer.
TEST_F(ReportAreaTest, DrawsAnewOnlyTheLinesInViewAndOnlyAfterAChange) {
  printNumbers(32767);
  auto* control = new QLabel(QStringLiteral("标签"), &window);  // a control over the lines
  control->show();
  const PaintCounter areaPaints(area);
  const int fitting = area->height() / lineHeight() + 1;
  const auto expectTheLinesInViewDrawn = [&](const char* after) {
    EXPECT_LE(area->layer().linesDrawnLast(), fitting) << after;
    EXPECT_GE(area->layer().linesDrawnLast(), fitting - 1) << after;
  };

  // Only a band is exposed, but the layer is drawn whole, for what is exposed next.
  area->repaint(QRect(0, 0, area->width(), lineHeight()));
  expectTheLinesInViewDrawn("the first paint");

  const struct {
    const char* repaint;
    std::function<void()> make;
  } unchanged[] = {
      {"the area repainted", [&] { area->repaint(); }},
      {"a control repainted over it", [&] { control->repaint(); }},
      {"the window grabbed", [&] { window.grab(); }},
      {"the window hidden and shown again",
       [&] {
         window.hide();
         window.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
         const int paintsBefore = areaPaints.paints();
         for (int i = 0; i < 100 && areaPaints.paints() == paintsBefore; ++i) QTest::qWait(10);
       }},
  };
  for (const auto& [repaint, make] : unchanged) {
    const int paintsBefore = areaPaints.paints();
    make();
    EXPECT_GT(areaPaints.paints(), paintsBefore) << repaint << ": the area was painted";
    EXPECT_EQ(area->layer().linesDrawnLast(), 0) << repaint << ": no line drawn anew";
  }

  wheel(-120);
  area->repaint();
  expectTheLinesInViewDrawn("a scroll");
  area->repaint();
  EXPECT_EQ(area->layer().linesDrawnLast(), 0)
      << "the repaint after the one that followed the scroll";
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

  // Scrolled to the end, the lines that were below the edge are shown.
  area->scrollBar()->setValue(area->scrollBar()->maximum());
  EXPECT_EQ(area->scrollOffset(), 100 * lineHeight() - area->height());
  EXPECT_TRUE(showsItemsWhereThePagePutThem());

  wheel(120 * 1000);
  EXPECT_EQ(area->scrollOffset(), 0) << "the wheel stops at the top";
  wheel(-120);
  area->clearReport();
  EXPECT_EQ(area->scrollOffset(), 0) << "clearing scrolls back to the top";
}

// An area that follows its prints: each print's lines come into view, scrolling the least; a
// print taller than the view shows its last line at the bottom; an area that does not follow
// stays where it was.
TEST_F(ReportAreaTest, AnAreaThatFollowsItsPrintsShowsEachPrintsLines) {
  const int height = area->height();
  const auto shownFrom = [&](int first) {
    const int top = first * lineHeight() - area->scrollOffset();
    const int bottom = area->lineCount() * lineHeight() - area->scrollOffset();
    return top >= 0 && bottom <= height;
  };
  printNumbers(100);
  EXPECT_EQ(area->scrollOffset(), 0) << "not following: a listing is read from its top";

  area->followPrinting();
  area->printLine(numberLine(100));
  EXPECT_EQ(area->scrollOffset(), 101 * lineHeight() - height) << "the least that shows it";
  EXPECT_TRUE(shownFrom(100));
  ReportLines three;
  for (std::int16_t i = 0; i < 3; ++i) three.addNumberLine(i);
  area->printLines(three);
  EXPECT_TRUE(shownFrom(101));
  EXPECT_EQ(area->scrollOffset(), 104 * lineHeight() - height);

  area->scrollBar()->setValue(0);  // the clerk reads the first lines
  area->printLines(three);
  EXPECT_TRUE(shownFrom(104));
  EXPECT_EQ(area->scrollOffset(), 107 * lineHeight() - height) << "the last at the bottom";

  ReportLines many;
  for (std::int16_t i = 0; i < 100; ++i) many.addNumberLine(i);
  area->scrollBar()->setValue(0);
  area->printLines(std::move(many));
  EXPECT_EQ(area->scrollOffset(), 207 * lineHeight() - height) << "taller than the view";
  EXPECT_TRUE(showsItemsWhereThePagePutThem());
  EXPECT_EQ(area->printPosition(), QPoint(0, 207 * lineHeight())) << "the print position stays";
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

// The lines as the accessible text has always read them: each item's characters (an integer's
// sign, digits and blank, a text as it is, zeros as blanks), a line each, joined by line breaks.
QString itemsReadAsText(const std::vector<ReportLine>& lines) {
  std::u32string text;
  for (const ReportLine& line : lines) {
    if (!text.empty()) text.push_back(U'\n');
    for (const ReportItem& item : line.items)
      for (char32_t c : itemText(item)) text.push_back(c == U'\0' ? U' ' : c);
  }
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

TEST_F(ReportAreaTest, ReadsBackEveryShapeOfLineAsItsItemsCharacters) {
  // FF, a lead byte before a bad trail byte, a lone lead byte: no GBK characters.
  const NameBytes undecodable = {0xFF, 0x81, 0x20, 'a', 0xB0, 0xA1, 0x80, 0x7F, 0x00, 0xD6};
  const GoodsRecord extremes{-32768, decodeName(undecodable), 32767, -1, 0, -32768, 32767};
  const GoodsRecord chinese{7, U"五香瓜子仁儿    ", 250, -3, 0, 41, -32768};
  const std::vector<ReportLine> lines = {
      recordLine(extremes),     zonedRecordLine(extremes), returnLine(extremes, -32768),
      numberLine(-32768),       numberLine(32767),         recordLine(GoodsRecord{}),
      zonedRecordLine(chinese), returnLine(chinese, 32767)};
  const QString expected = itemsReadAsText(lines);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(area);
  ASSERT_NE(accessible, nullptr);
  QAccessibleTextInterface* text = accessible->textInterface();
  ASSERT_NE(text, nullptr);

  // Printed a line at a time, and as a press gives them: packed straight from the records.
  ReportLines packed;
  packed.addRecordLine(extremes);
  packed.addZonedRecordLine(extremes);
  packed.addReturnLine(extremes, -32768);
  packed.addNumberLine(-32768);
  packed.addNumberLine(32767);
  packed.addRecordLine(GoodsRecord{});
  packed.addZonedRecordLine(chinese);
  packed.addReturnLine(chinese, 32767);
  const std::function<void()> printings[] = {[&] {
                                               for (const ReportLine& line : lines)
                                                 area->printLine(line);
                                             },
                                             [&] { area->printLines(packed); }};
  for (const auto& print : printings) {
    area->clearReport();
    print();
    EXPECT_EQ(accessible->text(QAccessible::Value), expected);
    EXPECT_EQ(text->characterCount(), expected.size());
    for (int start = 0; start < expected.size(); start += 13)
      EXPECT_EQ(text->text(start, start + 29), expected.mid(start, 29)) << start;
    const QStringList expectedLines = expected.split(QLatin1Char('\n'));
    ASSERT_EQ(area->lineCount(), expectedLines.size());
    for (int i = 0; i < area->lineCount(); ++i) EXPECT_EQ(area->lineText(i), expectedLines[i]);
    EXPECT_TRUE(showsItemsWhereThePagePutThem());
  }
}

TEST_F(ReportAreaTest, LinesPrintedAfterClearingPaintAndReadAsOnAFreshArea) {
  QWidget freshWindow;
  freshWindow.resize(window.size());
  auto* fresh = new ReportArea(&freshWindow);
  freshWindow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&freshWindow));

  ReportLines many;
  for (int i = 0; i < 5000; ++i) many.addZonedRecordLine(GoodsRecord{std::int16_t(i), U"绿茶"});
  area->printLines(many);
  area->scrollBar()->setValue(area->scrollBar()->maximum());
  window.grab();  // the lines painted, some of them shaped and kept
  area->clearReport();

  const auto printAfter = [](ReportArea* on) {
    on->printLine(recordLine(GoodsRecord{1, U"Cola 330ml", 2, 3, 4, 5, 6}));
    on->printLine(ReportLine{{{std::int16_t(12), FollowUp::Zone}}});
    on->printLine(numberLine(-32768));
  };
  printAfter(area);
  printAfter(fresh);
  EXPECT_EQ(area->text(), fresh->text());
  EXPECT_EQ(area->printPosition(), fresh->printPosition());
  EXPECT_EQ(area->lineCount(), fresh->lineCount());
  EXPECT_EQ(window.grab().toImage(), freshWindow.grab().toImage());
}

}  // namespace
}  // namespace korvane
