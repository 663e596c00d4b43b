#include "widgets/report_area.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "widgets/layout.h"
#include "widgets/listing_band.h"
#include "widgets/report_accessible.h"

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

QString toQString(std::u32string_view text) {
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

ReportPage::CharWidth charWidthIn(const QFont& font) {
  return [metrics = QFontMetrics(font)](char32_t c) {
    return metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
  };
}

}  // namespace

ReportArea::ReportArea(QWidget* window)
    : QWidget(window),
      // The line height is the font's height (ascent + descent), so lines stand edge to edge.
      page_(charWidthIn(font()), fontMetrics().averageCharWidth(), fontMetrics().height()),
      layer_(page_),
      scrollBar_(new QScrollBar(Qt::Vertical, window)) {
  installReportAccessibility();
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
  layer_.linesPrinted(top);
  // Lines far below the view cost no repaint at all: the layer holds only what is in view.
  const QRect touched(0, top - scrollOffset(), width(), page_.contentHeight() - top);
  if (touched.intersects(rect())) update(touched);
  updateScrollRange();
  if (followsPrinting_) showLastLine();
  tellTextPrinted(*this, int(textBefore));
}

void ReportArea::clearReport() {
  const QString textBefore = textToTellCleared(*this);
  layer_.pageCleared();
  page_.clear();
  updateScrollRange();
  update();
  tellTextCleared(*this, textBefore);
}

QString ReportArea::lineText(int i) const {
  return toQString(page_.lineText(std::size_t(i)));
}

QString ReportArea::text(int start, int end) const {
  return toQString(page_.text(std::size_t(std::max(0, start)), std::size_t(std::max(0, end))));
}

int ReportArea::scrollOffset() const {
  return scrollBar_->value();
}

void ReportArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  layer_.copy(painter, event->rect(),
              {.size = size(),
               .pixelRatio = devicePixelRatioF(),
               .scrollOffset = scrollOffset(),
               .font = font(),
               .text = palette().color(QPalette::WindowText),
               .background = palette().brush(backgroundRole())});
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

void ReportArea::showLastLine() {
  // The view never lies below the lines just printed, which are the last: scrolled down until
  // the last stands at the band's bottom, it shows all of them that the band can hold.
  const int lastBottom = page_.contentHeight();
  if (lastBottom - scrollOffset() > listingBottom_)
    scrollBar_->setValue(lastBottom - listingBottom_);
}

void ReportArea::scrollByWheel(const QWheelEvent& event) {
  const QPoint pixels = event.pixelDelta();
  const int delta = !pixels.isNull() ? pixels.y()
                                     : event.angleDelta().y() * page_.lineHeight() *
                                           QApplication::wheelScrollLines() / 120;
  scrollBar_->setValue(scrollBar_->value() - delta);  // the bar keeps the value in its range
}

}  // namespace korvane
