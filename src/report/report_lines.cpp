/*
 * Packs lines end to end into one byte vector, items_, while starts_ keeps where each begins, both
 * in those bytes and in the joined text. A line is opened by beginLine and filled through
 * packNumber or packText, which also keep characters_ up to date; append copies packed bytes whole
 * and only shifts the starts. Reading decodes from a line's start up to the next one's. Two flags
 * are carried along, so that endsEveryLine answers without decoding anything.
 */
#include "report/report_lines.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace korvane {
namespace {

// The tag byte: the follow-up in bits 0 and 1, the kind in bits 2 and 3 (0 an integer, then a
// text of 1, 2 or 4 bytes a character).
constexpr std::uint8_t kLongLength = 255;

// A two-byte text that ends its line gets 2 | 2 << 2 = 10; forEachPacked splits it again with & 3
// and >> 2, so a follow-up must stay below 4.
std::uint8_t tagOf(int kind, FollowUp followUp) {
  return std::uint8_t(std::uint8_t(followUp) | kind << 2);
}

}  // namespace

// The exact need wins when it exceeds the step: 10000 bytes into an empty vector reserve 10000,
// not 4096.
void ReportLines::grow(std::size_t bytes) {
  // Grown by a quarter at a time, not doubled: the room held beyond the lines stays small.
  items_.reserve(std::max(items_.size() + bytes, items_.capacity() + items_.capacity() / 4 + 4096));
}

void ReportLines::beginLine() {
  if (!empty() && !lastLineEnded_) endsEveryLine_ = false;
  if (starts_.size() == starts_.capacity())
    starts_.reserve(starts_.capacity() + starts_.capacity() / 4 + 512);
  // size() is read before the push, so it counts one line break for each earlier line: after lines
  // of 5 and 3 characters the third starts at 8 + 2 = 10.
  starts_.push_back(LineStart{std::uint32_t(items_.size()), std::uint32_t(characters_ + size())});
  lastLineEnded_ = false;
}

void ReportLines::packText(std::u32string_view text, FollowUp followUp) {
  char32_t widest = 0;
  for (char32_t c : text) widest = std::max(widest, c);
  const int kind = widest < 0x100 ? 1 : widest < 0x10000 ? 2 : 3;
  const std::size_t width = kind == 1 ? 1 : kind == 2 ? 2 : 4;
  // A length of exactly 255 also takes the long form, since that byte value marks the four length
  // bytes that follow; 254 is the longest that fits in one byte.
  const bool longText = text.size() >= kLongLength;
  const std::size_t bytes = 1 + (longText ? 5 : 1) + text.size() * width;
  reserveFor(bytes);
  const std::size_t start = items_.size();
  items_.resize(start + bytes);
  std::uint8_t* out = items_.data() + start;
  *out++ = tagOf(kind, followUp);
  if (longText) {
    *out++ = kLongLength;
    for (int shift = 0; shift < 32; shift += 8) *out++ = std::uint8_t(text.size() >> shift);
  } else {
    *out++ = std::uint8_t(text.size());
  }
  for (char32_t c : text)
    for (std::size_t b = 0; b < width; ++b) *out++ = std::uint8_t(c >> (8 * b));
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
  // add<shape> for every row of kLineShapes, by LineShape.
  static constexpr auto kAddersByShape = []<std::size_t... s>(std::index_sequence<s...>) {
    return std::array{&ReportLines::add<LineShape(s)>...};
  }
  (std::make_index_sequence<std::size(kLineShapes)>());
  (this->*kAddersByShape[std::size_t(shape)])(record, given);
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
    // Filled with zeros so that the bytes can be OR-ed in, low byte first as packText wrote them:
    // 0x2D, then 0x4E, give 0x4E2D. A zero character stays zero here, while forEachPrintedItem
    // turns it into a blank.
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

// The byte starts are compared too, because the same items can be divided into lines differently;
// textStart follows from the rest.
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
  // Tested before lastLineEnded_ is overwritten below: a line left open here spoils the flag even
  // if every line of the other ends properly.
  if (!empty() && !lastLineEnded_) endsEveryLine_ = false;
  endsEveryLine_ = endsEveryLine_ && other.endsEveryLine_;
  lastLineEnded_ = other.lastLineEnded_;
  reserveFor(other.items_.size());
  const auto byteShift = std::uint32_t(items_.size());
  // Taken before starts_ grows, for the same reason as in beginLine: behind 2 lines of 8
  // characters, a start of 6 becomes 16.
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
  // Must go back to zero with the lines, as the next textStart is computed from it.
  characters_ = 0;
  endsEveryLine_ = true;
  lastLineEnded_ = true;
}

std::size_t ReportLines::bytesHeld() const {
  return items_.capacity() + starts_.capacity() * sizeof(LineStart);
}

}  // namespace korvane
