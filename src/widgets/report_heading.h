// What a press's report lines are, for the printouts and the saved files that carry them away
// from the screen: a title that names them and the names of their items, the columns. A screen
// hands one to showOutcome with each press that prints; the report's export reads them back to
// put the title, the date and the column headings over the lines.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <span>
#include <vector>

namespace korvane {

// The title is two words, what the lines are of and what made them: "库存" and "盘点" make
// "库存盘点". A file of them is named task first, "盘点-库存-2026-12-24.txt", so that the files
// of one task lie together in a folder, a day's after the day before.
struct ReportHeading {
  const char* subject;  // UTF-8: "库存", "销售", "柜台", "货品", "业务"
  const char* task;     // UTF-8: "盘点", "销售", "退货", "检索"
  // UTF-8, one per item of the press's lines, in order, named as the screens' labels name the
  // fields ("进货号", "品名", ...).
  std::span<const char* const> columns;
};

QString headingTitle(const ReportHeading& heading);

// The column names, in order.
QStringList headingColumns(const ReportHeading& heading);

// "盘点-库存-2026-12-24." followed by `suffix` ("txt", "pdf").
QString headingFileName(const ReportHeading& heading, QDate day, const QString& suffix);

// Which press printed which of a screen's lines: each press that printed is a section, from its
// first line on to the next section's. A clear leaves the sections as they were; the next press
// that prints starts at line 0 again and so drops every section at or after that line.
class ReportSections {
 public:
  struct Section {
    int firstLine;
    const ReportHeading* heading;
  };

  // A press whose lines begin at `firstLine` (the lines held before it printed). `heading`
  // lives as long as the program: the screens' headings are constants.
  void record(int firstLine, const ReportHeading& heading);

  // The sections of a report that now holds `lineCount` lines, in order; those that begin at or
  // beyond it were cleared away.
  std::vector<Section> current(int lineCount) const;

 private:
  std::vector<Section> sections_;
};

}  // namespace korvane
