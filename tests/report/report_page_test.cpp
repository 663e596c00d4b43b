// The report line model: what each item renders as, where it goes, and how lines stack, measured
// with a made-up font whose characters are all 10 wide (a Chinese character 20) and whose
// column is 10, so a print zone is 140.
#include "report/report_page.h"

#include <gtest/gtest.h>

#include <map>

#include "records/conversions.h"

namespace korvane {
namespace {

// Prints number lines, record lines and hand-built lines on a ReportPage and reads back their
// text, the x where each run starts and the print position. That position carries over from one
// print to the next: an ended line moves it to the left edge one line height down, an open one
// leaves it where the next print continues. Widths come from a fake font, so the expected
// positions can be worked out by hand.
constexpr int kCharWidth = 10;
constexpr int kColumn = 10;
constexpr int kLineHeight = 16;

// The zero characters of a record never written fall below 0x80 too, so they measure as wide as
// blanks.
int fakeWidth(char32_t c) {
  return c < 0x80 ? kCharWidth : 2 * kCharWidth;
}

// A short name comes out filled with blanks to ten characters, so even "" takes up 100 in the
// positions expected below.
GoodsRecord goods(std::int16_t goodsNo, const char* name, std::int16_t netWeight,
                  std::int16_t unitPrice, std::int16_t quantity, std::int16_t makerCode,
                  std::int16_t barcode) {
  return {goodsNo, nameEntry(fromUtf8(name)), netWeight, unitPrice, quantity, makerCode, barcode};
}

std::string textOf(const ReportPage& page, std::size_t line) {
  return toUtf8(page.lineText(line));
}

class ReportPageTest : public ::testing::Test {
 protected:
  ReportPage page{fakeWidth, kColumn, kLineHeight};
};

TEST_F(ReportPageTest, IntegerItemsTakeASignTheirDigitsAndOneBlank) {
  // A number that is not negative has a blank in the sign's place. -32768 is included because its
  // digits without the sign do not fit in 16 bits.
  const std::map<std::int16_t, std::string> cases = {
      {0, " 0 "}, {25, " 25 "}, {-1, "-1 "}, {-7, "-7 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& [value, text] : cases) {
    page.clear();
    page.print(numberLine(value));
    EXPECT_EQ(textOf(page, 0), text) << value;
    EXPECT_EQ(page.runs(0)[0].x, 0);
    EXPECT_EQ(page.x(), 0) << "a line leaves the position at the left edge";
    EXPECT_EQ(page.y(), kLineHeight);
  }
}

TEST_F(ReportPageTest, ItemsOfARecordLineFollowEachOtherDirectly) {
  page.print(recordLine(goods(3, "苹果", 5, 7, 12, 40, 1001)));
  EXPECT_EQ(textOf(page, 0), " 3 苹果         5  7  12  40  1001 ");

  // Each item starts where the one before ended: " 3 " is 30 wide, the name 2 * 20 + 8 * 10.
  std::vector<int> starts;
  for (const ReportPage::Run& run : page.runs(0)) starts.push_back(run.x);
  EXPECT_EQ(starts, (std::vector<int>{0, 30, 150, 180, 210, 250, 290}));
}

// The first blank ends the number before, the second is the sign place of the next; a minus takes
// that place, leaving one.
TEST_F(ReportPageTest, TwoIntegersStandTwoBlanksApartAndANegativeOneBlank) {
  page.print(recordLine(goods(1, "", 5, 7, 0, 0, 0)));
  page.print(recordLine(goods(1, "", 5, -7, 0, 0, 0)));
  EXPECT_NE(textOf(page, 0).find("5  7"), std::string::npos) << textOf(page, 0);
  EXPECT_NE(textOf(page, 1).find("5 -7"), std::string::npos) << textOf(page, 1);
}

TEST_F(ReportPageTest, ZonedLinePutsMakerCodeOnTheNextBoundaryStrictlyToTheRight) {
  // Items 1 to 4 take " 1 " (3), the name (10), the net weight and " 1234 " (6); then comes the
  // quantity, and where item 5 ends decides the zone.
  struct Case {
    const char* why;
    std::int16_t netWeight;
    std::int16_t quantity;
    int makerCodeX;
  };
  // The first case adds up to 3 + 10 + 5 + 6 + 3 = 27 columns. Ending exactly on a boundary still
  // moves on a whole zone, so 28 gives 42.
  const Case cases[] = {
      {"ends at 27 columns: on to 28", 123, 1, 280},
      {"ends exactly on 28 columns: on to 42", 1234, 1, 420},
      {"ends at 29 columns: on to 42", 1234, 12, 420},
  };
  for (const Case& c : cases) {
    page.clear();
    page.print(zonedRecordLine(goods(1, "", c.netWeight, 1234, c.quantity, 9, 8)));
    const auto runs = page.runs(0);
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[5].x, c.makerCodeX) << c.why;
    // Only the maker code is zoned: " 9 " is 30 wide and the barcode follows it directly.
    EXPECT_EQ(runs[6].x, c.makerCodeX + 30) << c.why;
  }
}

TEST_F(ReportPageTest, ZeroCharactersAndBlankNamesPrintAsBlanks) {
  page.print(recordLine(GoodsRecord{}));  // a record never written: ten zero characters
  page.print(recordLine(goods(3, "          ", 5, 0, 0, 0, 0)));
  const std::string tenBlanks(10, ' ');
  EXPECT_EQ(textOf(page, 0), " 0 " + tenBlanks + " 0  0  0  0  0 ");
  EXPECT_EQ(textOf(page, 1), " 3 " + tenBlanks + " 5  0  0  0  0 ");
}

TEST_F(ReportPageTest, LinesStackOneLineHeightApartUntilCleared) {
  for (int i = 0; i < 3; ++i) page.print(numberLine(std::int16_t(i)));
  ASSERT_EQ(page.lineCount(), 3u);
  EXPECT_EQ(page.lineTop(2), 2 * kLineHeight);
  EXPECT_EQ(page.contentHeight(), 3 * kLineHeight);

  page.clear();
  EXPECT_EQ(page.lineCount(), 0u);
  EXPECT_EQ(page.x(), 0);
  EXPECT_EQ(page.y(), 0);
  page.print(numberLine(9));
  EXPECT_EQ(page.lineTop(0), 0) << "after clearing, the next line is the top line again";
}

TEST_F(ReportPageTest, ALineNotEndedIsContinuedByTheNextPrint) {
  page.print(ReportLine{{{std::int16_t(1), FollowUp::Zone}}});
  // " 1 " ends at 30, and the zone moves x on to 140 while y stays, as the line is still open.
  EXPECT_EQ(page.x(), 140);
  EXPECT_EQ(page.y(), 0);
  page.print(numberLine(2));
  ASSERT_EQ(page.lineCount(), 1u);
  // The gap up to the zone is not part of the text, which holds just the two items; it shows only
  // in where the second run starts.
  EXPECT_EQ(textOf(page, 0), " 1  2 ");
  EXPECT_EQ(page.runs(0)[1].x, 140);
  EXPECT_EQ(page.y(), kLineHeight);
}

TEST_F(ReportPageTest, AsksTheWidthOfEachCharacterOnce) {
  int asked = 0;
  ReportPage counting(
      [&](char32_t c) {
        ++asked;
        return fakeWidth(c);
      },
      kColumn, kLineHeight);
  for (int i = 0; i < 1000; ++i) counting.print(recordLine(goods(1, "苹果", 1, 1, 1, 1, 1)));
  // The widths must be remembered across lines, not just within one: a thousand lines still ask
  // four times.
  EXPECT_EQ(asked, 4);  // blank, 1, 苹, 果
}

TEST_F(ReportPageTest, FindsTheLinesMeetingABand) {
  for (int i = 0; i < 100; ++i) page.print(numberLine(std::int16_t(i)));
  using Range = std::pair<std::size_t, std::size_t>;
  EXPECT_EQ(page.linesMeeting(0, kLineHeight), (Range{0, 1}));
  EXPECT_EQ(page.linesMeeting(kLineHeight - 1, kLineHeight + 1), (Range{0, 2}));
  EXPECT_EQ(page.linesMeeting(50 * kLineHeight, 60 * kLineHeight), (Range{50, 60}));
  EXPECT_EQ(page.linesMeeting(200 * kLineHeight, 300 * kLineHeight), (Range{100, 100}));
}

TEST_F(ReportPageTest, ReadsAsOneTextOfLinesJoinedByLineBreaks) {
  page.print(numberLine(1));
  page.print(ReportLine{{{std::int16_t(2), FollowUp::Zone}}});
  page.print(numberLine(-3));
  // The 2 was left open, so -3 joins its line. A break stands between lines but not after the
  // last, though that one is ended: 3 + 1 + 6 = 10 characters.
  const std::u32string whole = U" 1 \n 2 -3 ";
  ASSERT_EQ(page.textLength(), whole.size());
  // Every start and end is tried, with end going one past the text to show that it is cut off
  // there. The start stops at the size because substr throws beyond it.
  for (std::size_t start = 0; start <= whole.size(); ++start)
    for (std::size_t end = start; end <= whole.size() + 1; ++end)
      EXPECT_EQ(page.text(start, end), whole.substr(start, end - start)) << start << ".." << end;

  page.clear();
  EXPECT_EQ(page.textLength(), 0u);
  EXPECT_EQ(page.text(0, 5), U"");
}

}  // namespace
}  // namespace korvane
