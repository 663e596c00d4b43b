// The report area's pixels kept from paint to paint: the background and the lines in view of a
// ReportPage, rendered once into a layer the size of the view, from which every paint copies
// what it exposes. So a repaint of lines that have not changed (the screen uncovered or
// restored, a control repainted over it) costs the same however many lines are held or in view.
//
// The layer is drawn anew, with only the lines in view, at the first copy after anything it
// shows changes in a way prints cannot account for: the page cleared, a scroll alone, a new
// size, pixel ratio, font or colours. Printing is the change a screen makes most, a line at a
// time at the counter, so the copy after a print draws only the rows that changed: those of the
// lines printed and, when the view was scrolled meanwhile (on to the new lines), the band the
// scroll uncovered, each widened to the rows where the ink of a line new to the view, or of one
// the scroll took out of it, reaches beyond its own band (an accent above a capital, a Chinese
// face taller than the report font). Those rows are cleared and every line in view whose ink may
// reach into them is drawn again, clipped to them, in the order a layer drawn anew draws them.
// For that the layer is a ring of rows: a scroll moves the row where the view starts instead of
// the pixels. What it shows is what a layer drawn anew would show, pixel for pixel, so this is
// done only where that holds: the pixel ratio is whole and the background one colour. Elsewhere
// the copy after a print draws the layer anew.
//
// A line is shaped when it is first drawn and kept, shaped, while it is among the lines drawn
// lately, so the layer drawn after a scroll shapes only the lines newly in view.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <limits>
#include <unordered_map>
#include <utility>

#include "report/report_page.h"

class QPainter;

namespace korvane {

class ReportLayer {
 public:
  // What the layer shows: the page from `scrollOffset` down, in a view of `size` (in the view's
  // own pixels, drawn at `pixelRatio` device pixels each), in `font` and the two colours.
  struct View {
    QSize size;
    qreal pixelRatio = 1;
    int scrollOffset = 0;
    QFont font;
    QColor text;
    QBrush background;
  };

  // Draws the lines of `page`, which must outlive the layer.
  explicit ReportLayer(const ReportPage& page);

  // The page has printed lines from `top` (in the page's pixels) on, below the lines it held.
  void linesPrinted(int top);
  // The page has been cleared: the shaped lines kept are dropped, and the next copy draws anew.
  void pageCleared();

  // Copies the rectangle `exposed` of the view onto `painter`, first bringing the layer up to
  // date with `view`: drawn anew, or only the lines printed and the band a scroll uncovered, or
  // not at all when nothing it shows has changed. Draws nothing into an empty view.
  void copy(QPainter& painter, const QRect& exposed, const View& view);

  // How many lines the last copy drew: the lines in view when it drew the layer anew, the lines
  // drawn into the rows that changed when it drew only those, 0 when it only copied.
  int linesDrawnLast() const { return linesDrawnLast_; }

  // The bytes held for the shaped lines kept (the pixels aside, which the view's size sets).
  std::size_t bytesHeld() const;

 private:
  // A line shaped, from the first `runCount` of its runs (a line still open may get more): one
  // glyph run per font, placed where the page puts the items in a line whose top is at y = 0.
  struct ShapedLine {
    std::size_t runCount;
    QList<QGlyphRun> byFont;
    // The rows the glyphs' ink reaches, from the line's top; none: top above bottom.
    qreal inkTop;
    qreal inkBottom;
  };

  // How many rows of the view a line's ink reaches above its band and below it.
  struct InkReach {
    int above = 0;
    int below = 0;
  };

  // The rows [top, bottom) of the view.
  struct Rows {
    int top;
    int bottom;
  };

  // The rows [top, bottom) of the view as the ring holds them: one or two bands of the layer,
  // each with the shift from view rows to layer rows.
  struct LayerBand {
    int top;
    int bottom;
    int shift;
  };

  // Whether the layer, drawn whole, still serves the view: nothing but prints and the scroll
  // have changed since it was drawn.
  bool isCurrent() const;
  // Whether the lines printed or the scroll since the layer was drawn change what it shows.
  bool lags() const;
  // Whether the layer can be brought up to date by drawing only what the prints and the scroll
  // since it was drawn changed, with the same pixels as when drawn whole.
  bool canFollowPrints() const;
  // Draws the layer anew: the background, then the lines that reach into the view.
  void drawAnew();
  // Moves the ring on by the scroll since the layer was drawn and draws the bands that show
  // something new: the lines printed since, what the scroll uncovered, and the rows the ink of
  // the lines new to the view or gone from it reaches.
  void drawPrintedAndUncovered();
  // Draws the rows [top, bottom) of the view into the ring: the background, then every line in
  // view whose ink may reach into them, clipped to them.
  void drawBand(QPainter& painter, Rows rows);
  std::pair<LayerBand, LayerBand> inRing(int top, int bottom) const;
  int height() const { return view_.size.height(); }

  // How far the line's ink reaches beyond its band at the view's pixel ratio. The line is to be
  // drawn into the layer: the layer's reach is widened to it.
  InkReach noteReach(const ShapedLine& line);
  const ShapedLine& shapedLine(std::size_t line);
  ShapedLine shape(std::size_t line) const;

  const ReportPage& page_;
  // The view of the copy under way.
  View view_;
  int linesDrawnLast_ = 0;

  QPixmap pixels_;
  // Set when what the layer shows changed otherwise than by prints and the scroll.
  bool stale_ = true;
  // What the pixels were drawn for. Only the font and colours are compared: the pixmap carries
  // its own size and ratio.
  QFont drawnFont_;
  QColor drawnText_;
  QBrush drawnBackground_;
  // The scroll offset the layer shows, and the row of the layer, in the view's pixels, that
  // shows the view's top row: the rows below it, then those from the layer's top, show the view.
  int drawnOffset_ = 0;
  int ringTop_ = 0;
  // The top of the first line printed since the layer was drawn, in the page; none: INT_MAX.
  int printedFrom_ = std::numeric_limits<int>::max();
  // The farthest the ink of any line drawn into the layer since it was drawn anew reaches beyond
  // its band: a line's ink in a row may only come from the lines this near it.
  InkReach reach_;

  // By line number, in drawnFont_. Shaping is most of what drawing text costs, and the layer
  // drawn anew mostly shows the lines shown before. Only drawing fills it, so printing costs
  // nothing more, and it is emptied when full, so it stays small however many lines are held.
  std::unordered_map<std::size_t, ShapedLine> shapedLines_;
};

}  // namespace korvane
