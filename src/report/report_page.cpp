#include "report/report_page.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace korvane {
namespace {

// Characters are packed as their low bytes, which memcpy takes from the front of a char32_t.
static_assert(std::endian::native == std::endian::little);

// An item packed: one tag byte (its follow-up in bits 0 and 1, its kind in bits 2 and 3), then a
// number's two bytes, or a text's length (one byte, or 255 and four more) and its characters in
// the width of the kind.
enum class Kind : std::uint8_t { Number = 0, Text8 = 1, Text16 = 2, Text32 = 3 };

constexpr std::uint8_t kLongLength = 255;

std::uint8_t tagOf(Kind kind, FollowUp followUp) {
  return std::uint8_t(std::uint8_t(followUp) | std::uint8_t(kind) << 2);
}

// The narrowest kind that holds every character of the text.
Kind kindFor(const Text& text) {
  char32_t widest = 0;
  for (char32_t c : text) widest = std::max(widest, c);
  return widest < 0x100 ? Kind::Text8 : widest < 0x10000 ? Kind::Text16 : Kind::Text32;
}

std::size_t widthOfKind(Kind kind) {
  return kind == Kind::Text8 ? 1 : kind == Kind::Text16 ? 2 : 4;
}

// An integer's characters: its sign or a blank, its digits, one blank; at most 8.
std::size_t numberChars(std::int16_t value, char32_t* out) {
  char digits[8];
  int count = 0;
  for (int rest = std::abs(int(value)); count == 0 || rest > 0; rest /= 10)
    digits[count++] = char('0' + rest % 10);
  std::size_t n = 0;
  out[n++] = value < 0 ? U'-' : U' ';
  while (count > 0) out[n++] = char32_t(digits[--count]);
  out[n++] = U' ';
  return n;
}

char32_t shown(char32_t c) {
  return c == U'\0' ? U' ' : c;
}

}  // namespace

ReportPage::ReportPage(CharWidth charWidth, int columnWidth, int lineHeight)
    : charWidth_(std::move(charWidth)), columnWidth_(columnWidth), lineHeight_(lineHeight) {
  asciiWidths_.fill(-1);
}

void ReportPage::append(const void* data, std::size_t size) {
  // Grown by a quarter at a time, not doubled: the room held beyond the lines stays small.
  const std::size_t needed = items_.size() + size;
  if (needed > items_.capacity())
    items_.reserve(std::max(needed, items_.capacity() + items_.capacity() / 4 + 4096));
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  items_.insert(items_.end(), bytes, bytes + size);
}

