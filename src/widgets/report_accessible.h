// The report area as assistive technology reads it: static text, read-only and multi-line, whose
// text is the lines printed, one line of text each, joined with '\n'. Nothing can be selected and
// there is no caret: the lines are only read.
#pragma once

class QString;

namespace korvane {

class ReportArea;

// Makes every ReportArea read as above. The first call installs it for the process; later calls
// do nothing.
void installReportAccessibility();

// Tells assistive technology, when it listens, of the text the area gained from character
// `start` on.
void tellTextPrinted(ReportArea& area, int start);
// The area's text when assistive technology listens, else nothing (a long listing is not read
// out for no one): taken before clearing, for tellTextCleared to tell of after.
QString textToTellCleared(const ReportArea& area);
void tellTextCleared(ReportArea& area, const QString& textBefore);

}  // namespace korvane
