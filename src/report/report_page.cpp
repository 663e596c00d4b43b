#include "report/report_page.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvane {

ReportPage::ReportPage(CharWidth charWidth, int columnWidth, int lineHeight)
    : charWidth_(std::move(charWidth)), columnWidth_(columnWidth), lineHeight_(lineHeight) {
  asciiWidths_.fill(-1);
}

void ReportPage::print(const ReportLine& line) {
  for (const ReportItem& item : line.items) {
    if (lineOpen_) {
      laidOut_.erase(lineCount() - 1);  // the line read so far grows
    } else {
      lines_.beginLine();
      lineOpen_ = true;
    }
    lines_.addItem(item);

    if (const auto* text = std::get_if<Text>(&item.value)) {
      for (char32_t c : *text) x_ += widthOf(c == U'\0' ? U' ' : c);
    } else {
      // Measured digit by digit, without making the characters.
      const std::int16_t value = std::get<std::int16_t>(item.value);
      x_ += widthOf(value < 0 ? U'-' : U' ') + widthOf(U' ');
      for (unsigned rest = unsigned(std::abs(int(value)));;) {
        x_ += widthOf(U'0' + rest % 10);
        if ((rest /= 10) == 0) break;
      }
    }

    switch (item.followUp) {
      case FollowUp::Direct:
        break;
      case FollowUp::Zone:
        x_ = zoneAfter(x_);
        break;
      case FollowUp::EndOfLine:
        x_ = 0;
        y_ += lineHeight_;
        lineOpen_ = false;
        break;
    }
  }
}

void ReportPage::print(const ReportLines& lines) {
  if (lineOpen_ || !lines.endsEveryLine()) {
    for (const ReportLine& line : lines) print(line);
    return;
  }
  // Each line starts at the left edge and ends where it began, one line height down.
  lines_.append(lines);
  y_ += int(lines.size()) * lineHeight_;
}

void ReportPage::print(ReportLines&& lines) {
  if (!lines_.empty() || lineOpen_ || !lines.endsEveryLine()) {
    print(std::as_const(lines));
    return;
  }
  y_ += int(lines.size()) * lineHeight_;
  lines_ = std::move(lines);
  lines.clear();  // what was moved from is left empty, whatever the library left in it
}

int ReportPage::zoneAfter(int x) const {
  return zoneWidth() > 0 ? (x / zoneWidth() + 1) * zoneWidth() : x;
}

void ReportPage::clear() {
  lines_.clear();
  decltype(laidOut_)().swap(laidOut_);
#if defined(__GLIBC__)
  // The allocator keeps what was freed for the next allocation; a full listing is megabytes of
  // lines, which the system gets back here.
  malloc_trim(0);
#endif
  x_ = 0;
  y_ = 0;
  lineOpen_ = false;
}

const ReportPage::LaidOutLine& ReportPage::laidOut(std::size_t i) const {
  // Enough for every line a screen shows several times over, and for the lines a caller holds.
  constexpr std::size_t kLinesKept = 256;
  if (const auto kept = laidOut_.find(i); kept != laidOut_.end()) return kept->second;
  if (laidOut_.size() >= kLinesKept) laidOut_.clear();
  LaidOutLine& line = laidOut_[i];
  int x = 0;
  lines_.forEachPrintedItem(i, [&](std::u32string_view chars, FollowUp followUp, bool number) {
    line.runs.push_back(
        Run{x, std::uint32_t(line.text.size()), std::uint32_t(chars.size()), number});
    line.text.append(chars);
    for (char32_t c : chars) x += widthOf(c);
    if (followUp == FollowUp::Zone) x = zoneAfter(x);
  });
  return line;
}

std::u32string_view ReportPage::lineText(std::size_t i) const {
  return laidOut(i).text;
}

std::span<const ReportPage::Run> ReportPage::runs(std::size_t i) const {
  return laidOut(i).runs;
}

std::size_t ReportPage::textLength() const {
  return lines_.empty() ? 0 : lines_.characters() + lines_.size() - 1;
}

std::u32string ReportPage::text(std::size_t start, std::size_t end) const {
  end = std::min(end, textLength());
  std::u32string out;
  if (start >= end) return out;
  std::u32string line;
  for (std::size_t i = lines_.lineAtText(start), at = start; at < end; ++i) {
    line.clear();
    lines_.forEachPrintedItem(
        i, [&](std::u32string_view chars, FollowUp, bool) { line.append(chars); });
    const std::size_t lineStart = lines_.textStart(i);
    const std::size_t lineEnd = lineStart + line.size();  // where its '\n' stands
    if (at < lineEnd) {
      const std::size_t n = std::min(end, lineEnd) - at;
      out.append(line, at - lineStart, n);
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
  if (lineHeight_ <= 0) return {lineCount(), lineCount()};
  // Line i meets the band when (i + 1) * h > top and i * h < bottom.
  const auto clamp = [&](long long i) {
    return std::size_t(std::clamp(i, 0LL, (long long)lineCount()));
  };
  const std::size_t first = clamp(top < 0 ? 0 : top / lineHeight_);
  const std::size_t last = clamp(bottom <= 0 ? 0 : (bottom + lineHeight_ - 1LL) / lineHeight_);
  return {first, std::max(first, last)};
}

std::size_t ReportPage::bytesHeld() const {
  // A node of the standard containers: the value, the link and the hash, allocated alone.
  constexpr std::size_t kNode = 2 * sizeof(void*);
  std::size_t laidOut = laidOut_.bucket_count() * sizeof(void*);
  for (const auto& [i, line] : laidOut_)
    laidOut += kNode + sizeof(i) + sizeof(line) + line.text.capacity() * sizeof(char32_t) +
               line.runs.capacity() * sizeof(Run);
  return lines_.bytesHeld() + laidOut + otherWidths_.bucket_count() * sizeof(void*) +
         otherWidths_.size() * (kNode + sizeof(std::pair<char32_t, int>));
}

int ReportPage::measure(char32_t c) const {
  if (c < asciiWidths_.size()) return asciiWidths_[c] = charWidth_(c);
  Recent& recent = recentWidths_[c % recentWidths_.size()];
  auto [it, added] = otherWidths_.try_emplace(c, 0);
  if (added) it->second = charWidth_(c);
  recent = {c, it->second};
  return it->second;
}

}  // namespace korvane
