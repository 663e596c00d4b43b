// The windows at whatever scale the test runs under (ctest runs the window tests at scale 1, at
// QT_SCALE_FACTOR=2 and on a 192-dpi screen): the layout stays in twips (the layout tests check
// each control), every caption fits its control and no two controls overlap, as at 96 dpi, and
// windows and report lines are drawn at the screen's own pixels, not enlarged from smaller ones.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <utility>
#include <vector>

#include "screens/screen_fixture.h"
#include "support/data_folder.h"
#include "widgets/report_area.h"

namespace korvane::testing {
namespace {

// The pairs of the window's labels, text boxes and buttons that overlap.
QList<std::pair<QString, QString>> overlapping(const QWidget* window) {
  const QList<QWidget*> controls =
      window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QList<std::pair<QString, QString>> pairs;
  for (qsizetype i = 0; i < controls.size(); ++i) {
    if (!qobject_cast<QLabel*>(controls[i]) && !qobject_cast<QAbstractButton*>(controls[i]) &&
        !controls[i]->inherits("QLineEdit"))
      continue;
    for (qsizetype j = i + 1; j < controls.size(); ++j) {
      if (!qobject_cast<QLabel*>(controls[j]) && !qobject_cast<QAbstractButton*>(controls[j]) &&
          !controls[j]->inherits("QLineEdit"))
        continue;
      if (controls[i]->geometry().intersects(controls[j]->geometry()))
        pairs.append({controls[i]->objectName(), controls[j]->objectName()});
    }
  }
  return pairs;
}

// The captions that do not fit across their control in its font.
QStringList captionsWiderThanTheirControl(const QWidget* window) {
  QStringList wide;
  for (const QWidget* control :
       window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    QString caption;
    if (const auto* label = qobject_cast<const QLabel*>(control)) caption = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
      caption = button->text();
    if (caption.isEmpty()) continue;
    if (QFontMetricsF(control->font()).horizontalAdvance(caption) > control->width())
      wide << control->objectName();
  }
  return wide;
}

class ScaledWindowsTest : public ScreenTest {
 protected:
  static qreal scale() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

  // The window as the screen shows it is drawn at its device pixels.
  static void expectDrawnAtDevicePixels(QWidget* window) {
    const QPixmap shown = window->grab();
    EXPECT_EQ(shown.devicePixelRatio(), scale());
    EXPECT_EQ(shown.size(), (QSizeF(window->size()) * scale()).toSize());
  }
};

// No two controls of any layout table overlap, and every caption fits its control at 96 dpi: so
// at every scale.
TEST_F(ScaledWindowsTest, NoControlsOverlapAndEveryCaptionFits) {
  const QList<std::pair<QString, QString>> none;
  SCOPED_TRACE(QStringLiteral("scale %1").arg(scale()).toStdString());
  // The scaled runs say what scale they set up, so a set-up Qt ignored cannot pass unscaled.
  if (const QByteArray expected = qgetenv("KORVANE_EXPECTED_SCALE"); !expected.isEmpty()) {
    EXPECT_EQ(scale(), expected.toDouble());
  }
  EXPECT_EQ(overlapping(&menu), none);
  EXPECT_EQ(captionsWiderThanTheirControl(&menu), QStringList());
  expectDrawnAtDevicePixels(&menu);
  for (const char* formName : everyFormName()) {
    SCOPED_TRACE(formName);
    ScreenWindow* screen = show<ScreenWindow>(formName);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(overlapping(screen), none);
    EXPECT_EQ(captionsWiderThanTheirControl(screen), QStringList());
    expectDrawnAtDevicePixels(screen);
  }
}

// A line drawn at the device pixels differs from the same line drawn at scale 1 and enlarged:
// the area's pixels are its glyphs drawn at the screen's own resolution.
TEST_F(ScaledWindowsTest, ReportLinesAreDrawnAtTheScreensPixels) {
  folder.writeStock(
      {record(1, U"大米", 500, 12, 10, 88, 7), record(2, U"酱油", 250, 6, 50, 31, 9)});
  ScreenWindow* stocktaking = show<ScreenWindow>("Form5");
  ASSERT_NE(stocktaking, nullptr);
  click(stocktaking, "Command1");
  const ReportArea* area = stocktaking->report();
  const QRect lines(0, 0, twipsToPixels(1200, stocktaking), 2 * area->page().lineHeight());

  // The same characters drawn by a painter at the screen's pixels, each item where the page put
  // it: what a sharp area shows.
  QImage expected((QSizeF(lines.size()) * scale()).toSize(), QImage::Format_RGB32);
  expected.setDevicePixelRatio(scale());
  expected.fill(stocktaking->palette().color(QPalette::Window));
  {
    QPainter painter(&expected);
    QFont font = area->font();
    font.setKerning(false);
    painter.setFont(font);
    painter.setPen(area->palette().color(QPalette::WindowText));
    for (std::size_t i = 0; i < 2; ++i)
      for (const ReportPage::Run& run : area->page().runs(i))
        painter.drawText(QPointF(run.x, area->page().lineTop(i) + QFontMetricsF(font).ascent()),
                         area->lineText(int(i)).mid(run.begin, run.length));
  }
  const QImage shown = stocktaking->grab(lines).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), expected.size());
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
  EXPECT_LE(differing, shown.width() * shown.height() / 100)
      << "of " << shown.width() * shown.height();
}

}  // namespace
}  // namespace korvane::testing