void ReportPage::print(const ReportLine& line) {
  for (const ReportItem& item : line.items) {
    if (lineOpen_) {
      laidOut_.erase(lineBytes_.size() - 1);  // the line read so far grows
    } else {
      if (lineBytes_.size() == lineBytes_.capacity())
        lineBytes_.reserve(lineBytes_.capacity() + lineBytes_.capacity() / 4 + 512);
      lineBytes_.push_back(
          LineStart{std::uint32_t(items_.size()), std::uint32_t(characters_ + lineBytes_.size())});
      lineOpen_ = true;
    }

    if (const auto* text = std::get_if<Text>(&item.value)) {
      const Kind kind = kindFor(*text);
      std::uint8_t head[6] = {tagOf(kind, item.followUp)};
      std::size_t headSize = 2;
      if (text->size() < kLongLength) {
        head[1] = std::uint8_t(text->size());
      } else {
        head[1] = kLongLength;
        const auto length = std::uint32_t(text->size());
        std::memcpy(head + 2, &length, 4);
        headSize = 6;
      }
      append(head, headSize);
      // Characters packed into the kind's width, little end first as the machine has them.
      std::uint8_t packed[64];
      const std::size_t width = widthOfKind(kind);
      std::size_t used = 0;
      for (char32_t c : *text) {
        x_ += widthOf(shown(c));
        std::memcpy(packed + used, &c, width);
        used += width;
        if (used + 4 > sizeof packed) {
          append(packed, used);
          used = 0;
        }
      }
      append(packed, used);
      characters_ += text->size();
    } else {
      const std::int16_t value = std::get<std::int16_t>(item.value);
      std::uint8_t packed[3] = {tagOf(Kind::Number, item.followUp)};
      std::memcpy(packed + 1, &value, 2);
      append(packed, 3);
      // Measured digit by digit, without making the characters.
      x_ += widthOf(value < 0 ? U'-' : U' ') + widthOf(U' ');
      std::size_t n = 2;
      for (unsigned rest = unsigned(std::abs(int(value)));; ++n) {
        x_ += widthOf(U'0' + rest % 10);
        if ((rest /= 10) == 0) break;
      }
      characters_ += n + 1;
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

int ReportPage::zoneAfter(int x) const {
  return zoneWidth() > 0 ? (x / zoneWidth() + 1) * zoneWidth() : x;
}

void ReportPage::clear() {
  // Swapped out, not cleared: the room the lines took goes back to the allocator.
  std::vector<std::uint8_t>().swap(items_);
  std::vector<LineStart>().swap(lineBytes_);
  decltype(laidOut_)().swap(laidOut_);
  characters_ = 0;
  x_ = 0;
  y_ = 0;
  lineOpen_ = false;
}

std::size_t ReportPage::lineEnd(std::size_t i) const {
  return i + 1 < lineBytes_.size() ? lineBytes_[i + 1].byte : items_.size();
}

template <typename Visit>
void ReportPage::forEachItem(std::size_t i, Visit&& visit) const {
  const std::uint8_t* at = items_.data() + lineBytes_[i].byte;
  const std::uint8_t* const end = items_.data() + lineEnd(i);
  std::u32string longText;
  while (at < end) {
    const std::uint8_t tag = *at++;
    const auto followUp = FollowUp(tag & 3);
    const auto kind = Kind(tag >> 2);
    if (kind == Kind::Number) {
      std::int16_t value;
      std::memcpy(&value, at, 2);
      at += 2;
      char32_t chars[8];
      visit(std::u32string_view(chars, numberChars(value, chars)), followUp);
      continue;
    }
    std::uint32_t length = *at++;
    if (length == kLongLength) {
      std::memcpy(&length, at, 4);
      at += 4;
    }
    const std::size_t width = widthOfKind(kind);
    char32_t small[16];
    char32_t* chars = small;
    if (length > std::size(small)) {
      longText.resize(length);
      chars = longText.data();
    }
    for (std::uint32_t k = 0; k < length; ++k, at += width) {
      char32_t c = 0;
      std::memcpy(&c, at, width);
      chars[k] = shown(c);
    }
    visit(std::u32string_view(chars, length), followUp);
  }
}

const ReportPage::LaidOutLine& ReportPage::laidOut(std::size_t i) const {
  // Enough for every line a screen shows several times over, and for the lines a caller holds.
  constexpr std::size_t kLinesKept = 256;
  if (const auto kept = laidOut_.find(i); kept != laidOut_.end()) return kept->second;
  if (laidOut_.size() >= kLinesKept) laidOut_.clear();
  LaidOutLine& line = laidOut_[i];
  int x = 0;
  forEachItem(i, [&](std::u32string_view chars, FollowUp followUp) {
    line.runs.push_back(Run{x, std::uint32_t(line.text.size()), std::uint32_t(chars.size())});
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
  return lineBytes_.empty() ? 0 : characters_ + lineBytes_.size() - 1;
}

std::u32string ReportPage::text(std::size_t start, std::size_t end) const {
  end = std::min(end, textLength());
  std::u32string out;
  if (start >= end) return out;
  // The last line that begins at or before `start`.
  const auto after =
      std::partition_point(lineBytes_.begin(), lineBytes_.end(),
                           [&](const LineStart& line) { return line.textStart <= start; });
  std::size_t i = std::size_t(after - lineBytes_.begin()) - 1;
  std::u32string line;
  for (std::size_t at = start; at < end; ++i) {
    line.clear();
    forEachItem(i, [&](std::u32string_view chars, FollowUp) { line.append(chars); });
    const std::size_t lineStart = lineBytes_[i].textStart;
    const std::size_t lineEndAt = lineStart + line.size();  // where its '\n' stands
    if (at < lineEndAt) {
      const std::size_t n = std::min(end, lineEndAt) - at;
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
  return items_.capacity() + lineBytes_.capacity() * sizeof(LineStart) + laidOut +
         otherWidths_.bucket_count() * sizeof(void*) +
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
