#include "shell/report_export.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "shell/messages.h"
#include "shell/report_area.h"
#include "shell/screen_window.h"

namespace korvane {
namespace {

// The text of item `run` of line `line`.
QString runText(const ReportArea& area, int line, const ReportPage::Run& run) {
  return area.lineText(line).mid(qsizetype(run.begin), qsizetype(run.length));
}

// The folder of the screen's data files; empty for a window that is not a screen.
QString dataFolderOf(const ReportArea& area) {
  const auto* screen = qobject_cast<const ScreenWindow*>(area.window());
  if (!screen) return {};
  return QFileInfo(QString::fromStdString(screen->store().pathOf(DataFile::Stock))).absolutePath();
}

// Where writing to `path` would land: the file a link leads to, or the file to be made.
QString landingPlace(const QString& path) {
  const QFileInfo target(path);
  if (target.exists()) return target.canonicalFilePath();
  const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? target.absoluteFilePath()
                          : folder + QLatin1Char('/') + target.fileName();
}

// The report font as the printer draws it: the screen's font at the size in pixels it has on the
// screen, so that under a painter scaled from screen pixels to printer pixels the text takes the
// widths the screen measured. Kerning is off, as on the screen, where items are placed by the sum
// of their characters' advances.
QFont printedFont(const ReportArea& area) {
  QFont font = area.font();
  font.setPixelSize(QFontInfo(area.font()).pixelSize());
  font.setKerning(false);
  return font;
}

// Everything printReport places, in the screen's pixels.
struct PrintedPages {
  double scale;  // printer pixels per screen pixel
  double width;  // of the printable area
  int linesPerPage;
  int pages;
};

PrintedPages planPages(const ReportArea& area, const QPrinter& printer, double headerWidth) {
  const QFontMetricsF metrics(printedFont(area));
  double widest = headerWidth;
  for (int i = 0; i < area.lineCount(); ++i) {
    const auto runs = area.page().runs(std::size_t(i));
    if (runs.empty()) continue;
    widest =
        std::max(widest, runs.back().x + metrics.horizontalAdvance(runText(area, i, runs.back())));
  }
  // At the screen's size on paper: the printer's pixels per inch over the screen's.
  double scale = printer.logicalDpiY() / double(area.logicalDpiY());
  if (widest * scale > printer.width()) scale = printer.width() / widest;

  const int lineHeight = area.page().lineHeight();
  const double height = printer.height() / scale;
  // The header line and a blank line, then the lines.
  const int linesPerPage = std::max(1, int(std::floor(height / lineHeight)) - 2);
  const int pages = std::max(1, (area.lineCount() + linesPerPage - 1) / linesPerPage);
  return {scale, printer.width() / scale, linesPerPage, pages};
}

}  // namespace

QString reportText(const ReportArea& area) {
  QString text;
  for (int i = 0; i < area.lineCount(); ++i) text += area.lineText(i) + QLatin1Char('\n');
  return text;
}

void copyReport(const ReportArea& area) {
  QApplication::clipboard()->setText(reportText(area));
}

QString reportTitle(const QWidget* window) {
  const auto* label =
      window->findChild<const QLabel*>(QStringLiteral("Label1"), Qt::FindDirectChildrenOnly);
  if (!label) return window->windowTitle();
  QString title = label->text();
  title.remove(QLatin1Char(' '));
  return title;
}

QString refusedTarget(const ReportArea& area, const QString& path) {
  const QString folder = dataFolderOf(area);
  if (folder.isEmpty()) return {};
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  const QString target = landingPlace(path);
  const bool inside = !canonicalFolder.isEmpty()
                          ? target.startsWith(canonicalFolder + QLatin1Char('/'))
                          : target.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
  if (!inside) return {};
  return QStringLiteral("不能写在数据文件夹 %1 里，请另选一个位置").arg(folder);
}

int printReport(const ReportArea& area, const QString& title, const QDateTime& printedAt,
                QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat &&
      !refusedTarget(area, printer.outputFileName()).isEmpty())
    return 0;
  const QFont font = printedFont(area);
  const QFontMetricsF metrics(font);
  const QString when = printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  const auto pageText = [](int page, int pages) {
    return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages);
  };
  const double gap = metrics.averageCharWidth() * 4;
  // The widest header, as the last page's number is at least as wide as any other's.
  const double headerWidth =
      metrics.horizontalAdvance(title) + metrics.horizontalAdvance(when) +
      metrics.horizontalAdvance(pageText(area.lineCount(), area.lineCount())) + 2 * gap;
  const PrintedPages plan = planPages(area, printer, headerWidth);

  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  painter.scale(plan.scale, plan.scale);
  painter.setFont(font);
  const int lineHeight = area.page().lineHeight();
  const double ascent = metrics.ascent();
  for (int page = 0; page < plan.pages; ++page) {
    if (page > 0 && !printer.newPage()) return page;
    const QString number = pageText(page + 1, plan.pages);
    painter.drawText(QPointF(0, ascent), title);
    painter.drawText(QPointF(metrics.horizontalAdvance(title) + gap, ascent), when);
    painter.drawText(QPointF(plan.width - metrics.horizontalAdvance(number), ascent), number);

    const int first = page * plan.linesPerPage;
    const int last = std::min(area.lineCount(), first + plan.linesPerPage);
    for (int i = first; i < last; ++i) {
      const double top = (2 + i - first) * lineHeight;
      for (const ReportPage::Run& run : area.page().runs(std::size_t(i)))
        painter.drawText(QPointF(run.x, top + ascent), runText(area, i, run));
    }
  }
  return painter.end() ? plan.pages : 0;
}

QString saveReport(const ReportArea& area, const QString& path) {
  if (QString refused = refusedTarget(area, path); !refused.isEmpty()) return refused;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const QByteArray text = reportText(area).toUtf8();
  if (file.write(text) != text.size() || !file.commit()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return why;
  }
  return {};
}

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
    printer.setDocName(reportTitle(window));
    QPrintDialog dialog(&printer, window);
    if (dialog.exec() != QDialog::Accepted) return;
    if (printReport(area, reportTitle(window), QDateTime::currentDateTime(), printer) > 0) return;
    const QString refused = printer.outputFormat() == QPrinter::PdfFormat
                                ? refusedTarget(area, printer.outputFileName())
                                : QString();
    showMessage(window, refused.isEmpty() ? QStringLiteral("打印失败") : refused);
  });
  QObject::connect(save, &QAction::triggered, &area, [&area, window] {
    const QString suggested = QDir::home().filePath(reportTitle(window) + QStringLiteral(".txt"));
    const QString path =
        QFileDialog::getSaveFileName(window, QStringLiteral("另存为"), suggested,
                                     QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    if (path.isEmpty()) return;
    if (const QString why = saveReport(area, path); !why.isEmpty())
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
