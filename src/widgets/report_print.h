// The report lines on paper: a printer's pages in the area's report font, drawn so that a PDF of
// them reads back as printed. Printing reads the lines through the report area's accessors and
// changes nothing: no line is printed on the screen, the print position stays where it was, and
// no data file is touched (a PDF file inside the data folder is refused).
#pragma once

#include <QDateTime>

class QPrinter;

namespace korvane {

class ReportArea;

// Lays the lines out on the printer's pages in the area's report font, Chinese in the Song face
// that gives each character a glyph of its own, so that the PDF's text reads back as printed.
// Each page begins with a header line (reportTitle, `printedAt` as reportTimeText writes it and
// "第 n 页，共 m 页") and a blank line, then holds the rows of column names and as many lines as
// fit below, in the columns of savedText (report_text.h): a display column half an ideograph
// wide, or as wide as an item is drawn where it is wider; a page that begins inside one press's
// lines repeats their column names first, and a row of names never ends a page. A report wider
// than the page is drawn smaller, to the page's width, so nothing is cut at a page edge. A
// printer whose output file is refused (refusedTarget) prints nothing. Returns the pages
// printed, 0 when none was.
int printReport(const ReportArea& area, const QDateTime& printedAt, QPrinter& printer);

}  // namespace korvane
