// What one press of a screen's button gives back to its window: the lines to print, in order,
// and the message to show after them. The operation has already written (and synced) whatever
// it wrote when it returns; a press that raises StoreError has written nothing.
#pragma once

#include <string>

#include "report/report_lines.h"

namespace korvane {

struct PressOutcome {
  ReportLines lines;
  std::string message;   // UTF-8; empty for none
  bool refused = false;  // the press changed nothing: what was typed is to be mended
  // Of a refused press, the box whose text is to be mended, by the name the clerk knows it by (a
  // screen's box names); empty when the screen knows which without it.
  std::string box;
};

}  // namespace korvane
