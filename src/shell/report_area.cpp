#include "shell/report_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "shell/layout.h"
#include "shell/listing_band.h"

namespace korvane {
namespace {

// A thin bar: it only shows that there is more below and lets the mouse reach it.
constexpr int kScrollBarWidthTwips = 150;
// Drawn flat, in the window's palette and without arrow buttons: the standard style fills the bar
// with gradients over its whole height, which costs several times what painting a screenful of
// lines does, and a screen's repaint repaints the bar.
constexpr char kScrollBarStyleSheet[] =
    "QScrollBar { background: palette(button); border: none; margin: 0; }"
    "QScrollBar::handle { background: palette(mid); min-height: 12px; }"
    "QScrollBar::handle:pressed { background: palette(dark); }"
    "QScrollBar::add-line, QScrollBar::sub-line { height: 0; border: none; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }";

// A band above a screen's controls lower than this many lines is no place to read lines in.
constexpr int kListingLines = 4;

// Shaped lines kept for repainting: a few screenfuls of the tallest window.
constexpr std::size_t kShapedLinesKept = 256;

QString toQString(std::u32string_view text) {
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

ReportPage::CharWidth charWidthIn(const QFont& font) {
  return [metrics = QFontMetrics(font)](char32_t c) {
    return metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
  };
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

// The report area as assistive technology reads it: static text whose text is the lines.
class ReportAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ReportAccessible(ReportArea* area) : QAccessibleWidget(area, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) return area()->text();
    return QAccessibleWidget::text(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
  }

  // Nothing can be selected and there is no caret: the lines are only read.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}

  QString text(int startOffset, int endOffset) const override {
    return area()->text(startOffset, endOffset);
  }
  int characterCount() const override { return int(area()->page().textLength()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  ReportArea* area() const { return static_cast<ReportArea*>(widget()); }
};

QAccessibleInterface* reportAccessibleFactory(const QString& className, QObject* object) {
  if (object && object->isWidgetType() &&
      className == QLatin1String(ReportArea::staticMetaObject.className()))
    return new ReportAccessible(static_cast<ReportArea*>(object));
  return nullptr;
}

}  // namespace

ReportArea::ReportArea(QWidget* window)
    : QWidget(window),
      // The line height is the font's height (ascent + descent), so lines stand edge to edge.
      page_(charWidthIn(font()), fontMetrics().averageCharWidth(), fontMetrics().height()),
      scrollBar_(new QScrollBar(Qt::Vertical, window)) {
  static const bool accessibleInstalled =
      (QAccessible::installFactory(reportAccessibleFactory), true);
  (void)accessibleInstalled;

  setObjectName(QStringLiteral("report"));
  setAccessibleName(QStringLiteral("报表"));
  // Clicks and the wheel go through to the window: the area only paints.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The layer covers every pixel of the area, background included: the window need not paint
  // its own background beneath it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  lower();

  // The bar is the window's child, created after the controls, so it stands above them.
  scrollBar_->setFocusPolicy(Qt::NoFocus);
  scrollBar_->setStyleSheet(QLatin1String(kScrollBarStyleSheet));
  scrollBar_->setRange(0, 0);
  scrollBar_->hide();
  // The paint that follows compares the offset with the one the layer shows.
  connect(scrollBar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));

  window->installEventFilter(this);
  followWindowSize();
}

void ReportArea::printLine(const ReportLine& line) {
  const int top = page_.y();
  const std::size_t textBefore = page_.textLength();
  page_.print(line);
  printed(top, textBefore);
}

void ReportArea::printLines(const ReportLines& lines) {
  if (lines.empty()) return;
  const int top = page_.y();
  const std::size_t textBefore = page_.textLength();
  page_.print(lines);
  printed(top, textBefore);
}

void ReportArea::printLines(ReportLines&& lines) {
  if (lines.empty()) return;
  const int top = page_.y();
  const std::size_t textBefore = page_.textLength();
  page_.print(std::move(lines));
  printed(top, textBefore);
}

void ReportArea::printed(int top, std::size_t textBefore) {
  // Lines far below the view cost no repaint at all: the layer holds only what is in view.
  printedFrom_ = std::min(printedFrom_, top);
  const QRect touched(0, top - scrollOffset(), width(), page_.contentHeight() - top);
  if (touched.intersects(rect())) update(touched);
  updateScrollRange();

  if (QAccessible::isActive()) {
    QAccessibleTextInsertEvent event(this, int(textBefore),
                                     text(int(textBefore), int(page_.textLength())));
    QAccessible::updateAccessibility(&event);
  }
}

void ReportArea::clearReport() {
  const QString oldText = QAccessible::isActive() ? text() : QString();
  page_.clear();
  decltype(shapedLines_)().swap(shapedLines_);
#if defined(__GLIBC__)
  // The allocator keeps what was freed for the next allocation; a full listing is megabytes of
  // lines, which the system gets back here.
  malloc_trim(0);
#endif
  layerStale_ = true;
  updateScrollRange();
  update();
  if (!oldText.isEmpty()) {
    QAccessibleTextRemoveEvent event(this, 0, oldText);
    QAccessible::updateAccessibility(&event);
  }
}

QString ReportArea::lineText(int i) const {
  return toQString(page_.lineText(std::size_t(i)));
}

QString ReportArea::text(int start, int end) const {
  return toQString(page_.text(std::size_t(std::max(0, start)), std::size_t(std::max(0, end))));
}

std::size_t ReportArea::bytesHeld() const {
  std::size_t held = page_.bytesHeld() + shapedLines_.bucket_count() * sizeof(void*);
  for (const auto& [line, shaped] : shapedLines_) {
    held += sizeof(line) + sizeof(shaped) + 2 * sizeof(void*);
    for (const QGlyphRun& glyphs : shaped.byFont)
      held += sizeof(glyphs) +
              std::size_t(glyphs.glyphIndexes().size()) * (sizeof(quint32) + sizeof(QPointF));
  }
  return held;
}

int ReportArea::scrollOffset() const {
  return scrollBar_->value();
}

void ReportArea::paintEvent(QPaintEvent* event) {
  if (size().isEmpty()) return;
  linesPaintedLast_ = 0;
  if (!layerIsCurrent())
    drawLayer();
  else if (layerLags())
    drawPrintedAndUncovered();

  const QRect exposed = event->rect() & rect();
  const qreal ratio = layer_.devicePixelRatio();
  QPainter painter(this);
  const auto [upper, lower] = inRing(exposed.top(), exposed.bottom() + 1);
  for (const LayerBand& band : {upper, lower}) {
    if (band.top >= band.bottom) continue;
    const QRectF target(exposed.x(), band.top, exposed.width(), band.bottom - band.top);
    const QRectF source(target.translated(0, band.shift).topLeft() * ratio, target.size() * ratio);
    painter.drawPixmap(target, layer_, source);
  }
}

bool ReportArea::layerIsCurrent() const {
  return !layerStale_ && layer_.devicePixelRatio() == devicePixelRatioF() &&
         layer_.size() == sizeInDevicePixels() &&
         layerText_ == palette().color(QPalette::WindowText) &&
         layerBackground_ == palette().brush(backgroundRole());
}

bool ReportArea::layerLags() const {
  const int offset = scrollOffset();
  return offset != layerOffset_ || printedFrom_ < offset + height();
}

bool ReportArea::layerCanFollowPrints() const {
  // A scroll alone draws the layer anew: only prints move it.
  if (printedFrom_ == std::numeric_limits<int>::max()) return false;
  if (std::abs(scrollOffset() - layerOffset_) >= height()) return false;
  // Moved by whole rows of device pixels, the rows kept are the rows drawing them again gives.
  const qreal ratio = layer_.devicePixelRatio();
  return ratio == std::floor(ratio) && layerBackground_.style() == Qt::SolidPattern &&
         layerInkInBands_;
}

void ReportArea::drawLayer() {
  if (layer_.size() != sizeInDevicePixels() || layer_.devicePixelRatio() != devicePixelRatioF()) {
    layer_ = QPixmap(sizeInDevicePixels());
    layer_.setDevicePixelRatio(devicePixelRatioF());
  }
  layerText_ = palette().color(QPalette::WindowText);
  layerBackground_ = palette().brush(backgroundRole());
  layerOffset_ = scrollOffset();
  ringTop_ = 0;
  layerInkInBands_ = true;
  QPainter painter(&layer_);
  drawBand(painter, 0, height());
  layerStale_ = false;
  printedFrom_ = std::numeric_limits<int>::max();
}

void ReportArea::drawPrintedAndUncovered() {
  if (!layerCanFollowPrints()) return drawLayer();
  const int offset = scrollOffset();
  const int moved = offset - layerOffset_;
  // The offset is never below 0, so none-printed (INT_MAX) less it stays an int.
  const int printedTop = std::clamp(printedFrom_ - offset, 0, height());
  // The bands of the view that show something new, top to bottom: what a scroll up uncovered,
  // then the lines printed and what a scroll down uncovered, one band as they meet.
  std::pair<int, int> bands[2] = {{0, 0}, {0, 0}};
  if (moved > 0) {
    bands[1] = {std::min(height() - moved, printedTop), height()};
  } else {
    bands[0] = {0, -moved};
    bands[1] = {std::max(printedTop, -moved), height()};
  }
  // A line whose ink reaches beyond its band would leave it on the rows kept, or lose it to the
  // rows drawn again: such a line is drawn with the whole layer.
  for (const auto& [top, bottom] : bands) {
    if (top >= bottom) continue;
    const auto [first, last] = page_.linesMeeting(offset + top, offset + bottom);
    for (std::size_t i = first; i < last; ++i)
      if (!inkInBand(shapedLine(i))) return drawLayer();
  }

  ringTop_ = ((ringTop_ + moved) % height() + height()) % height();
  layerOffset_ = offset;
  QPainter painter(&layer_);
  for (const auto& [top, bottom] : bands)
    if (top < bottom) drawBand(painter, top, bottom);
  printedFrom_ = std::numeric_limits<int>::max();
}

void ReportArea::drawBand(QPainter& painter, int top, int bottom) {
  const int offset = scrollOffset();
  const auto [first, last] = page_.linesMeeting(offset + top, offset + bottom);
  const auto [upper, lower] = inRing(top, bottom);
  for (const LayerBand& band : {upper, lower}) {
    if (band.top >= band.bottom) continue;
    const QRect rows(0, band.top + band.shift, width(), band.bottom - band.top);
    painter.save();
    painter.setClipRect(rows);
    painter.fillRect(rows, layerBackground_);
    painter.setPen(layerText_);
    for (std::size_t i = first; i < last; ++i) {
      const ShapedLine& shaped = shapedLine(i);
      layerInkInBands_ = layerInkInBands_ && inkInBand(shaped);
      const QPointF lineTop(0, page_.lineTop(i) - offset + band.shift);
      for (const QGlyphRun& glyphs : shaped.byFont) painter.drawGlyphRun(lineTop, glyphs);
    }
    painter.restore();
  }
  linesPaintedLast_ += int(last - first);
}

bool ReportArea::inkInBand(const ShapedLine& line) const {
  // Drawn at the size the font rounds its boxes for, a glyph's ink stays inside its box; scaled,
  // it may reach a device pixel beyond it, less than one of the area's pixels.
  const qreal margin = devicePixelRatioF() == 1 ? 0 : 1;
  return line.inkTop >= margin && line.inkBottom <= page_.lineHeight() - margin;
}

std::pair<ReportArea::LayerBand, ReportArea::LayerBand> ReportArea::inRing(int top,
                                                                           int bottom) const {
  // View row v is the layer's row ringTop_ + v, less the layer's height past its bottom.
  const int wrap = height() - ringTop_;
  return {LayerBand{top, std::min(bottom, wrap), ringTop_},
          LayerBand{std::max(top, wrap), bottom, ringTop_ - height()}};
}

QSize ReportArea::sizeInDevicePixels() const {
  return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void ReportArea::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
      shapedLines_.clear();
      layerStale_ = true;
      break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      layerStale_ = true;
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

const ReportArea::ShapedLine& ReportArea::shapedLine(std::size_t line) {
  const auto kept = shapedLines_.find(line);
  if (kept != shapedLines_.end() && kept->second.runCount == page_.runs(line).size())
    return kept->second;
  if (kept == shapedLines_.end() && shapedLines_.size() >= kShapedLinesKept) shapedLines_.clear();
  return shapedLines_.insert_or_assign(line, shape(line)).first->second;
}

ReportArea::ShapedLine ReportArea::shape(std::size_t line) const {
  QFont font = this->font();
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
  const qreal baselineShift = fontMetrics().ascent() - textLine.ascent();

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

bool ReportArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize) followWindowSize();
    if (event->type() == QEvent::Wheel) {
      scrollByWheel(*static_cast<QWheelEvent*>(event));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ReportArea::followWindowSize() {
  const QRect client = parentWidget()->rect();
  setGeometry(client);
  const int barWidth = twipsToPixels(kScrollBarWidthTwips, this);
  listingBottom_ =
      listingBandBottom(parentWidget(), {this, scrollBar_}, kListingLines * page_.lineHeight());
  scrollBar_->setGeometry(client.width() - barWidth, 0, barWidth, listingBottom_);
  scrollBar_->setSingleStep(page_.lineHeight());
  scrollBar_->setPageStep(std::max(1, listingBottom_));
  updateScrollRange();
}

void ReportArea::updateScrollRange() {
  const int below = page_.contentHeight() - listingBottom_;
  scrollBar_->setMaximum(std::max(0, below));
  scrollBar_->setVisible(below > 0);
}

void ReportArea::scrollByWheel(const QWheelEvent& event) {
  const QPoint pixels = event.pixelDelta();
  const int delta = !pixels.isNull() ? pixels.y()
                                     : event.angleDelta().y() * page_.lineHeight() *
                                           QApplication::wheelScrollLines() / 120;
  scrollBar_->setValue(scrollBar_->value() - delta);  // the bar keeps the value in its range
}

}  // namespace korvane
