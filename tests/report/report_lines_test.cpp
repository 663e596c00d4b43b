// Report lines packed: every shape and every kind of item reads back as the line it was given,
// the shapes packed straight from a record equal the ReportLine made of it, and a page printed
// through the packed lines holds what printing them one by one holds.
#include "report/report_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "records/name_codec.h"
#include "report/report_page.h"

namespace korvane {
namespace {

// Bytes that are no GBK character: FF, a lead byte before a bad trail byte, a lone lead byte.
const NameBytes kUndecodable = {0xFF, 0x81, 0x20, 'a', 0xB0, 0xA1, 0x80, 0x7F, 0x00, 0xD6};

struct Shape {
  const char* name;
  GoodsRecord record;
};

const Shape kRecords[] = {
    {"the extremes and an undecodable name",
     {-32768, decodeName(kUndecodable), 32767, -1, 0, -32768, 32767}},
    {"a record never written", GoodsRecord{}},
    {"a Chinese name", {7, U"五香瓜子仁儿    ", 250, -3, 0, 41, -32768}},
};

TEST(ReportLinesTest, EachShapePackedFromItsRecordReadsBackAsTheLineMadeOfIt) {
  for (const Shape& shape : kRecords) {
    const GoodsRecord& r = shape.record;
    ReportLines packed;
    packed.addRecordLine(r);
    packed.addZonedRecordLine(r);
    packed.addReturnLine(r, -32768);
    packed.addNumberLine(r.goodsNo);
    const std::vector<ReportLine> made = {recordLine(r), zonedRecordLine(r), returnLine(r, -32768),
                                          numberLine(r.goodsNo)};
    EXPECT_EQ(std::vector<ReportLine>(packed), made) << shape.name;
    EXPECT_TRUE(packed == made) << shape.name;

    ReportLines pushed;
    for (const ReportLine& line : made) pushed.push_back(line);
    EXPECT_TRUE(pushed == packed) << shape.name << ": the same lines pack into the same bytes";
    EXPECT_TRUE(packed.endsEveryLine());
  }
}

// The four shapes item by item, written out as the screens print them, for a record whose
// fields all differ: a row of the shape table that names the wrong field or puts the zone or the
// end elsewhere fails here, though the made and the packed lines, read from the same row, agree.
TEST(ReportLinesTest, EachShapeHoldsItsItemsInTheirOrderWithTheirFollowUps) {
  const GoodsRecord r{1, U"绿茶", 2, 3, 4, 5, 6};
  const std::int16_t given = -7;
  using enum FollowUp;
  const auto n = [](int v, FollowUp f = Direct) { return ReportItem{std::int16_t(v), f}; };
  const ReportItem name{r.name, Direct};
  const struct {
    const char* shape;
    LineShape made;
    ReportLine expected;
  } cases[] = {
      {"record line", LineShape::Record, {{n(1), name, n(2), n(3), n(4), n(5), n(6, EndOfLine)}}},
      {"zoned record line",
       LineShape::ZonedRecord,
       {{n(1), name, n(2), n(3), n(4, Zone), n(5), n(6, EndOfLine)}}},
      {"return line", LineShape::Return, {{n(1), name, n(2), n(given), n(5), n(6, EndOfLine)}}},
      {"number line", LineShape::Number, {{n(given, EndOfLine)}}},
  };
  for (const auto& [shape, made, expected] : cases) {
    EXPECT_EQ(lineOf(made, r, given), expected) << shape;
    ReportLines packed;
    packed.add(made, r, given);
    EXPECT_EQ(packed[0], expected) << shape << ", packed";
  }
  EXPECT_EQ(returnLine(r, given), lineOf(LineShape::Return, r, given));
  EXPECT_EQ(numberLine(given), lineOf(LineShape::Number, r, given));
}

TEST(ReportLinesTest, ItemsOfEveryKindAndLengthReadBackUnchanged) {
  const Text longText(300, U'长');  // past the one-byte length
  const Text beyondTheBasicPlane = U"a\U0001F600b";
  const ReportLine line{{{Text(), FollowUp::Direct},
                         {Text(U"\0x\0", 3), FollowUp::Zone},
                         {longText, FollowUp::Direct},
                         {beyondTheBasicPlane, FollowUp::Direct},
                         {std::int16_t(0), FollowUp::EndOfLine}}};
  ReportLines packed;
  packed.push_back(line);
  packed.push_back(ReportLine{{{std::int16_t(-1), FollowUp::Zone}}});  // left open
  ASSERT_EQ(packed.size(), 2u);
  EXPECT_EQ(packed[0], line);
  EXPECT_EQ(packed[1], (ReportLine{{{std::int16_t(-1), FollowUp::Zone}}}));
  EXPECT_FALSE(packed.endsEveryLine()) << "the last line is not ended";
  EXPECT_EQ(packed.characters(), 0 + 3 + 300 + 3 + 3 + 3u);
}

TEST(ReportLinesTest, ClearingGivesTheMemoryBack) {
  ReportLines lines;
  for (int i = 0; i < 10000; ++i) lines.addRecordLine(kRecords[0].record);
  EXPECT_GT(lines.bytesHeld(), 10000u * 30);
  lines.clear();
  EXPECT_EQ(lines.bytesHeld(), 0u);
  EXPECT_TRUE(lines.empty());
}

int width(char32_t c) {
  return c < 0x80 ? 7 : 13;
}

// What a page holds, as it reads and where it places things.
struct PageState {
  std::u32string text;
  std::vector<std::vector<int>> runStarts;
  int x, y;
  std::size_t lineCount;
  friend bool operator==(const PageState&, const PageState&) = default;
};

PageState stateOf(const ReportPage& page) {
  PageState state{page.text(0, page.textLength()), {}, page.x(), page.y(), page.lineCount()};
  for (std::size_t i = 0; i < page.lineCount(); ++i) {
    state.runStarts.emplace_back();
    for (const ReportPage::Run& run : page.runs(i)) state.runStarts.back().push_back(run.x);
  }
  return state;
}

TEST(ReportLinesTest, APagePrintedThroughPackedLinesHoldsWhatPrintingEachLineHolds) {
  ReportLines lines;
  for (const Shape& shape : kRecords) {
    lines.addZonedRecordLine(shape.record);
    lines.addReturnLine(shape.record, 12);
  }
  ReportLines unended;  // a line continued by the next print, and one left open
  unended.push_back(ReportLine{{{std::int16_t(5), FollowUp::Zone}}});
  unended.push_back(ReportLine{{{Text(U"续行"), FollowUp::EndOfLine}}});
  unended.push_back(ReportLine{{{std::int16_t(-9), FollowUp::Zone}}});

  for (const ReportLines* batch : {&lines, &unended}) {
    ReportPage packed(width, 8, 16);
    ReportPage givenUp(width, 8, 16);  // lines handed over, taken as they are by an empty page
    ReportPage oneByOne(width, 8, 16);
    for (int twice = 0; twice < 2; ++twice) {
      packed.print(*batch);
      ReportLines copy = *batch;
      givenUp.print(std::move(copy));
      for (const ReportLine& line : *batch) oneByOne.print(line);
    }
    EXPECT_EQ(stateOf(packed), stateOf(oneByOne));
    EXPECT_EQ(stateOf(givenUp), stateOf(oneByOne));
  }
}

TEST(ReportLinesTest, ThePrintPositionAfterManyLinesIsOneLineHeightALine) {
  ReportPage page(width, 8, 16);
  ReportLines lines;
  for (int i = 0; i < 40000; ++i) lines.addNumberLine(std::int16_t(i % 65536 - 32768));
  page.print(lines);
  page.print(numberLine(1));
  EXPECT_EQ(page.lineCount(), 40001u);
  EXPECT_EQ(page.y(), 40001 * 16);
  EXPECT_EQ(page.x(), 0);
  EXPECT_EQ(page.lineTop(40000), 40000 * 16);
  EXPECT_EQ(page.lineText(40000), U" 1 ");
  EXPECT_EQ(page.lineText(0), U"-32768 ");
  page.print(ReportLine{{{std::int16_t(12), FollowUp::Direct}}});
  EXPECT_EQ(page.x(), 4 * 7) << "\" 12 \" left open";
  EXPECT_EQ(page.y(), 40001 * 16);
}

TEST(ReportLinesTest, APageClearedAndPrintedAgainHoldsWhatAFreshPageHolds) {
  ReportPage reused(width, 8, 16);
  for (int i = 0; i < 5000; ++i) reused.print(zonedRecordLine(kRecords[i % 3].record));
  reused.print(ReportLine{{{std::int16_t(3), FollowUp::Zone}}});
  (void)reused.lineText(4000);
  (void)reused.runs(5000);
  const std::size_t heldFull = reused.bytesHeld();
  reused.clear();
  EXPECT_LT(reused.bytesHeld(), heldFull / 100) << "clearing gives the lines' memory back";

  ReportPage fresh(width, 8, 16);
  for (ReportPage* page : {&reused, &fresh}) {
    page->print(recordLine(kRecords[2].record));
    page->print(ReportLine{{{std::int16_t(3), FollowUp::Zone}}});
    page->print(numberLine(4));
  }
  EXPECT_EQ(stateOf(reused), stateOf(fresh));
}

}  // namespace
}  // namespace korvane
