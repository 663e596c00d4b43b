// The report lines as text, to be pasted among others or kept in a file: the clipboard's copy, the
// saved file with what the lines are over them, the name offered for it, and the refusal to write
// one into the folder of the screen's data files. Every function here reads the lines through the
// report area's accessors and changes nothing: no line is printed on the screen, the print
// position stays where it was, and no data file is touched.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace korvane {

class ReportArea;

// The lines as plain text, in the order printed: each line's characters as printed (the gap of a
// zone step is no character) followed by '\n'. Empty when nothing is printed.
QString reportText(const ReportArea& area);

// Puts reportText on the clipboard: the lines alone, to be pasted among others.
void copyReport(const ReportArea& area);

// The date and time a printout or a saved file of the lines carries: now, as the area's clock
// tells it (ReportArea::now).
QDateTime reportTime(const ReportArea& area);

// "2026-12-24 14:30": the date and time as a saved file's first line and a printout's header
// give them.
QString reportTimeText(const QDateTime& at);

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
// reason when it lies in the folder of the screen's data files (ReportArea::dataFolder, a link
// followed), empty otherwise.
QString refusedTarget(const ReportArea& area, const QString& path);

// Writes savedText(area, savedAt) to `path` in UTF-8 without a byte-order mark, whole or not at
// all (a file already there is replaced only once the new text is on the disk). Returns the
// reason it could not, empty on success.
QString saveReport(const ReportArea& area, const QDateTime& savedAt, const QString& path);

}  // namespace korvane
