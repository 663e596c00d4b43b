// The surface a screen prints its report lines on: a child that covers the screen's whole client
// area beneath its controls, so a control hides the parts of lines behind it. It paints the lines
// of its ReportPage in the window's standard font.
//
// What the area shows is kept rendered in one layer the size of the area: the background and the
// lines in view. A paint copies the exposed rectangle from it, so a repaint of lines that have
// not changed (the screen uncovered or restored, a control repainted over it) costs the same
// however many lines are held or in view. The layer is drawn anew, with only the lines in view,
// at the first paint after anything it shows changes: clearing, a scroll alone, a new size, font,
// palette, style or pixel ratio, the window's colours turning inactive or disabled. A line is
// shaped when it is first drawn and kept, shaped, while it is among the lines drawn lately, so
// the layer drawn after a scroll shapes only the lines newly in view.
//
// Printing is the change a screen makes most, a line at a time at the counter, so the paint after
// a print draws only the lines printed and, when the view was scrolled meanwhile (on to the new
// lines), the band the scroll uncovered. The layer is a ring of rows for that: a scroll moves the
// row where the view starts instead of the pixels. What it shows is what a layer drawn anew would
// show, pixel for pixel, so it is done only where that holds: the pixel ratio is whole, the
// background one colour, and every line in the layer keeps its ink inside its own band of rows.
// Elsewhere the paint after a print draws the layer anew.
//
// Lines that run on beneath the controls can be read: the mouse wheel scrolls them up into the
// listing band above the controls (listing_band.h), and a thin scroll bar at the right edge of
// that band shows while there are any. It stops short of the controls, so it covers none of
// them; scrolled to the end, the last line stands at the band's bottom. Scrolling only moves what
// is painted; the print position and the lines stay as printed.
#pragma once

#include <QBrush>
#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <limits>
#include <unordered_map>
#include <utility>

#include "report/report_line.h"
#include "report/report_lines.h"
#include "report/report_page.h"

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
  // Prints the lines in order, as printLine of each would, at the cost of one; lines given up
  // are taken over without a copy where they can be.
  void printLines(const ReportLines& lines);
  void printLines(ReportLines&& lines);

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

  // The bytes the area holds for its lines: the page's and the shaped lines kept for painting.
  std::size_t bytesHeld() const;

  // How many lines the last paint drew anew: the lines in view when it drew the layer anew, the
  // lines printed or uncovered since when it drew only those, 0 when it only copied from the
  // layer.
  int linesPaintedLast() const { return linesPaintedLast_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What follows a print: the band from `top` down repainted if it shows, the scroll range, and
  // assistive technology told of the text added from `textBefore` on.
  void printed(int top, std::size_t textBefore);
  void followWindowSize();
  void updateScrollRange();
  void scrollByWheel(const QWheelEvent& event);

  // Whether the layer, drawn whole, still serves: nothing but prints and the scroll have changed
  // since it was drawn, and it has the area's size, pixel ratio and colours.
  bool layerIsCurrent() const;
  // Whether the lines printed or the scroll since the layer was drawn change what it shows.
  bool layerLags() const;
  // Whether the layer can be brought up to date by drawing only what the prints and the scroll
  // since it was drawn changed, with the same pixels as when drawn whole.
  bool layerCanFollowPrints() const;
  // Draws the layer anew: the background, then the lines that reach into the view.
  void drawLayer();
  // Moves the layer's ring on by the scroll since it was drawn and draws the bands that show
  // something new: the lines printed since, and what the scroll uncovered.
  void drawPrintedAndUncovered();
  // Draws the rows [top, bottom) of the view into the layer's ring, background and lines.
  void drawBand(QPainter& painter, int top, int bottom);
  // The rows [top, bottom) of the view as the ring holds them: one or two bands of the layer,
  // each with the shift from view rows to layer rows.
  struct LayerBand {
    int top;
    int bottom;
    int shift;
  };
  std::pair<LayerBand, LayerBand> inRing(int top, int bottom) const;
  // The area's size in device pixels: the layer's size.
  QSize sizeInDevicePixels() const;

  // A line shaped, from the first `runCount` of its runs (a line still open may get more): one
  // glyph run per font, placed where the page puts the items in a line whose top is at y = 0.
  struct ShapedLine {
    std::size_t runCount;
    QList<QGlyphRun> byFont;
    // The rows the glyphs' ink reaches, from the line's top; none: top above bottom.
    qreal inkTop;
    qreal inkBottom;
  };
  // Whether the line's ink stays within its own band of rows, [0, line height), at the pixel
  // ratio the area is drawn at. A line without ink does.
  bool inkInBand(const ShapedLine& line) const;
  const ShapedLine& shapedLine(std::size_t line);
  ShapedLine shape(std::size_t line) const;

  ReportPage page_;
  QScrollBar* scrollBar_;
  // The bottom of the listing band, from the controls made before the area.
  int listingBottom_ = 0;
  int linesPaintedLast_ = 0;

  QPixmap layer_;
  // Set by whatever changes what the layer draws, prints and the scroll aside; the paint that
  // follows draws it anew.
  bool layerStale_ = true;
  // The scroll offset the layer shows, and the row of the layer, in the area's pixels, that
  // shows the view's top row: the rows below it, then those from the layer's top, show the view.
  int layerOffset_ = 0;
  int ringTop_ = 0;
  // The top of the first line printed since the layer was drawn, in the page; none: INT_MAX.
  int printedFrom_ = std::numeric_limits<int>::max();
  // Whether every line drawn into the layer keeps its ink inside its own band of rows.
  bool layerInkInBands_ = true;
  // The colours the layer was drawn in: the palette's, which change with the window's state
  // (active, inactive, disabled) as well as with the palette.
  QColor layerText_;
  QBrush layerBackground_;
  // By line number. Shaping is most of what drawing text costs, and the layer drawn anew mostly
  // shows the lines shown before. Only drawing the layer fills it, so printing costs nothing
  // more, and it is emptied when full, so it stays small however many lines are printed.
  std::unordered_map<std::size_t, ShapedLine> shapedLines_;
};

}  // namespace korvane
