// Report lines packed: what a press gives its window to print, and what a page (report_page.h)
// keeps of the lines it has printed. A line is kept as what it prints and no more: each item as
// one tag byte and an integer's 16 bits, or a text's length and its characters in one, two or
// four bytes each, as the widest of them needs. A record line takes some 40 bytes; nothing is
// allocated per line.
//
// It reads back as the ReportLine values it was given, in order, and compares equal to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "records/goods_record.h"
#include "report/report_line.h"

namespace korvane {

class ReportLines {
 public:
  // Adds the line's items as one line.
  void push_back(const ReportLine& line);
  // A line of that shape (report_line.h) packed straight from the record: the same as
  // push_back(lineOf(shape, record, given)), without making the ReportLine.
  void add(LineShape shape, const GoodsRecord& record, std::int16_t given = 0);
  // The same for a shape known where the line is added: its row of kLineShapes is read as the
  // program is compiled, so a scan that adds a line a record walks no table.
  template <LineShape shape>
  void add(const GoodsRecord& record, std::int16_t given = 0);
  // The four shapes, by name.
  void addRecordLine(const GoodsRecord& record) { add<LineShape::Record>(record); }
  void addZonedRecordLine(const GoodsRecord& record) { add<LineShape::ZonedRecord>(record); }
  void addReturnLine(const GoodsRecord& record, std::int16_t quantityReturned) {
    add<LineShape::Return>(record, quantityReturned);
  }
  void addNumberLine(std::int16_t value) { add<LineShape::Number>(noRecord(), value); }

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  ReportLine operator[](std::size_t i) const;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ReportLine;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ReportLine;

