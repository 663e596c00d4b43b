// The report lines a screen shows, read as text: what the clerk reads on it, top to bottom.
#pragma once

#include <QStringList>

#include "shell/screen_window.h"
#include "widgets/report_area.h"

namespace korvane::testing {

// Each line's characters without the zone gaps, zero characters as blanks.
inline QStringList printedLines(const ScreenWindow* screen) {
  QStringList lines;
  for (int i = 0; i < screen->report()->lineCount(); ++i) lines << screen->report()->lineText(i);
  return lines;
}

// The name of the control that has the window's focus, or would have it once the window is
// active again.
inline QString focusedControl(const ScreenWindow* screen) {
  const QWidget* focused = screen->focusWidget();
  return focused ? focused->objectName() : QString();
}

}  // namespace korvane::testing
