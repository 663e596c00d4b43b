#include "report/report_page.h"

#include <algorithm>
#include <cassert>

namespace korvane {

ReportPage::ReportPage(CharWidth charWidth, int columnWidth, int lineHeight)
    : charWidth_(std::move(charWidth)), columnWidth_(columnWidth), lineHeight_(lineHeight) {
  asciiWidths_.fill(-1);
}

void ReportPage::print(const ReportLine& line) {
  for (const ReportItem& item : line.items) {
    if (const auto* text = std::get_if<Text>(&item.value)) {
      placeText(*text);
    } else {
      placeText(IntegerItemChars(std::get<std::int16_t>(item.value)).view());
    }

    switch (item.followUp) {
      case FollowUp::Direct:
        break;
      case FollowUp::Zone:
        if (zoneWidth() > 0) x_ = (x_ / zoneWidth() + 1) * zoneWidth();
        break;
      case FollowUp::EndOfLine:
        x_ = 0;
        y_ += lineHeight_;
        lineOpen_ = false;
        break;
    }
  }
}

void ReportPage::clear() {
  lines_.clear();
  chars_.clear();
  runs_.clear();
  x_ = 0;
  y_ = 0;
  lineOpen_ = false;
}

int ReportPage::contentHeight() const {
  return lines_.empty() ? 0 : lines_.back().top + lineHeight_;
}

std::u32string_view ReportPage::lineText(std::size_t i) const {
  const Line& line = lines_[i];
  return std::u32string_view(chars_).substr(line.textBegin, line.textLength);
}

std::span<const ReportPage::Run> ReportPage::runs(std::size_t i) const {
  const Line& line = lines_[i];
  return std::span<const Run>(runs_).subspan(line.firstRun, line.runCount);
}

std::size_t ReportPage::textLength() const {
  return lines_.empty() ? 0 : chars_.size() + lines_.size() - 1;
}

std::u32string ReportPage::text(std::size_t start, std::size_t end) const {
  end = std::min(end, textLength());
  std::u32string out;
  if (start >= end) return out;
  // The last line that begins at or before `start`.
  const auto after = std::partition_point(lines_.begin(), lines_.end(), [&](const Line& line) {
    return textStart(std::size_t(&line - lines_.data())) <= start;
  });
  std::size_t i = std::size_t(after - lines_.begin()) - 1;
  for (std::size_t at = start; at < end; ++i) {
    const std::size_t lineEnd = textStart(i) + lines_[i].textLength;  // where its '\n' stands
    if (at < lineEnd) {
      const std::size_t n = std::min(end, lineEnd) - at;
      out.append(chars_, lines_[i].textBegin + (at - textStart(i)), n);
      at += n;
    }
    if (at < end) {
      out.push_back(U'\n');
      ++at;
    }
  }
  return out;
}

std::pair<std::size_t, std::size_t> ReportPage::linesMeeting(int top, int bottom) const {
  const int height = lineHeight_;
  auto first = std::partition_point(lines_.begin(), lines_.end(),
                                    [&](const Line& l) { return l.top + height <= top; });
  auto last =
      std::partition_point(first, lines_.end(), [&](const Line& l) { return l.top < bottom; });
  return {std::size_t(first - lines_.begin()), std::size_t(last - lines_.begin())};
}

ReportPage::Line& ReportPage::openLine() {
  if (!lineOpen_) {
    lines_.push_back(Line{y_, std::uint32_t(chars_.size()), 0, std::uint32_t(runs_.size()), 0});
    lineOpen_ = true;
  }
  return lines_.back();
}

void ReportPage::placeText(std::u32string_view text) {
  Line& line = openLine();
  // Runs and characters of the open line are the last ones in the buffers, so they stay
  // contiguous however many prints the line takes.
  assert(line.firstRun + line.runCount == runs_.size());
  runs_.push_back(Run{x_, line.textLength, std::uint32_t(text.size())});
  ++line.runCount;
  for (char32_t c : text) appendChar(c == U'\0' ? U' ' : c);
  line.textLength += std::uint32_t(text.size());
}

void ReportPage::appendChar(char32_t c) {
  chars_.push_back(c);
  x_ += widthOf(c);
}

int ReportPage::widthOf(char32_t c) {
  if (c < asciiWidths_.size()) {
    int& width = asciiWidths_[c];
    if (width < 0) width = charWidth_(c);
    return width;
  }
  auto [it, added] = otherWidths_.try_emplace(c, 0);
  if (added) it->second = charWidth_(c);
  return it->second;
}

}  // namespace korvane
