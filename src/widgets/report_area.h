// The surface a screen prints its report lines on: a child that covers the screen's whole client
// area beneath its controls, so a control hides the parts of lines behind it. It paints the lines
// of its ReportPage in the window's standard font, each paint copying the exposed rectangle from
// its ReportLayer (report_layer.h), which keeps the lines in view rendered. Assistive technology
// reads it as static text whose text is the printed lines (report_accessible.h).
//
// Lines that run on beneath the controls can be read: the mouse wheel scrolls them up into the
// listing band above the controls (listing_band.h), and a thin scroll bar at the right edge of
// that band shows while there are any. It stops short of the controls, so it covers none of
// them; scrolled to the end, the last line stands at the band's bottom. Scrolling only moves what
// is painted; the print position and the lines stay as printed. An area that follows its prints
// scrolls each print's lines into that band by itself.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "report/report_line.h"
#include "report/report_lines.h"
#include "report/report_page.h"
#include "widgets/report_heading.h"
#include "widgets/report_layer.h"

class QScrollBar;
class QWheelEvent;

namespace korvane {

class ReportArea : public QWidget {
  Q_OBJECT

 public:
  // Becomes a child of `window`, covering its client area and following its size. Reads as the
  // accessible static text "报表" whose text is the printed lines.
  explicit ReportArea(QWidget* window);

  // Renders the line at the print position and moves the position on (ReportPage::print).
  void printLine(const ReportLine& line);
  // Prints the lines in order, as printLine of each would, at the cost of one; lines given up
  // are taken over without a copy where they can be.
  void printLines(const ReportLines& lines);
  void printLines(ReportLines&& lines);

  // Erases every line, puts the print position back at the top-left corner and scrolls back to
  // the top.
  void clearReport();

  // From now on each print scrolls the least that shows the lines it printed in the listing band;
  // when they are more than the band holds, the last of them stands at the band's bottom. The
  // counter screens' clerk reads what a press did without reaching for the wheel. Off at first:
  // a listing is read from its top.
  void followPrinting() { followsPrinting_ = true; }

  const ReportPage& page() const { return page_; }
  const ReportLayer& layer() const { return layer_; }
  int lineCount() const { return int(page_.lineCount()); }
  QString lineText(int i) const;
  // Every line printed, one line of text each, joined with '\n'. Offsets count characters: what
  // is printed (digits, names read from the files) lies in the Basic Multilingual Plane, where a
  // character is one QChar.
  QString text() const { return text(0, int(page_.textLength())); }
  QString text(int start, int end) const;
  // In pixels from the client area's top-left corner.
  QPoint printPosition() const { return {page_.x(), page_.y()}; }

  // What a printout or a saved copy of the lines needs (report_text.h, report_print.h), which
  // the window that holds the area tells it, so that neither asks the window what it is.
  //
  // The lines printed next are what `heading` names, the press that prints them; a press that
  // prints nothing leaves the title to the one before. `heading` lives as long as the program.
  void nameNextLines(const ReportHeading& heading) { sections_.record(lineCount(), heading); }
  // Which press printed which of the lines held (ReportSections::current).
  std::vector<ReportSections::Section> sections() const { return sections_.current(lineCount()); }
  // The folder of the screen's data files, into which no copy of the lines is written; empty for
  // a window that keeps none.
  void setDataFolder(const QString& folder) { dataFolder_ = folder; }
  const QString& dataFolder() const { return dataFolder_; }
  // The time a printout or a saved file carries, as the screen's shell tells it; the system's
  // time for an area no screen gave a clock.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  LocalTime now() const { return clock_ ? clock_() : localTimeNow(); }

  // How far the lines are scrolled up, in pixels; 0 shows the top.
  int scrollOffset() const;
  QScrollBar* scrollBar() const { return scrollBar_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What follows a print of the lines from `top` on: the layer told, the band they take
  // repainted if it shows, the scroll range, and assistive technology told of the text added
  // from `textBefore` on.
  void printed(int top, std::size_t textBefore);
  void followWindowSize();
  void updateScrollRange();
  // Scrolls down the least that shows the last line in the listing band.
  void showLastLine();
  void scrollByWheel(const QWheelEvent& event);

  ReportPage page_;
  ReportLayer layer_;
  QScrollBar* scrollBar_;
  // The bottom of the listing band, from the controls made before the area.
  int listingBottom_ = 0;
  bool followsPrinting_ = false;
  ReportSections sections_;
  QString dataFolder_;
  Clock clock_;
};

}  // namespace korvane
