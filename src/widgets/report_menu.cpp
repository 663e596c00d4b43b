#include "widgets/report_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include "widgets/messages.h"
#include "widgets/report_area.h"
#include "widgets/report_print.h"
#include "widgets/report_text.h"

namespace korvane {

void showReportMenu(ReportArea& area, const QPoint& globalPos) {
  QWidget* window = area.window();
  QMenu menu(window);
  const bool printed = area.lineCount() > 0;
  QAction* copy = menu.addAction(QStringLiteral("复制"));
  QAction* print = menu.addAction(QStringLiteral("打印…"));
  QAction* save = menu.addAction(QStringLiteral("另存为…"));
  for (QAction* action : {copy, print, save}) action->setEnabled(printed);
  // The area stays while the menu is open: nothing in the menu's event loop unloads the screen
  // without the clerk leaving the menu first.
  QObject::connect(copy, &QAction::triggered, &area, [&area] { copyReport(area); });
  QObject::connect(print, &QAction::triggered, &area, [&area, window] {
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog offers the document's name for a PDF file.
    printer.setDocName(
        QFileInfo(suggestedFileName(area, reportTime(area).date(), QStringLiteral("pdf")))
            .completeBaseName());
    QPrintDialog dialog(&printer, window);
    if (dialog.exec() != QDialog::Accepted) return;
    if (printReport(area, reportTime(area), printer) > 0) return;
    const QString refused = printer.outputFormat() == QPrinter::PdfFormat
                                ? refusedTarget(area, printer.outputFileName())
                                : QString();
    showMessage(window, refused.isEmpty() ? QStringLiteral("打印失败") : refused);
  });
  QObject::connect(save, &QAction::triggered, &area, [&area, window] {
    const QString suggested = QDir::home().filePath(
        suggestedFileName(area, reportTime(area).date(), QStringLiteral("txt")));
    const QString path =
        QFileDialog::getSaveFileName(window, QStringLiteral("另存为"), suggested,
                                     QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    if (path.isEmpty()) return;
    if (const QString why = saveReport(area, reportTime(area), path); !why.isEmpty())
      showMessage(window, QStringLiteral("保存失败\n") + why);
  });
  menu.exec(globalPos);
}

namespace {

// Watches the area's window for the right button over its surface.
class ReportMenuOpener : public QObject {
 public:
  explicit ReportMenuOpener(ReportArea& area) : QObject(&area), area_(area) {
    area.window()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != area_.window() || event->type() != QEvent::ContextMenu) return false;
    const auto& request = *static_cast<QContextMenuEvent*>(event);
    // The report area lets the mouse through, so a click over it finds no child there.
    if (request.reason() == QContextMenuEvent::Mouse && area_.window()->childAt(request.pos()))
      return false;
    showReportMenu(area_, request.globalPos());
    return true;
  }

 private:
  ReportArea& area_;
};

}  // namespace

void installReportMenu(ReportArea& area) {
  new ReportMenuOpener(area);
  auto* menuKey = new QAction(&area);
  menuKey->setShortcut(Qt::Key_Menu);
  menuKey->setShortcutContext(Qt::WindowShortcut);
  area.window()->addAction(menuKey);
  QObject::connect(menuKey, &QAction::triggered, &area, [&area] {
    showReportMenu(area, area.mapToGlobal(QPoint(area.width() / 8, area.height() / 8)));
  });
}

}  // namespace korvane
