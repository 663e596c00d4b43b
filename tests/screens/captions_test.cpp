// The captions of every screen and of the main menu, as the clerk sees them, in the faces
// installed: each label's and button's caption drawn whole (no ink cut at an edge), a label's
// from its top edge, a button's in its middle, and the blanks that spread a caption half an
// ideograph wide, as in the Song face the screens were laid out for.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "screens/screen_fixture.h"

namespace korvane::testing {
namespace {

constexpr const char* kScreens[] = {"Form1", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8"};

// The rows and columns that hold ink: pixels far darker than any frame or gradient.
struct Ink {
  int top = -1;
  int bottom = -1;  // the last row with ink
  int left = -1;
  int right = -1;
  bool any() const { return top >= 0; }
  int height() const { return bottom - top + 1; }
  int width() const { return right - left + 1; }
};

Ink inkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) >= 96) continue;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
      ink.left = ink.left < 0 ? x : std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  return ink;
}

// The caption's ink drawn in the control's font on a page large enough for all of it.
Ink inkUncut(const QWidget* control, const QString& caption) {
  const qreal ratio = control->devicePixelRatioF();
  QImage page(QSize(control->width() * 3, control->height() * 4) * ratio, QImage::Format_RGB32);
  page.setDevicePixelRatio(ratio);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.setFont(control->font());
  painter.setPen(Qt::black);
  painter.drawText(QPointF(control->width(), control->height() * 2), caption);
  painter.end();
  return inkOf(page);
}

class CaptionsTest : public ScreenTest {
 protected:
  // Checks each captioned label and button of the window.
  static void expectCaptionsDrawnWhole(const QWidget* window) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
      const auto* label = qobject_cast<const QLabel*>(control);
      const auto* button = qobject_cast<const QPushButton*>(control);
      if (!label && !button) continue;
      const QString caption = label ? label->text() : button->text();
      if (caption.trimmed().isEmpty()) continue;
      SCOPED_TRACE((window->objectName() + QLatin1Char('.') + control->objectName() +
                    QStringLiteral(" \"") + caption + QLatin1Char('"'))
                       .toStdString());
      const QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const Ink ink = inkOf(shown);
      const Ink whole = inkUncut(control, caption);
      ASSERT_TRUE(ink.any());
      const int ratio = int(std::ceil(control->devicePixelRatioF()));
      EXPECT_NEAR(ink.height(), whole.height(), ratio) << "the caption is cut";

      // Half an ideograph for each blank, the ideographs as wide as the face draws them.
      const QFontMetricsF metrics(control->font(), control);
      const QString ideographs = QString(caption).remove(QLatin1Char(' '));
      const qreal blanks = qreal(caption.count(QLatin1Char(' '))) *
                           metrics.horizontalAdvance(QStringLiteral("国")) / 2;
      const qreal spread =
          (metrics.horizontalAdvance(ideographs) + blanks) * control->devicePixelRatioF();
      const qreal bearings = inkUncut(control, ideographs).width() -
                             metrics.horizontalAdvance(ideographs) * control->devicePixelRatioF();
      EXPECT_NEAR(ink.width(), spread + bearings, 3 * ratio) << "the blanks' width";

      if (label) {
        EXPECT_LE(ink.top, 2 * ratio) << "a label's caption starts at its top edge";
      } else {
        const qreal middle = (ink.top + ink.bottom) / 2.0;
        EXPECT_NEAR(middle, (shown.height() - 1) / 2.0, 2 * ratio) << "in the button's middle";
      }
    }
  }
};

TEST_F(CaptionsTest, EveryCaptionIsDrawnWholeWithItsBlanksAndInItsPlace) {
  menu.show();
  expectCaptionsDrawnWhole(&menu);
  for (const char* formName : kScreens) {
    ScreenWindow* screen = show<ScreenWindow>(formName);
    ASSERT_NE(screen, nullptr) << formName;
    expectCaptionsDrawnWhole(screen);
  }
}

}  // namespace
}  // namespace korvane::testing
