// The report lines of one screen as a model: the print position, the print zones and the lines
// printed so far, each item placed where the report font puts it. It measures text through the
// character-width function it is given and knows nothing of painting, so it is tested without a
// window; ReportArea (report_area.h) paints it.
//
// Units are the ones the width function gives (pixels of the report font on screen). Lines are
// kept in the order printed, and their tops only grow, one line height apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/report_line.h"

namespace korvane {

inline constexpr int kColumnsPerZone = 14;

class ReportPage {
 public:
  using CharWidth = std::function<int(char32_t)>;

  // One item's characters as drawn: they start at x, and are characters
  // [begin, begin + length) of their line's text.
  struct Run {
    int x;
    std::uint32_t begin;
    std::uint32_t length;
  };

  // charWidth gives the advance of one character and is asked once per distinct character;
  // columnWidth is the report font's average character width, lineHeight its line height.
  ReportPage(CharWidth charWidth, int columnWidth, int lineHeight);

  // Places the line's items from the print position on: each item's characters, then its
  // follow-up (direct; zone: on to the next zone boundary strictly to the right; end of line:
  // back to x = 0, one line height down). Zero characters become blanks. Nothing wraps. A line
  // whose last item does not end the line leaves the position where it stopped, and the next
  // print goes on in the same line.
  void print(const ReportLine& line);

  // Forgets every line and puts the print position back at (0, 0).
  void clear();

  int x() const { return x_; }
  int y() const { return y_; }
  int lineHeight() const { return lineHeight_; }
  int zoneWidth() const { return kColumnsPerZone * columnWidth_; }

  // The bottom of the lowest line printed; 0 when there is none.
  int contentHeight() const;

  std::size_t lineCount() const { return lines_.size(); }
  int lineTop(std::size_t i) const { return lines_[i].top; }
  // The line's characters without zone gaps, zeros as blanks.
  std::u32string_view lineText(std::size_t i) const;
  std::span<const Run> runs(std::size_t i) const;

  // The page read as one text: the lines' texts joined with '\n'. Offsets count characters.
  std::size_t textLength() const;
  // Characters [start, end) of that text, end cut at its length; found by binary search, so a
  // piece of a long page costs what the piece does.
  std::u32string text(std::size_t start, std::size_t end) const;

  // The lines [first, last) that reach into the band from `top` (included) to `bottom`
  // (excluded): the ones to paint for that band. Found by binary search.
  std::pair<std::size_t, std::size_t> linesMeeting(int top, int bottom) const;

 private:
  struct Line {
    int top;
    std::uint32_t textBegin;  // into chars_
    std::uint32_t textLength;
    std::uint32_t firstRun;  // into runs_
    std::uint32_t runCount;
  };

  void placeText(std::u32string_view text);
  void appendChar(char32_t c);
  int widthOf(char32_t c);
  Line& openLine();
  // Where line i begins in text(): its characters and the '\n' of every line before it.
  std::size_t textStart(std::size_t i) const { return lines_[i].textBegin + i; }

  CharWidth charWidth_;
  int columnWidth_;
  int lineHeight_;
  int x_ = 0;
  int y_ = 0;
  bool lineOpen_ = false;  // the last line has not ended: the next item joins it

  // All lines' characters and runs back to back, so printing a line allocates nothing new once
  // the buffers have grown: tens of thousands of lines stay cheap.
  std::vector<Line> lines_;
  std::u32string chars_;
  std::vector<Run> runs_;

  std::array<int, 128> asciiWidths_;
  std::unordered_map<char32_t, int> otherWidths_;
};

}  // namespace korvane
