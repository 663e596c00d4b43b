#include "widgets/layout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

#include "widgets/button_keys.h"

namespace korvane {
namespace {

const char* const kSongFamily = "宋体";

// The screens were laid out for a Song face whose blank is half an ideograph wide, whose ascent
// is the top of its ideographs' ink and whose ideographs stand in the middle of its line. Other
// faces differ (Noto Serif CJK's blank is a quarter of an ideograph, and it leaves a quarter of
// an em above its ideographs): drawn as they are, the captions that blanks spread would close up,
// a label's caption would drop out of its box and a button's onto its lower edge. So captions
// are drawn as that face draws them: blanks half an ideograph wide, a label's ink from its top
// edge, a button's ink in its middle.
const QString kIdeograph = QStringLiteral("国");

qreal songBlank(const QFontMetricsF& metrics) {
  return metrics.horizontalAdvance(kIdeograph) / 2;
}

qreal captionWidth(const QString& caption, const QFontMetricsF& metrics) {
  qreal width = 0;
  for (const QString& piece : caption.split(QLatin1Char(' ')))
    width += metrics.horizontalAdvance(piece);
  return width + qreal(caption.count(QLatin1Char(' '))) * songBlank(metrics);
}

// The caption's ink without its blanks, from a baseline at 0.
QRectF captionInk(const QString& caption, const QFontMetricsF& metrics) {
  return metrics.tightBoundingRect(QString(caption).remove(QLatin1Char(' ')));
}

// Draws the caption from `left` on, its ink from `inkTop` down.
void drawCaption(QPainter& painter, qreal left, qreal inkTop, const QString& caption,
                 const QFontMetricsF& metrics) {
  const qreal baseline = inkTop - captionInk(caption, metrics).top();
  qreal x = left;
  for (const QString& piece : caption.split(QLatin1Char(' '))) {
    painter.drawText(QPointF(x, baseline), piece);
    x += metrics.horizontalAdvance(piece) + songBlank(metrics);
  }
}

// A label's caption, from its top-left corner whatever the label's height.
class CaptionLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    const QFontMetricsF metrics(font(), this);
    QPainter painter(this);
    drawCaption(painter, contentsRect().left(), contentsRect().top(), text(), metrics);
  }
};

// A button's caption, in its middle.
class CaptionButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QFontMetricsF metrics(font(), this);
    const QRectF contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QRectF ink = captionInk(text(), metrics);
    painter.setPen(palette().color(QPalette::ButtonText));
    drawCaption(painter, contents.center().x() - captionWidth(text(), metrics) / 2,
                contents.center().y() - ink.height() / 2, text(), metrics);

    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
};

QWidget* createControl(QWidget* form, const ControlSpec& row) {
  const QString caption = QString::fromUtf8(row.caption);
  switch (row.kind) {
    case ControlKind::Label: {
      auto* label = new CaptionLabel(caption, form);
      // Caption text starts at the top-left corner, whatever the label's height.
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // Opaque, as every control is: report lines behind a label are hidden, not shown through.
      label->setAutoFillBackground(true);
      return label;
    }
    case ControlKind::TextBox:
      return new QLineEdit(form);
    case ControlKind::Button: {
      auto* button = new CaptionButton(caption, form);
      button->setAutoDefault(false);
      button->setDefault(false);
      pressOnEnter(button);
      return button;
    }
  }
  assert(false && "unknown control kind");
  return nullptr;
}

bool takesFocus(const ControlSpec& row) {
  return row.kind != ControlKind::Label;
}

}  // namespace

int twipsToPixels(int twips, const QWidget* widget) {
  return qRound(twips * widget->logicalDpiX() / double(kTwipsPerInch));
}

std::vector<QWidget*> createControls(QWidget* form, std::span<const ControlSpec> table) {
  std::vector<std::pair<int, QWidget*>> focusable;
  for (const ControlSpec& row : table) {
    QWidget* control = createControl(form, row);
    control->setObjectName(QString::fromLatin1(row.name));
    control->setGeometry(twipsToPixels(row.twips.left, form), twipsToPixels(row.twips.top, form),
                         twipsToPixels(row.twips.width, form),
                         twipsToPixels(row.twips.height, form));
    if (row.fontSize > kStandardFont) control->setFont(songFont(row.fontSize));
    if (takesFocus(row)) focusable.emplace_back(row.tabIndex, control);
  }
  std::stable_sort(focusable.begin(), focusable.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<QWidget*> tabOrder;
  for (const auto& entry : focusable) tabOrder.push_back(entry.second);
  // Qt's focus chain is a ring over all of the window's widgets; the others take no focus, so
  // Tab from the last control comes round to the first.
  for (std::size_t i = 1; i < tabOrder.size(); ++i)
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
  return tabOrder;
}

void throwNoSuchControl(const QWidget* form, const char* name, const char* kind) {
  throw std::logic_error(form->objectName().toStdString() + " has no " + kind + " named " + name);
}

void focusFirstControl(const std::vector<QWidget*>& tabOrder) {
  auto canTakeFocus = [](QWidget* w) {
    return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
  };
  auto first = std::find_if(tabOrder.begin(), tabOrder.end(), canTakeFocus);
  if (first != tabOrder.end()) (*first)->setFocus(Qt::OtherFocusReason);
}

void setClientSize(QWidget* form, ClientSize size) {
  form->resize(twipsToPixels(size.width, form), twipsToPixels(size.height, form));
}

QFont songFont(double pointSize) {
  QFont font(QString::fromUtf8(kSongFamily));
  font.setPointSizeF(pointSize);
  font.setWeight(QFont::Normal);
  // Song faces are serif faces: the hint guides Qt's choice should no substitution be found.
  font.setStyleHint(QFont::Serif);
  return font;
}

QString chosenSongFace(const QStringList& installed, const QStringList& simplifiedChinese) {
  for (const char* face : kSongFaces)
    if (installed.contains(QString::fromUtf8(face))) return QString::fromUtf8(face);
  return simplifiedChinese.value(0);
}

QStringList standardFontFamilies(const QString& standardFace, const QStringList& installed) {
  const QString chinese = QString::fromUtf8(kStandardChineseFace);
  if (!installed.contains(chinese) || standardFace == chinese) return {standardFace};
  return {standardFace, chinese};
}

void installFontSubstitutions() {
  const QStringList installed = QFontDatabase::families();
  const QString song =
      chosenSongFace(installed, QFontDatabase::families(QFontDatabase::SimplifiedChinese));
  if (!song.isEmpty()) {
    QFont::insertSubstitutions(QString::fromUtf8(kSongFamily), {song});
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {song});
  }
  // The face the standard font resolves to, not its alias ("Sans Serif"): a family list skips a
  // name that is no installed face.
  QFont standard = QApplication::font();
  standard.setFamilies(standardFontFamilies(QFontInfo(standard).family(), installed));
  QApplication::setFont(standard);
}

}  // namespace korvane
