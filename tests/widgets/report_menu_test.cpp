// The screen's report menu on the real screens: what it offers and when, the Menu key wherever the
// focus is and the right button only where no control stands, and its copy putting exactly the
// printed lines on the clipboard, printing and moving nothing.
#include "widgets/report_menu.h"

#include <gtest/gtest.h>

#include "widgets/report_export_fixture.h"

namespace korvane::testing {
namespace {

TEST_F(ReportExportTest, TheMenuOffersCopyPrintAndSaveGreyedWhileNothingIsPrinted) {
  const QStringList offered = {QStringLiteral("复制"), QStringLiteral("打印…"),
                               QStringLiteral("另存为…")};
  MenuSeen seen = openMenuAndChoose([&] { rightClickAt({10, 10}); }, {});
  EXPECT_EQ(seen.actions, offered);
  EXPECT_TRUE(seen.enabled.isEmpty());

  listStock();
  seen = openMenuAndChoose([&] { rightClickAt({10, 10}); }, {});
  EXPECT_EQ(seen.enabled, offered);
}

TEST_F(ReportExportTest, TheMenuKeyOpensItWhereverTheFocusIsAndAControlKeepsItsOwnRightClick) {
  ScreenWindow* sale = show<ScreenWindow>("Form6");
  ASSERT_NE(sale, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(sale));
  // The focus is in the barcode box, whose own menu the Menu key does not open.
  ASSERT_EQ(QApplication::focusWidget(), sale->textBox("Text1"));
  const MenuSeen seen =
      openMenuAndChoose([&] { QTest::keyClick(sale->textBox("Text1"), Qt::Key_Menu); }, {});
  EXPECT_EQ(seen.actions, QStringList({QStringLiteral("复制"), QStringLiteral("打印…"),
                                       QStringLiteral("另存为…")}));

  // Over a button the report's menu does not open.
  const QPoint overButton = sale->button("Command1")->geometry().center();
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened = true;
      popup->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, overButton, sale->mapToGlobal(overButton));
  QApplication::sendEvent(sale, &event);
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
}

TEST_F(ReportExportTest, CopyPutsExactlyThePrintedLinesOnTheClipboard) {
  listStock();
  QApplication::clipboard()->clear();
  const QPoint position = area().printPosition();
  openMenuAndChoose([&] { rightClickAt({10, 10}); }, QStringLiteral("复制"));

  const QStringList copied = QApplication::clipboard()->text().split(u'\n');
  ASSERT_EQ(copied.size(), kListed + 1) << "each line ends in a line feed";
  EXPECT_EQ(copied.front(), QStringLiteral(" 1 大米         501  12  1  88  7001 "));
  EXPECT_EQ(copied[kListed - 1], QStringLiteral(" 200 酱油         700  12  0  88  7200 "));
  EXPECT_EQ(copied.back(), QString());
  EXPECT_EQ(copied.mid(0, kListed), printedLines(stocktaking));
  expectNothingChanged(kListed, position);
}

}  // namespace
}  // namespace korvane::testing
