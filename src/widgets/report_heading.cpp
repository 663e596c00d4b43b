#include "widgets/report_heading.h"

#include <algorithm>

namespace korvane {

QString headingTitle(const ReportHeading& heading) {
  return QString::fromUtf8(heading.subject) + QString::fromUtf8(heading.task);
}

QStringList headingColumns(const ReportHeading& heading) {
  QStringList names;
  for (const char* column : heading.columns) names << QString::fromUtf8(column);
  return names;
}

QString headingFileName(const ReportHeading& heading, QDate day, const QString& suffix) {
  return QStringLiteral("%1-%2-%3.%4")
      .arg(QString::fromUtf8(heading.task), QString::fromUtf8(heading.subject),
           day.toString(QStringLiteral("yyyy-MM-dd")), suffix);
}

void ReportSections::record(int firstLine, const ReportHeading& heading) {
  // Sections at or after firstLine were printed before a clear; their lines are gone.
  std::erase_if(sections_, [firstLine](const Section& s) { return s.firstLine >= firstLine; });
  sections_.push_back({firstLine, &heading});
}

std::vector<ReportSections::Section> ReportSections::current(int lineCount) const {
  std::vector<Section> held;
  for (const Section& s : sections_)
    if (s.firstLine < lineCount) held.push_back(s);
  return held;
}

}  // namespace korvane
