#include "widgets/report_layer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvane {
namespace {

// Shaped lines kept for repainting: a few screenfuls of the tallest window.
constexpr std::size_t kShapedLinesKept = 256;

constexpr int kNonePrinted = std::numeric_limits<int>::max();

QString toQString(std::u32string_view text) {
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

QSize inDevicePixels(const ReportLayer::View& view) {
  return (QSizeF(view.size) * view.pixelRatio).toSize();
}

// The rows the glyphs' ink covers, placed at `positions` in a line whose top is y = 0: the union
// of the glyphs' boxes, which the font gives pixel-rounded for the size it draws them at.
std::pair<qreal, qreal> inkRows(const QGlyphRun& glyphs, const QList<QPointF>& positions) {
  const QRawFont font = glyphs.rawFont();
  const QList<quint32> indexes = glyphs.glyphIndexes();
  qreal top = std::numeric_limits<qreal>::max(), bottom = std::numeric_limits<qreal>::lowest();
  for (qsizetype i = 0; i < indexes.size(); ++i) {
    const QRectF box = font.boundingRect(indexes[i]).translated(positions[i]);
    if (box.isEmpty()) continue;
    top = std::min(top, box.top());
    bottom = std::max(bottom, box.bottom());
  }
  return {top, bottom};
}

}  // namespace

ReportLayer::ReportLayer(const ReportPage& page) : page_(page) {}

void ReportLayer::linesPrinted(int top) {
  printedFrom_ = std::min(printedFrom_, top);
}

void ReportLayer::pageCleared() {
  decltype(shapedLines_)().swap(shapedLines_);
  stale_ = true;
  printedFrom_ = kNonePrinted;
}

void ReportLayer::copy(QPainter& painter, const QRect& exposed, const View& view) {
  linesDrawnLast_ = 0;
  if (view.size.isEmpty()) return;
  view_ = view;
  if (view_.font != drawnFont_) {
    // The lines kept were shaped in the font the layer was drawn in.
    shapedLines_.clear();
    stale_ = true;
  }
  if (!isCurrent())
    drawAnew();
  else if (lags())
    drawPrintedAndUncovered();

  const QRect shown = exposed & QRect(QPoint(0, 0), view_.size);
  const qreal ratio = pixels_.devicePixelRatio();
  const auto [upper, lower] = inRing(shown.top(), shown.bottom() + 1);
  for (const LayerBand& band : {upper, lower}) {
    if (band.top >= band.bottom) continue;
    const QRectF target(shown.x(), band.top, shown.width(), band.bottom - band.top);
    const QRectF source(target.translated(0, band.shift).topLeft() * ratio, target.size() * ratio);
    painter.drawPixmap(target, pixels_, source);
  }
}

bool ReportLayer::isCurrent() const {
  return !stale_ && pixels_.devicePixelRatio() == view_.pixelRatio &&
         pixels_.size() == inDevicePixels(view_) && drawnText_ == view_.text &&
         drawnBackground_ == view_.background;
}

bool ReportLayer::lags() const {
  return view_.scrollOffset != drawnOffset_ || printedFrom_ < view_.scrollOffset + height();
}

bool ReportLayer::canFollowPrints() const {
  // A scroll alone draws the layer anew: only prints move it.
  if (printedFrom_ == kNonePrinted) return false;
  if (std::abs(view_.scrollOffset - drawnOffset_) >= height()) return false;
  // Moved by whole rows of device pixels, the rows kept are the rows drawing them again gives.
  const qreal ratio = pixels_.devicePixelRatio();
  return ratio == std::floor(ratio) && drawnBackground_.style() == Qt::SolidPattern;
}

void ReportLayer::drawAnew() {
  if (pixels_.size() != inDevicePixels(view_) || pixels_.devicePixelRatio() != view_.pixelRatio) {
    pixels_ = QPixmap(inDevicePixels(view_));
    pixels_.setDevicePixelRatio(view_.pixelRatio);
  }
  drawnFont_ = view_.font;
  drawnText_ = view_.text;
  drawnBackground_ = view_.background;
  drawnOffset_ = view_.scrollOffset;
  ringTop_ = 0;
  reach_ = {};
  QPainter painter(&pixels_);
  drawBand(painter, {0, height()});
  stale_ = false;
  printedFrom_ = kNonePrinted;
}

void ReportLayer::drawPrintedAndUncovered() {
  if (!canFollowPrints()) return drawAnew();
  const int offset = view_.scrollOffset;
  const int moved = offset - drawnOffset_;
  // The offset is never below 0, so none-printed (INT_MAX) less it stays an int.
  const int printedTop = std::clamp(printedFrom_ - offset, 0, height());
  // The rows of the view that show lines new to it: what a scroll up uncovered at the top; the
  // lines printed and what a scroll down uncovered at the bottom.
  Rows top{0, std::max(0, -moved)};
  Rows bottom{moved > 0 ? std::min(printedTop, height() - moved) : printedTop, height()};
  // A line new to the view, whole in the rows uncovered at the top or with its top in those at
  // the bottom (the lines partly in view before were drawn there, and are unchanged), inks the
  // rows kept between the bands where its ink reaches beyond its band. A line continued keeps
  // the glyphs of the items it had, so its ink only grows: the rows it inked before are among
  // those it inks now.
  if (const int newTo = top.bottom; top.top < newTo) {
    const auto [first, last] = page_.linesMeeting(offset, offset + newTo);
    for (std::size_t i = first; i < last; ++i) {
      const int lineBottom = page_.lineTop(i) + page_.lineHeight() - offset;
      if (lineBottom <= newTo)
        top.bottom = std::max(top.bottom, lineBottom + noteReach(shapedLine(i)).below);
    }
  }
  if (const int newFrom = bottom.top; newFrom < bottom.bottom) {
    const auto [first, last] = page_.linesMeeting(offset + newFrom, offset + bottom.bottom);
    for (std::size_t i = first; i < last; ++i) {
      const int lineTop = page_.lineTop(i) - offset;
      if (lineTop >= newFrom)
        bottom.top = std::min(bottom.top, lineTop - noteReach(shapedLine(i)).above);
    }
  }
  // A line the scroll took out of view is drawn there no more, nor is its ink that reached into
  // the view: those rows show what the lines still in view draw there.
  if (moved > 0) top.bottom = std::max(top.bottom, reach_.below);
  if (moved < 0) bottom.top = std::min(bottom.top, height() - reach_.above);
  top.bottom = std::min(top.bottom, height());
  bottom.top = std::max(bottom.top, 0);
  // Bands that meet are drawn as one, so no row is drawn twice.
  if (top.bottom >= bottom.top) {
    bottom.top = top.top;
    top = {0, 0};
  }

  ringTop_ = ((ringTop_ + moved) % height() + height()) % height();
  drawnOffset_ = offset;
  QPainter painter(&pixels_);
  for (const Rows band : {top, bottom})
    if (band.top < band.bottom) drawBand(painter, band);
  printedFrom_ = kNonePrinted;
}

void ReportLayer::drawBand(QPainter& painter, Rows rows) {
  const int offset = view_.scrollOffset;
  // Every line in view whose ink may reach into the rows: the lines meeting them, and those as
  // near them as the ink of a line drawn into the layer reaches.
  const auto [first, last] =
      page_.linesMeeting(offset + std::max(0, rows.top - reach_.below),
                         offset + std::min(height(), rows.bottom + reach_.above));
  const auto [upper, lower] = inRing(rows.top, rows.bottom);
  for (const LayerBand& band : {upper, lower}) {
    if (band.top >= band.bottom) continue;
    const QRect ringRows(0, band.top + band.shift, view_.size.width(), band.bottom - band.top);
    painter.save();
    painter.setClipRect(ringRows);
    // The area paints every pixel, and nothing is painted beneath it: a background with gaps
    // (a pattern, a colour not opaque) is laid on white, not on what the pixmap held before.
    if (!drawnBackground_.isOpaque()) painter.fillRect(ringRows, Qt::white);
    painter.fillRect(ringRows, drawnBackground_);
    painter.setPen(drawnText_);
    for (std::size_t i = first; i < last; ++i) {
      const ShapedLine& shaped = shapedLine(i);
      noteReach(shaped);
      const QPointF lineTop(0, page_.lineTop(i) - offset + band.shift);
      for (const QGlyphRun& glyphs : shaped.byFont) painter.drawGlyphRun(lineTop, glyphs);
    }
    painter.restore();
  }
  linesDrawnLast_ += int(last - first);
}

std::pair<ReportLayer::LayerBand, ReportLayer::LayerBand> ReportLayer::inRing(int top,
                                                                              int bottom) const {
  // View row v is the layer's row ringTop_ + v, less the layer's height past its bottom.
  const int wrap = height() - ringTop_;
  return {LayerBand{top, std::min(bottom, wrap), ringTop_},
          LayerBand{std::max(top, wrap), bottom, ringTop_ - height()}};
}

ReportLayer::InkReach ReportLayer::noteReach(const ShapedLine& line) {
  // A line without ink reaches nowhere.
  if (line.inkTop > line.inkBottom) return {};
  // Drawn at the size the font rounds its boxes for, a glyph's ink stays inside its box; scaled,
  // it may reach a device pixel beyond it, less than one of the view's pixels.
  const qreal margin = view_.pixelRatio == 1 ? 0 : 1;
  const InkReach reach{std::max(0, int(std::ceil(margin - line.inkTop))),
                       std::max(0, int(std::ceil(line.inkBottom + margin - page_.lineHeight())))};
  reach_ = {std::max(reach_.above, reach.above), std::max(reach_.below, reach.below)};
  return reach;
}

const ReportLayer::ShapedLine& ReportLayer::shapedLine(std::size_t line) {
  const auto kept = shapedLines_.find(line);
  if (kept != shapedLines_.end() && kept->second.runCount == page_.runs(line).size())
    return kept->second;
  if (kept == shapedLines_.end() && shapedLines_.size() >= kShapedLinesKept) shapedLines_.clear();
  return shapedLines_.insert_or_assign(line, shape(line)).first->second;
}

ReportLayer::ShapedLine ReportLayer::shape(std::size_t line) const {
  QFont font = view_.font;
  // Items are placed by the sum of their characters' advances; without kerning the drawn text
  // takes exactly that width.
  font.setKerning(false);
  const std::u32string_view text = page_.lineText(line);
  const std::span<const ReportPage::Run> runs = page_.runs(line);

  // The line's characters shaped as one text, once: without kerning, and with items that meet at
  // blanks and signs, each item gets the glyphs and advances it would get alone.
  QTextLayout layout(toQString(text), font);
  layout.setCacheEnabled(true);  // else each glyphRuns() below shapes the text anew
  layout.beginLayout();
  QTextLine textLine = layout.createLine();
  textLine.setNumColumns(int(text.size()));
  layout.endLayout();
  // The text line's ascent is that of its tallest font, which may be a fallback font: the
  // baseline stays the report font's, so that the text top is the line's top.
  const qreal baselineShift = QFontMetrics(view_.font).ascent() - textLine.ascent();

  ShapedLine shaped{
      runs.size(), {}, std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::lowest()};
  for (const ReportPage::Run& run : runs) {
    // The text has no zone gaps: each item's glyphs move to the x the page gave the item.
    const QPointF shift(run.x - textLine.cursorToX(int(run.begin)), baselineShift);
    for (const QGlyphRun& glyphs : layout.glyphRuns(int(run.begin), int(run.length))) {
      QList<QPointF> positions = glyphs.positions();
      for (QPointF& position : positions) position += shift;
      // One glyph run per font for the whole line: each run drawn is a call of its own.
      auto ofFont =
          std::find_if(shaped.byFont.begin(), shaped.byFont.end(),
                       [&](const QGlyphRun& kept) { return kept.rawFont() == glyphs.rawFont(); });
      if (ofFont == shaped.byFont.end()) {
        ofFont = shaped.byFont.insert(shaped.byFont.end(), glyphs);
        ofFont->setPositions(positions);
      } else {
        ofFont->setGlyphIndexes(ofFont->glyphIndexes() + glyphs.glyphIndexes());
        ofFont->setPositions(ofFont->positions() + positions);
      }
      const auto [inkTop, inkBottom] = inkRows(glyphs, positions);
      shaped.inkTop = std::min(shaped.inkTop, inkTop);
      shaped.inkBottom = std::max(shaped.inkBottom, inkBottom);
    }
  }
  return shaped;
}

std::size_t ReportLayer::bytesHeld() const {
  std::size_t held = shapedLines_.bucket_count() * sizeof(void*);
  for (const auto& [line, shaped] : shapedLines_) {
    held += sizeof(line) + sizeof(shaped) + 2 * sizeof(void*);
    for (const QGlyphRun& glyphs : shaped.byFont)
      held += sizeof(glyphs) +
              std::size_t(glyphs.glyphIndexes().size()) * (sizeof(quint32) + sizeof(QPointF));
  }
  return held;
}

}  // namespace korvane