    const_iterator(const ReportLines* lines, std::size_t i) : lines_(lines), i_(i) {}
    ReportLine operator*() const { return (*lines_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++i_;
      return before;
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

   private:
    const ReportLines* lines_;
    std::size_t i_;
  };
  using iterator = const_iterator;
  using value_type = ReportLine;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  operator std::vector<ReportLine>() const;  // NOLINT: reads as the lines it holds
  friend bool operator==(const ReportLines& a, const ReportLines& b);
  friend bool operator==(const ReportLines& a, const std::vector<ReportLine>& b);

  // Item by item, for a page that continues a line over several prints: beginLine starts a new
  // line, addItem adds to the last one.
  void beginLine();
  void addItem(const ReportItem& item);
  // Adds every line of `other` after these.
  void append(const ReportLines& other);
  // True when every line's last item, and no other, ends the line: the lines then print one
  // line each, each starting at the left edge.
  bool endsEveryLine() const { return endsEveryLine_ && (empty() || lastLineEnded_); }

  // Calls visit(characters, follow-up, is a number) for each item of line i in order: an item's
  // characters as printed (an integer's sign, digits and blank), zero characters as blanks.
  template <typename Visit>
  void forEachPrintedItem(std::size_t i, Visit&& visit) const;

  // The lines read as one text, joined with '\n': where line i begins in it, and how many
  // characters the lines hold without the line breaks.
  std::size_t textStart(std::size_t i) const { return starts_[i].textStart; }
  std::size_t characters() const { return characters_; }
  // The line that begins at or before `offset` of that text, the last one if several.
  std::size_t lineAtText(std::size_t offset) const;

  // Forgets every line and gives back the memory that held them.
  void clear();
  // The bytes held for the lines, reserved room included.
  std::size_t bytesHeld() const;

 private:
  struct LineStart {
    std::uint32_t byte;       // where the line's items begin in items_
    std::uint32_t textStart;  // where it begins in the joined text
  };

  // One packed item, as the decoder finds it.
  struct Packed {
    FollowUp followUp;
    bool isNumber;
    std::int16_t number;
    const std::uint8_t* chars;  // a text's characters, `width` bytes each
    std::uint32_t length;
    std::uint32_t width;
  };
  template <typename Visit>
  void forEachPacked(std::size_t i, Visit&& visit) const;
  std::size_t lineEnd(std::size_t i) const {
    return i + 1 < starts_.size() ? starts_[i + 1].byte : items_.size();
  }

  void reserveFor(std::size_t bytes) {
    if (items_.size() + bytes > items_.capacity()) grow(bytes);
  }
  void grow(std::size_t bytes);
  void packNumber(std::int16_t value, FollowUp followUp);
  void packText(std::u32string_view text, FollowUp followUp);

  std::vector<std::uint8_t> items_;
  std::vector<LineStart> starts_;
  std::size_t characters_ = 0;
  bool endsEveryLine_ = true;  // so far: no line has an item after the one that ended it
  bool lastLineEnded_ = true;
};

inline void ReportLines::packNumber(std::int16_t value, FollowUp followUp) {
  reserveFor(3);
  const auto bits = std::uint16_t(value);
  // The tag byte: the follow-up in bits 0 and 1, the kind 0 (an integer) in bits 2 and 3.
  items_.push_back(std::uint8_t(followUp));
  items_.push_back(std::uint8_t(bits));
  items_.push_back(std::uint8_t(bits >> 8));
  // The sign or a blank, the digits, a blank.
  const int magnitude = value < 0 ? -int(value) : int(value);
  const std::size_t digits = magnitude >= 10000  ? 5
                             : magnitude >= 1000 ? 4
                             : magnitude >= 100  ? 3
                             : magnitude >= 10   ? 2
                                                 : 1;
  characters_ += digits + 2;
}

template <LineShape shape>
void ReportLines::add(const GoodsRecord& record, std::int16_t given) {
  constexpr std::span<const ShapeItem> items = itemsOf(shape);
  beginLine();
  [&]<std::size_t... i>(std::index_sequence<i...>) {
    const auto packItem = [&]<ShapeItem item>() {
      if constexpr (item.value == ShapeValue::Name)
        packText(record.name, item.followUp);
      else
        packNumber(numberOf(item.value, record, given), item.followUp);
    };
    (packItem.template operator()<items[i]>(), ...);
  }
  (std::make_index_sequence<items.size()>());
  lastLineEnded_ = true;  // every shape's last item ends its line
}

template <typename Visit>
void ReportLines::forEachPacked(std::size_t i, Visit&& visit) const {
  const std::uint8_t* at = items_.data() + starts_[i].byte;
  const std::uint8_t* const end = items_.data() + lineEnd(i);
  while (at < end) {
    const std::uint8_t tag = *at++;
    Packed item{FollowUp(tag & 3), (tag >> 2) == 0, 0, nullptr, 0, 0};
    if (item.isNumber) {
      item.number = std::int16_t(at[0] | at[1] << 8);
      at += 2;
    } else {
      item.width = (tag >> 2) == 1 ? 1 : (tag >> 2) == 2 ? 2 : 4;
      item.length = *at++;
      if (item.length == 255) {
        item.length = std::uint32_t(at[0] | at[1] << 8 | at[2] << 16 | std::uint32_t(at[3]) << 24);
        at += 4;
      }
      item.chars = at;
      at += std::size_t(item.length) * item.width;
    }
    visit(item);
  }
}

template <typename Visit>
void ReportLines::forEachPrintedItem(std::size_t i, Visit&& visit) const {
  std::u32string longText;
  forEachPacked(i, [&](const Packed& item) {
    if (item.isNumber) {
      visit(IntegerItemChars(item.number).view(), item.followUp, true);
      return;
    }
    char32_t small[16];
    char32_t* chars = small;
    if (item.length > std::size(small)) {
      longText.resize(item.length);
      chars = longText.data();
    }
    for (std::uint32_t k = 0; k < item.length; ++k) {
      const std::uint8_t* c = item.chars + std::size_t(k) * item.width;
      char32_t value = c[0];
      if (item.width > 1) value |= char32_t(c[1]) << 8;
      if (item.width > 2) value |= char32_t(c[2]) << 16 | char32_t(c[3]) << 24;
      chars[k] = value == U'\0' ? U' ' : value;
    }
    visit(std::u32string_view(chars, item.length), item.followUp, false);
  });
}

}  // namespace korvane
