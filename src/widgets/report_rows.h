// The report lines in rows of columns, as a printout and a saved file carry them away from the
// screen: over each press's lines (ReportArea::sections) a row of the names of their columns,
// once for lines of one kind in a row, and under it each line's items as cells. The saved text
// (report_text.h) and the printout (report_print.h) lay out the same rows, each in its own units.
#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "report/report_page.h"

namespace korvane {

class ReportArea;

// The text of item `run` of line `line`.
QString runText(const ReportArea& area, int line, const ReportPage::Run& run);

// One cell of a press's lines in columns: an item's characters without the blanks a number
// stands between or a text ends with.
struct Cell {
  QString text;
  bool number = false;
};

// The display columns of the text (report/display_columns.h): an ideograph two.
int columnsOf(const QString& text);

// The blanks between two columns.
constexpr int kColumnGap = 2;

// A press's lines in columns under the names of their items. Each column is as wide, in display
// columns (an ideograph two), as its widest cell or name; a column of numbers stands at its right
// edge, names and all, so that units stand under units, and any other at its left.
struct Table {
  std::vector<QString> names;
  std::vector<int> widths;
  std::vector<bool> numbers;
};

// The rows that carry the lines away from the screen: the lines, and over each press's lines
// the names of their columns.
struct ReportRows {
  struct Row {
    int line;     // the line's number; -1 for the row of column names
    int heading;  // the names over it, in `tables`; -1 for none
  };
  std::vector<Table> tables;
  std::vector<Row> rows;
};

// The rows of the area's lines: when it holds the lines of more than one kind of press, each row
// of names begins with its press's title ("库存盘点：进货号  品名 ..."); the lines printed under
// no names are rows with no heading.
ReportRows reportRows(const ReportArea& area);

// The row's cells: the names over a table, or a line's items.
std::vector<Cell> rowCells(const ReportArea& area, const ReportRows& made,
                           const ReportRows::Row& row);

}  // namespace korvane
