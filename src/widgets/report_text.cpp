#include "widgets/report_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>

#include "widgets/report_area.h"
#include "widgets/report_heading.h"
#include "widgets/report_rows.h"

namespace korvane {
namespace {

// Where writing to `path` would land: the file a link leads to, or the file to be made.
QString landingPlace(const QString& path) {
  const QFileInfo target(path);
  if (target.exists()) return target.canonicalFilePath();
  const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? target.absoluteFilePath()
                          : folder + QLatin1Char('/') + target.fileName();
}

// The row as a line of text, its cells in their columns; a line printed under no names as it is
// printed.
QString rowText(const ReportArea& area, const ReportRows& made, const ReportRows::Row& row) {
  if (row.heading < 0) return area.lineText(row.line);
  const Table& table = made.tables[std::size_t(row.heading)];
  const std::vector<Cell> cells = rowCells(area, made, row);
  QString text;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) text += QString(kColumnGap, QLatin1Char(' '));
    const QString fill(table.widths[k] - columnsOf(cells[k].text), QLatin1Char(' '));
    text += table.numbers[k] ? fill + cells[k].text : cells[k].text + fill;
  }
  return text;
}

// The heading of the last press that printed the lines held; null for none.
const ReportHeading* lastHeading(const ReportArea& area) {
  const auto sections = area.sections();
  return sections.empty() ? nullptr : sections.back().heading;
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

QDateTime reportTime(const ReportArea& area) {
  const LocalTime now = area.now();
  return {QDate(now.year, now.month, now.day), QTime(now.hour, now.minute, now.second)};
}

QString reportTimeText(const QDateTime& at) {
  return at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString reportTitle(const ReportArea& area) {
  if (const ReportHeading* heading = lastHeading(area)) return headingTitle(*heading);
  const QWidget* window = area.window();
  const auto* label =
      window->findChild<const QLabel*>(QStringLiteral("Label1"), Qt::FindDirectChildrenOnly);
  if (!label) return window->windowTitle();
  QString title = label->text();
  title.remove(QLatin1Char(' '));
  return title;
}

QString suggestedFileName(const ReportArea& area, QDate day, const QString& suffix) {
  if (const ReportHeading* heading = lastHeading(area))
    return headingFileName(*heading, day, suffix);
  return QStringLiteral("%1-%2.%3")
      .arg(reportTitle(area), day.toString(QStringLiteral("yyyy-MM-dd")), suffix);
}

QString savedText(const ReportArea& area, const QDateTime& madeAt) {
  QString text =
      reportTitle(area) + QStringLiteral("  ") + reportTimeText(madeAt) + QLatin1Char('\n');
  const ReportRows made = reportRows(area);
  for (const ReportRows::Row& row : made.rows) text += rowText(area, made, row) + QLatin1Char('\n');
  return text;
}

QString refusedTarget(const ReportArea& area, const QString& path) {
  const QString& folder = area.dataFolder();
  if (folder.isEmpty()) return {};
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  const QString target = landingPlace(path);
  const bool inside = !canonicalFolder.isEmpty()
                          ? target.startsWith(canonicalFolder + QLatin1Char('/'))
                          : target.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
  if (!inside) return {};
  return QStringLiteral("不能写在数据文件夹 %1 里，请另选一个位置").arg(folder);
}

QString saveReport(const ReportArea& area, const QDateTime& savedAt, const QString& path) {
  if (QString refused = refusedTarget(area, path); !refused.isEmpty()) return refused;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const QByteArray text = savedText(area, savedAt).toUtf8();
  if (file.write(text) != text.size() || !file.commit()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return why;
  }
  return {};
}

}  // namespace korvane
