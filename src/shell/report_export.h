// What the clerk can do with a screen's report lines besides reading them: copy them, print
// them, save them as a text file, from a context menu on the screen. Every function here reads
// the lines through the report area's accessors and changes nothing: no line is printed on the
// screen, the print position stays where it was, and no data file is touched (a target inside the
// data folder is refused). The dialogs only choose the target; the functions that take the target
// do the work, so they are tested without a dialog.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class QPoint;
class QPrinter;
class QWidget;

namespace korvane {

class ReportArea;

// The lines as plain text, in the order printed: each line's characters as printed (the gap of a
// zone step is no character) followed by '\n'. Empty when nothing is printed.
QString reportText(const ReportArea& area);

// Puts reportText on the clipboard: the lines alone, to be pasted among others.
void copyReport(const ReportArea& area);

// The date and time a printout or a saved file of the lines carries: now, as the screen's shell
// tells it (ScreenWindow::now); the system's time for a window that is no screen.
QDateTime reportTime(const ReportArea& area);

// What the lines are: the title of the last press that printed them ("库存盘点"); with none, the
// window's title label Label1 without the blanks that spread it ("盘  点  界  面" gives
// "盘点界面"), or the window's caption when it has no such label.
QString reportTitle(const ReportArea& area);

// The file name offered for the lines on `day`: "盘点-库存-2026-12-24.txt" after the stock
// listing (headingFileName of the last press that printed), the title and the day otherwise.
QString suggestedFileName(const ReportArea& area, QDate day, const QString& suffix);

// What the lines are, over them: the title and `madeAt` ("库存盘点  2026-12-24 14:30") on the
// first line, then over each press's lines the names of their columns, once for lines of one
// kind in a row; when the report holds the lines of more than one kind of press, each row of
// names begins with its press's title ("库存盘点：进货号  品名 ..."). Under the names the lines
// stand in columns laid out by display width (report/display_columns.h), two blanks apart, each
// as wide as its widest name or item: a number (its sign and digits, as the line prints them)
// ends where its column's name ends, any other item begins where its name begins, and a line of
// fewer items than names (the counter return's number line) stands under the last names. Lines
// printed under no names are as printed.
QString savedText(const ReportArea& area, const QDateTime& madeAt);

// Why the file at `path` must not be written over from this area's screen: a text naming the
// reason when it lies in the folder of the screen's data files, empty otherwise.
QString refusedTarget(const ReportArea& area, const QString& path);

// Lays the lines out on the printer's pages in the area's report font, Chinese in the Song face
// that gives each character a glyph of its own, so that the PDF's text reads back as printed.
// Each page begins with a header line (reportTitle, `printedAt` and "第 n 页，共 m 页") and a
// blank line, then holds the rows of column names and as many lines as fit below, in the columns
// of savedText: a display column half an ideograph wide, or as wide as an item is drawn where it
// is wider; a page that begins inside one press's lines repeats their column names
// first, and a row of names never ends a page. A report wider than the page is drawn smaller, to
// the page's width, so nothing is cut at a page edge. A printer whose output file is refused
// (refusedTarget) prints nothing. Returns the pages printed, 0 when none was.
int printReport(const ReportArea& area, const QDateTime& printedAt, QPrinter& printer);

// Writes savedText(area, savedAt) to `path` in UTF-8 without a byte-order mark, whole or not at
// all (a file already there is replaced only once the new text is on the disk). Returns the
// reason it could not, empty on success.
QString saveReport(const ReportArea& area, const QDateTime& savedAt, const QString& path);

// The screen's context menu for its lines, at `globalPos`: "复制", "打印…" (the standard print
// dialog, which also prints to a PDF file, offered as suggestedFileName with "pdf") and "另存为…"
// (the standard file dialog, a UTF-8 text file, offered as suggestedFileName in the home folder);
// the three are greyed while nothing is printed. The date and time are reportTime's when the
// clerk chose. What fails is told through showMessage.
void showReportMenu(ReportArea& area, const QPoint& globalPos);

// Opens showReportMenu from the area's window: the right button over the window's surface (not
// over a control, which has its own), and the Menu key while the window is active, wherever the
// focus is in it.
void installReportMenu(ReportArea& area);

}  // namespace korvane
