// The layout of --help: lines no wider than the terminal in either language, broken where a
// reader expects a line to break.
#include "app/help_text.h"

#include <gtest/gtest.h>

#include "report/display_columns.h"

namespace korvane {
namespace {

// Checks line breaking and the two-column layout of the help against output typed out in full. The
// first test gives single texts and a column limit to wrapped() and compares the whole list of
// lines; the second has helpText() assemble a page, then measures each of its lines.
TEST(HelpTextTest, LinesBreakAtBlanksOrBesideChineseNeverInsideAWord) {
  struct Case {
    const char* name;
    const char16_t* text;
    int columns;
    QStringList lines;
  };
  for (const Case& c : std::vector<Case>{
           {"English at blanks", u"copy both data files", 10, {"copy both", "data files"}},
           {"a line exactly full", u"abcd efgh", 9, {"abcd efgh"}},
           {"one column past full", u"abcd efghi", 9, {"abcd", "efghi"}},
           {"a word longer than the line stands alone", u"a korvane b", 4, {"a", "korvane", "b"}},
           {"Chinese two columns a character", u"数据文件夹", 4, {"数据", "文件", "夹"}},
           {"an option inside Chinese stays whole",
            u"请用korvane --check检查",
            12,
            {"请用korvane", "--check检查"}},
           {"no line begins with a closing mark", u"数据，文件。", 6, {"数据，", "文件。"}},
           {"no line ends with an opening mark", u"数（据）", 4, {"数", "（据）"}},
           {"a value's name stays whole", u"写入<文件夹>中", 8, {"写入", "<文件夹>", "中"}},
           {"blanks at a break are dropped", u"ab   cd", 3, {"ab", "cd"}},
           {"nothing gives one empty line", u"", 10, {""}},
       }) {
    // The limit counts screen columns, two for a Chinese character: 请用korvane takes 4 + 7 = 11 of
    // 12. It yields to the rule on marks: 数（ would fill 4 columns, yet the break comes before the
    // opening mark and （据） stands 6 wide.
    const QStringList lines = wrapped(QString::fromUtf16(c.text), c.columns);
    EXPECT_EQ(lines, c.lines) << c.name << ": " << lines.join(u'|').toStdString();
  }
}

TEST(HelpTextTest, DescriptionsStandInAColumnBesideTheNames) {
  const QString text = helpText(
      QStringLiteral("用法：korvane [选项]"), QStringLiteral("说明。"), QStringLiteral("选项："),
      {{QStringLiteral("-h, --help"), QStringLiteral("显示帮助。")},
       {QStringLiteral("--backup-to <文件夹>"), QString(30, QChar(u'备'))}});
  EXPECT_EQ(text.toStdString(),
            QString("用法：korvane [选项]\n说明。\n\n选项：\n"
                    "  -h, --help            显示帮助。\n"
                    "  --backup-to <文件夹>  " +
                    QString(27, QChar(u'备')) + "\n" + QString(24, QLatin1Char(' ')) +
                    QString(3, QChar(u'备')) + "\n")
                .toStdString());
  for (const QString& line : text.split(u'\n'))
    EXPECT_LE(displayColumns(line.toStdU32String()), kTerminalColumns) << line.toStdString();
}

}  // namespace
}  // namespace korvane
