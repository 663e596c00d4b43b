// The report lines of one screen as a model: the print position, the print zones and the lines
// printed so far, each item placed where the report font puts it. It measures text through the
// character-width function it is given and knows nothing of painting, so it is tested without a
// window; ReportArea (report_area.h) paints it.
//
// Units are the ones the width function gives (pixels of the report font on screen). Lines are
// kept in the order printed, and their tops only grow, one line height apart: line i's top is
// i line heights.
//
// A line is kept as what it prints and no more, packed (report_lines.h). Its characters and the x
// of its items are made again from that when the line is read or painted, for the lines that
// are; a full stock listing costs some 50 bytes a line.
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
#include "report/report_lines.h"

namespace korvane {

inline constexpr int kColumnsPerZone = 14;

class ReportPage {
 public:
  using CharWidth = std::function<int(char32_t)>;

  // One item's characters as drawn: they start at x, and are characters
  // [begin, begin + length) of their line's text; `number` for an integer's.
  struct Run {
    int x;
    std::uint32_t begin;
    std::uint32_t length;
    bool number;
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
  // Prints each of the lines in turn, as print(line) would; lines that each end with their last
  // item are taken in as they are packed, without measuring their characters.
  void print(const ReportLines& lines);
  // The same; on a page with no lines the lines are taken over as they are.
  void print(ReportLines&& lines);

  // Forgets every line, gives the memory that held them, and what else the process freed, back
  // to the system, and puts the print position back at (0, 0).
  void clear();

  int x() const { return x_; }
  int y() const { return y_; }
  int lineHeight() const { return lineHeight_; }
  int zoneWidth() const { return kColumnsPerZone * columnWidth_; }

  // The bottom of the lowest line printed; 0 when there is none.
  int contentHeight() const { return int(lineCount()) * lineHeight_; }

  std::size_t lineCount() const { return lines_.size(); }
  int lineTop(std::size_t i) const { return int(i) * lineHeight_; }
  // The line's characters without zone gaps, zeros as blanks, and its runs, one per item. Both
  // are made when first asked and kept for the lines read lately: what they return holds until
  // the page is printed on or cleared, or some hundred other lines have been read.
  std::u32string_view lineText(std::size_t i) const;
  std::span<const Run> runs(std::size_t i) const;

  // The page read as one text: the lines' texts joined with '\n'. Offsets count characters.
  std::size_t textLength() const;
  // Characters [start, end) of that text, end cut at its length; found by binary search, so a
  // piece of a long page costs what the piece does.
  std::u32string text(std::size_t start, std::size_t end) const;

  // The lines [first, last) that reach into the band from `top` (included) to `bottom`
  // (excluded): the ones to paint for that band.
  std::pair<std::size_t, std::size_t> linesMeeting(int top, int bottom) const;

  // The bytes the page holds for its lines, reserved room included.
  std::size_t bytesHeld() const;

 private:
  // A line's text and runs, made from its items.
  struct LaidOutLine {
    std::u32string text;
    std::vector<Run> runs;
  };

  const LaidOutLine& laidOut(std::size_t i) const;
  // The character's width, asked of charWidth the first time only.
  int widthOf(char32_t c) const {
    if (c < asciiWidths_.size()) {
      if (asciiWidths_[c] >= 0) return asciiWidths_[c];
    } else if (const Recent& recent = recentWidths_[c % recentWidths_.size()]; recent.c == c) {
      return recent.width;
    }
    return measure(c);
  }
  int measure(char32_t c) const;
  int zoneAfter(int x) const;

  CharWidth charWidth_;
  int columnWidth_;
  int lineHeight_;
  int x_ = 0;
  int y_ = 0;
  bool lineOpen_ = false;  // the last line has not ended: the next item joins it

  ReportLines lines_;

  // The lines read lately, by line number; emptied when full, so it stays small.
  mutable std::unordered_map<std::size_t, LaidOutLine> laidOut_;

  mutable std::array<int, 128> asciiWidths_;
  mutable std::unordered_map<char32_t, int> otherWidths_;
  // The widths of the characters beyond ASCII met lately, one per slot: a name's characters are
  // mostly found here, without a look-up in otherWidths_.
  struct Recent {
    char32_t c = U'\0';  // never beyond ASCII, so an empty slot matches nothing
    int width = 0;
  };
  mutable std::array<Recent, 512> recentWidths_{};
};

}  // namespace korvane
