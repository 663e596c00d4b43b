#include "shell/report_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>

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
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this] {
    layerStale_ = true;
    update();
  });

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
  const QRect touched(0, top - scrollOffset(), width(), page_.contentHeight() - top);
  if (touched.intersects(rect())) {
    layerStale_ = true;
    update(touched);
  }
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
  if (!layerIsCurrent()) drawLayer();

  const QRectF exposed = event->rect();
  const qreal ratio = layer_.devicePixelRatio();
  QPainter(this).drawPixmap(exposed, layer_,
                            QRectF(exposed.topLeft() * ratio, exposed.size() * ratio));
}

bool ReportArea::layerIsCurrent() const {
  return !layerStale_ && layer_.devicePixelRatio() == devicePixelRatioF() &&
         layer_.size() == sizeInDevicePixels() &&
         layerText_ == palette().color(QPalette::WindowText) &&
         layerBackground_ == palette().brush(backgroundRole());
}

void ReportArea::drawLayer() {
  if (layer_.size() != sizeInDevicePixels() || layer_.devicePixelRatio() != devicePixelRatioF()) {
    layer_ = QPixmap(sizeInDevicePixels());
    layer_.setDevicePixelRatio(devicePixelRatioF());
  }
  layerText_ = palette().color(QPalette::WindowText);
  layerBackground_ = palette().brush(backgroundRole());
  QPainter painter(&layer_);
  painter.fillRect(rect(), layerBackground_);
  painter.setPen(layerText_);

  const int offset = scrollOffset();
  const auto [first, last] = page_.linesMeeting(offset, offset + height());
  for (std::size_t i = first; i < last; ++i) {
    const QPointF top(0, page_.lineTop(i) - offset);
    for (const QGlyphRun& glyphs : shapedLine(i).byFont) painter.drawGlyphRun(top, glyphs);
  }
  linesPaintedLast_ = int(last - first);
  layerStale_ = false;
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

  ShapedLine shaped{runs.size(), {}};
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
