#include "widgets/report_rows.h"

#include <algorithm>

#include "report/display_columns.h"
#include "widgets/report_area.h"
#include "widgets/report_heading.h"

namespace korvane {
namespace {

// The cells of line `line` under `columns` names: a line of fewer items than names (the counter
// return's number line, the barcode entered) stands under the last of them.
std::vector<Cell> cellsOf(const ReportArea& area, int line, std::size_t columns) {
  const auto runs = area.page().runs(std::size_t(line));
  std::vector<Cell> cells(std::max(columns, runs.size()));
  std::size_t at = cells.size() - runs.size();
  for (const ReportPage::Run& run : runs) {
    QString text = runText(area, line, run);
    if (run.number) {
      text = text.trimmed();
    } else {
      while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    }
    cells[at++] = {text, run.number};
  }
  return cells;
}

}  // namespace

QString runText(const ReportArea& area, int line, const ReportPage::Run& run) {
  return area.lineText(line).mid(qsizetype(run.begin), qsizetype(run.length));
}

int columnsOf(const QString& text) {
  return displayColumns(text.toStdU32String());
}

ReportRows reportRows(const ReportArea& area) {
  const std::vector<ReportSections::Section> sections = area.sections();
  const bool mixed = std::any_of(sections.begin(), sections.end(), [&](const auto& s) {
    return s.heading != sections.front().heading;
  });
  ReportRows made;
  int heading = -1;
  int line = 0;
  const auto rowsUpTo = [&](int end) {
    for (; line < end; ++line) made.rows.push_back({line, heading});
  };
  for (std::size_t i = 0; i < sections.size(); ++i) {
    rowsUpTo(sections[i].firstLine);
    if (i > 0 && sections[i].heading == sections[i - 1].heading) continue;
    const ReportHeading& named = *sections[i].heading;
    Table& table = made.tables.emplace_back();
    for (const QString& name : headingColumns(named)) table.names.push_back(name);
    if (mixed && !table.names.empty())
      table.names.front().prepend(headingTitle(named) + QStringLiteral("："));
    heading = int(made.tables.size()) - 1;
    made.rows.push_back({-1, heading});
  }
  rowsUpTo(area.lineCount());

  for (Table& table : made.tables) {
    table.numbers.assign(table.names.size(), false);
    for (const QString& name : table.names) table.widths.push_back(columnsOf(name));
  }
  for (const ReportRows::Row& row : made.rows) {
    if (row.line < 0 || row.heading < 0) continue;
    Table& table = made.tables[std::size_t(row.heading)];
    const std::vector<Cell> cells = cellsOf(area, row.line, table.names.size());
    table.names.resize(cells.size());
    table.widths.resize(cells.size());
    table.numbers.resize(cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
      table.widths[k] = std::max(table.widths[k], columnsOf(cells[k].text));
      if (cells[k].number) table.numbers[k] = true;
    }
  }
  return made;
}

std::vector<Cell> rowCells(const ReportArea& area, const ReportRows& made,
                           const ReportRows::Row& row) {
  const Table& table = made.tables[std::size_t(row.heading)];
  if (row.line >= 0) return cellsOf(area, row.line, table.names.size());
  std::vector<Cell> names;
  for (const QString& name : table.names) names.push_back({name, false});
  return names;
}

}  // namespace korvane
