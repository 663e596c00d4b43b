#include "report/report_lines.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {
namespace {

// The tag byte: the follow-up in bits 0 and 1, the kind in bits 2 and 3 (0 an integer, then a
// text of 1, 2 or 4 bytes a character).
constexpr std::uint8_t kLongLength = 255;

std::uint8_t tagOf(int kind, FollowUp followUp) {
  return std::uint8_t(std::uint8_t(followUp) | kind << 2);
}

}  // namespace

void ReportLines::reserveFor(std::size_t bytes) {
  // Grown by a quarter at a time, not doubled: the room held beyond the lines stays small.
  const std::size_t needed = items_.size() + bytes;
  if (needed > items_.capacity())
    items_.reserve(std::max(needed, items_.capacity() + items_.capacity() / 4 + 4096));
}

void ReportLines::beginLine() {
  if (!empty() && !lastLineEnded_) endsEveryLine_ = false;
  if (starts_.size() == starts_.capacity())
    starts_.reserve(starts_.capacity() + starts_.capacity() / 4 + 512);
  starts_.push_back(LineStart{std::uint32_t(items_.size()), std::uint32_t(characters_ + size())});
  lastLineEnded_ = false;
}

void ReportLines::packNumber(std::int16_t value, FollowUp followUp) {
  reserveFor(3);
  const auto bits = std::uint16_t(value);
  items_.push_back(tagOf(0, followUp));
  items_.push_back(std::uint8_t(bits));
  items_.push_back(std::uint8_t(bits >> 8));
  // The sign or a blank, the digits, a blank.
  std::size_t digits = 1;
  for (unsigned rest = unsigned(std::abs(int(value))); rest >= 10; rest /= 10) ++digits;
  characters_ += digits + 2;
}

void ReportLines::packText(std::u32string_view text, FollowUp followUp) {
  char32_t widest = 0;
  for (char32_t c : text) widest = std::max(widest, c);
  const int kind = widest < 0x100 ? 1 : widest < 0x10000 ? 2 : 3;
  const std::size_t width = kind == 1 ? 1 : kind == 2 ? 2 : 4;
  reserveFor(6 + text.size() * width);
  items_.push_back(tagOf(kind, followUp));
  if (text.size() < kLongLength) {
    items_.push_back(std::uint8_t(text.size()));
  } else {
    items_.push_back(kLongLength);
    for (int shift = 0; shift < 32; shift += 8)
      items_.push_back(std::uint8_t(text.size() >> shift));
  }
  for (char32_t c : text)
    for (std::size_t b = 0; b < width; ++b) items_.push_back(std::uint8_t(c >> (8 * b)));
  characters_ += text.size();
}

void ReportLines::addItem(const ReportItem& item) {
  if (lastLineEnded_) endsEveryLine_ = false;  // an item after the end of its line
  if (const auto* text = std::get_if<Text>(&item.value))
    packText(*text, item.followUp);
  else
    packNumber(std::get<std::int16_t>(item.value), item.followUp);
  if (item.followUp == FollowUp::EndOfLine) lastLineEnded_ = true;
}

void ReportLines::push_back(const ReportLine& line) {
  beginLine();
  for (const ReportItem& item : line.items) addItem(item);
}

void ReportLines::add(LineShape shape, const GoodsRecord& record, std::int16_t given) {
  beginLine();
  for (const ShapeItem& item : itemsOf(shape)) {
    if (item.value == ShapeValue::Name)
      packText(record.name, item.followUp);
    else
      packNumber(numberOf(item.value, record, given), item.followUp);
  }
  lastLineEnded_ = true;  // every shape's last item ends its line
}

ReportLine ReportLines::operator[](std::size_t i) const {
  ReportLine line;
  forEachPacked(i, [&](const Packed& item) {
    ReportItem& added = line.items.emplace_back();
    added.followUp = item.followUp;
    if (item.isNumber) {
      added.value.emplace<std::int16_t>(item.number);
      return;
    }
    Text& text = added.value.emplace<Text>(item.length, U'\0');
    for (std::uint32_t k = 0; k < item.length; ++k)
      for (std::uint32_t b = 0; b < item.width; ++b)
        text[k] |= char32_t(item.chars[std::size_t(k) * item.width + b]) << (8 * b);
  });
  return line;
}

ReportLines::operator std::vector<ReportLine>() const {
  return std::vector<ReportLine>(begin(), end());
}

bool operator==(const ReportLines& a, const ReportLines& b) {
  // Equal lines pack into equal bytes, and the other way round.
  return a.items_ == b.items_ && a.size() == b.size() &&
         std::equal(a.starts_.begin(), a.starts_.end(), b.starts_.begin(),
                    [](const auto& x, const auto& y) { return x.byte == y.byte; });
}

bool operator==(const ReportLines& a, const std::vector<ReportLine>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void ReportLines::append(const ReportLines& other) {
  if (other.empty()) return;
  if (!empty() && !lastLineEnded_) endsEveryLine_ = false;
  endsEveryLine_ = endsEveryLine_ && other.endsEveryLine_;
  lastLineEnded_ = other.lastLineEnded_;
  reserveFor(other.items_.size());
  const auto byteShift = std::uint32_t(items_.size());
  const auto textShift = std::uint32_t(characters_ + size());
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  starts_.reserve(std::max(starts_.size() + other.size(), starts_.capacity()));
  for (const LineStart& start : other.starts_)
    starts_.push_back(LineStart{start.byte + byteShift, start.textStart + textShift});
  characters_ += other.characters_;
}

std::size_t ReportLines::lineAtText(std::size_t offset) const {
  const auto after = std::partition_point(
      starts_.begin(), starts_.end(), [&](const LineStart& s) { return s.textStart <= offset; });
  return std::size_t(after - starts_.begin()) - 1;
}

void ReportLines::clear() {
  // Swapped out, not cleared: the room the lines took goes back to the allocator.
  std::vector<std::uint8_t>().swap(items_);
  std::vector<LineStart>().swap(starts_);
  characters_ = 0;
  endsEveryLine_ = true;
  lastLineEnded_ = true;
}

std::size_t ReportLines::bytesHeld() const {
  return items_.capacity() + starts_.capacity() * sizeof(LineStart);
}

}  // namespace korvane
