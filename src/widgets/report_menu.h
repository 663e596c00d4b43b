// The screen's context menu for its report lines, which copies, prints or saves them
// (report_text.h, report_print.h). The dialogs only choose the target; the functions that take
// the target do the work, so they are tested without a dialog.
#pragma once

class QPoint;

namespace korvane {

class ReportArea;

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
