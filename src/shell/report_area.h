// The surface a screen prints its report lines on: a child that covers the screen's whole client
// area beneath its controls, so a control hides the parts of lines behind it. It paints the lines
// of its ReportPage in the window's standard font, only those in the exposed rectangle. A line is
// shaped when it is first painted and kept, shaped, while it is among the lines painted lately.
//
// Lines below the bottom edge can be read: the mouse wheel scrolls them into view, and a thin
// scroll bar at the right edge shows while there are any. Scrolling only moves what is painted;
// the print position and the lines stay as printed.
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <unordered_map>

#include "shell/report_line.h"
#include "shell/report_page.h"

class QScrollBar;
class QWheelEvent;

namespace korvane {

class ReportArea : public QWidget {
  Q_OBJECT

 public:
  // Becomes a child of `window`, covering its client area and following its size. Reads as the
  // accessible static text "报表" whose text is the printed lines.
  explicit ReportArea(QWidget* window);

  // Renders the line at the print position and moves the position on (ReportPage::print).
  void printLine(const ReportLine& line);

  // Erases every line, puts the print position back at the top-left corner and scrolls back to
  // the top.
  void clearReport();

  const ReportPage& page() const { return page_; }
  int lineCount() const { return int(page_.lineCount()); }
  QString lineText(int i) const;
  // Every line printed, one line of text each, joined with '\n'. Offsets count characters: what
  // is printed (digits, names read from the files) lies in the Basic Multilingual Plane, where a
  // character is one QChar.
  QString text() const { return text(0, int(page_.textLength())); }
  QString text(int start, int end) const;
  // In pixels from the client area's top-left corner.
  QPoint printPosition() const { return {page_.x(), page_.y()}; }

  // How far the lines are scrolled up, in pixels; 0 shows the top.
  int scrollOffset() const;
  QScrollBar* scrollBar() const { return scrollBar_; }

  // How many lines the last paint drew: painting stays within the exposed rectangle.
  int linesPaintedLast() const { return linesPaintedLast_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void followWindowSize();
  void updateScrollRange();
  void scrollByWheel(const QWheelEvent& event);

  // Glyphs of one font, placed where the page puts their items in a line whose top is at y = 0,
  // and the rectangle they may ink: a repaint beside it need not draw them.
  struct PlacedGlyphs {
    QGlyphRun glyphs;
    QRectF inkBounds;
  };
  // A line shaped, from the first `runCount` of its runs: a line still open may get more.
  struct ShapedLine {
    std::size_t runCount;
    QList<PlacedGlyphs> byFont;
  };
  const ShapedLine& shapedLine(std::size_t line);
  ShapedLine shape(std::size_t line) const;

  ReportPage page_;
  QScrollBar* scrollBar_;
  int linesPaintedLast_ = 0;
  // By line number. Shaping is most of what drawing text costs, and a repaint mostly shows the
  // lines shown before. Only painting fills it, so printing costs nothing more, and it is emptied
  // when full, so it stays small however many lines are printed.
  std::unordered_map<std::size_t, ShapedLine> shapedLines_;
};

}  // namespace korvane
