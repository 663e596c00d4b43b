// The report lines printed to a PDF file and read back with pdftotext, pdffonts and pdftohtml: a
// 200-line listing on pages under a title, date, column names and page numbers, a row of names
// never ending a page, a wide line drawn smaller, the columns by display width and every
// character in a face that reads back as itself.
#include "widgets/report_print.h"

#include <gtest/gtest.h>

#include "widgets/report_export_fixture.h"
#include "widgets/report_text.h"

namespace korvane::testing {
namespace {

// 200 lines on A4 with 15 mm margins, in the screen's report font at its size on the screen: the
// pages hold one header line, one blank line, the column names and then as many lines as fit.
TEST_F(ReportExportTest, PrintingPutsEveryLineOnPagesUnderATitleDateColumnNamesAndPageNumber) {
  listStock();
  const QPoint position = area().printPosition();
  const QString pdf = scratch.filePath(QStringLiteral("stocktaking.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  const QDateTime when(QDate(2026, 12, 22), QTime(9, 30));

  const double lineHeightPoints = area().page().lineHeight() * 72.0 / area().logicalDpiY();
  // A4 less the margins, as the printer rounds it to its pixels.
  const double printableHeightPoints =
      printer.pageLayout().paintRectPixels(printer.resolution()).height() * 72.0 /
      printer.resolution();
  // The header line, the blank line and the column names.
  const int linesPerPage = int(std::floor(printableHeightPoints / lineHeightPoints)) - 3;
  const int pages = (kListed + linesPerPage - 1) / linesPerPage;
  ASSERT_GT(pages, 1);
  EXPECT_EQ(printReport(area(), when, printer), pages);
  expectNothingChanged(kListed, position);

  EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf})
                  .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
  const QStringList lines = printedLines(stocktaking);
  int next = 0;  // the next line to find
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const QString text = withoutBlanks(
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("库存盘点2026-12-2209:30第%1页，共%2页"
                                               "进货号品名净重单价数量厂家代码条码")
                                    .arg(page)
                                    .arg(pages)))
        << text.left(80).toStdString();
    // The page's lines, in order, each whole.
    qsizetype from = 0;
    for (; next < std::min(kListed, page * linesPerPage); ++next) {
      const qsizetype at = text.indexOf(withoutBlanks(lines[next]), from);
      ASSERT_GE(at, 0) << lines[next].toStdString();
      from = at + 1;
    }
  }
  EXPECT_EQ(next, kListed);
}

// Pages of five rows below the header: the stock listing's names and three lines fill four, and
// the sales listing's names, which would end the first page, begin the second.
TEST_F(ReportExportTest, ARowOfColumnNamesNeverEndsAPage) {
  click(stocktaking, "Command2");
  folder.writeStock({record(1, U"绿茶", 50, 30, 8, 61, 5), record(2, U"白糖", 1000, 9, 20, 70, 6),
                     record(3, U"大米", 500, 12, 10, 88, 7)});
  folder.writeRecords(folder.salesPath(), {record(1, U"绿茶", 50, 30, 2, 61, 5)});
  listStock();
  click(stocktaking, "Command4");
  const double lineHeightPoints = area().page().lineHeight() * 72.0 / area().logicalDpiY();
  const QString pdf = scratch.filePath(QStringLiteral("pages.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // The header line, the blank line and five rows, and half a row to spare.
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(500, (2 + 5 + 0.5) * lineHeightPoints),
                                              QPageSize::Point, QString(), QPageSize::ExactMatch),
                                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                    QPageLayout::Point));
  ASSERT_EQ(printReport(area(), QDateTime(QDate(2026, 12, 24), QTime(9, 0)), printer), 2);
  const auto page = [&](int number) {
    return withoutBlanks(
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(number), QStringLiteral("-l"),
             QString::number(number), QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
  };
  const QString first = page(1);
  EXPECT_TRUE(first.endsWith(QStringLiteral("3大米5001210887"))) << first.toStdString();
  EXPECT_FALSE(first.contains(QStringLiteral("销售号"))) << first.toStdString();
  EXPECT_EQ(page(2), QStringLiteral("销售盘点2026-12-2409:00第2页，共2页"
                                    "销售盘点：销售号品名净重单价数量厂家代码条码"
                                    "1绿茶5030261"
                                    "5"));
}

// A page narrower than the longest line: the lines are drawn smaller, so every item is on it.
TEST_F(ReportExportTest, ALineWiderThanThePageIsDrawnSmallerNotCut) {
  listStock();
  const QString pdf = scratch.filePath(QStringLiteral("narrow.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(40, 100), QPageSize::Millimeter),
                                    QPageLayout::Portrait, QMarginsF(2, 2, 2, 2),
                                    QPageLayout::Millimeter));
  ASSERT_GT(printReport(area(), QDateTime::currentDateTime(), printer), 0);
  // Text outside the page's box is not in what pdftotext reads from it.
  const QString firstPage = withoutBlanks(
      run(QStringLiteral("pdftotext"),
          {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
           QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"),
           QStringLiteral("-W"), QStringLiteral("113"), QStringLiteral("-H"), QStringLiteral("283"),
           QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
  EXPECT_TRUE(firstPage.contains(withoutBlanks(printedLines(stocktaking).front())))
      << firstPage.left(200).toStdString();
  EXPECT_TRUE(firstPage.contains(QStringLiteral("第1页"))) << firstPage.left(200).toStdString();
}

// The printout's columns as pdftotext reads the page back: the rows as the saved file has them,
// and in the words' boxes each name over its column: a number's right edge under its name's, a
// name of goods' left edge under 品名's, and no item running into the next, though a W or a digit
// is drawn wider than half an ideograph.
TEST_F(ReportExportTest, APrintoutStandsEachItemUnderTheNameOfItsColumn) {
  click(stocktaking, "Command3");
  processDeferredDeletes();
  folder.writeStock({record(1, U"大米", 500, 12, 10, 88, 7),
                     record(2, U"Tea绿茶", -32768, 32767, -1, 0, 5),
                     record(3, U"WWWWWWWWWW", -32768, -7, 32767, -32768, 6)});
  const QDateTime when(QDate(2026, 12, 24), QTime(9, 0));
  for (const char* face : {"DejaVu Sans", "Noto Sans CJK SC"}) {
    SCOPED_TRACE(face);
    const StandardFace standard(QString::fromUtf8(face));
    ScreenWindow* screen = show<ScreenWindow>("Form5");
    ASSERT_NE(screen, nullptr);
    click(screen, "Command1");
    const ReportArea& report = *screen->report();
    const QString pdf = scratch.filePath(QStringLiteral("columns.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_EQ(printReport(report, when, printer), 1);

    const QStringList laidOut =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(u'\n');
    const QStringList saved = savedText(report, when).split(u'\n');
    ASSERT_GE(laidOut.size(), 6);
    for (int row = 1; row <= 4; ++row)
      EXPECT_EQ(laidOut[row + 1].simplified(), saved[row].simplified()) << row;

    struct Word {
      double left, right, middle;
      QString text;
    };
    // A row's words, whose faces place their boxes a little higher or lower, lie within half a
    // line of each other.
    const double halfLine = report.page().lineHeight() * 72.0 / report.logicalDpiY() / 2;
    std::vector<std::vector<Word>> rows;  // top to bottom, each left to right
    const QString boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (const auto& word :
         QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                           "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"))
             .globalMatch(boxes)) {
      const Word seen{word.captured(1).toDouble(), word.captured(3).toDouble(),
                      (word.captured(2).toDouble() + word.captured(4).toDouble()) / 2,
                      word.captured(5)};
      const auto same = std::find_if(rows.begin(), rows.end(), [&](const std::vector<Word>& row) {
        return std::abs(row.front().middle - seen.middle) < halfLine;
      });
      (same != rows.end() ? *same : rows.emplace_back()).push_back(seen);
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.front().middle < b.front().middle; });
    for (std::vector<Word>& row : rows)
      std::sort(row.begin(), row.end(),
                [](const Word& a, const Word& b) { return a.left < b.left; });
    ASSERT_EQ(rows.size(), 5U) << boxes.toStdString();  // the header, the names, three lines
    const std::vector<Word>& names = rows[1];
    ASSERT_EQ(names.size(), 7U);
    for (std::size_t line = 2; line < rows.size(); ++line) {
      SCOPED_TRACE(line);
      ASSERT_EQ(rows[line].size(), names.size());
      for (std::size_t k = 0; k < names.size(); ++k) {
        const Word& item = rows[line][k];
        // Apart from the item before it, however wide the characters are drawn.
        if (k > 0) {
          EXPECT_GT(item.left, rows[line][k - 1].right + 1) << item.text.toStdString();
        }
        if (k == 1)
          EXPECT_NEAR(item.left, names[k].left, 0.5) << item.text.toStdString();
        else
          EXPECT_NEAR(item.right, names[k].right, 0.5) << item.text.toStdString();
      }
    }
    click(screen, "Command3");
    processDeferredDeletes();
  }
}

// A listing printed to a PDF file through the screen's menu and its print dialog reads back as
// what is printed: every ideograph as itself, never as the radical whose glyph a face shares with
// it, whatever face the desktop's standard font is.
TEST_F(ReportExportTest, APrintedListingReadsBackAsPrinted) {
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
      << "fonts-noto-cjk is installed";
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("AR PL UMing CN")))
      << "fonts-arphic-uming is installed";
  click(stocktaking, "Command3");
  processDeferredDeletes();
  // The en dash is a glyph Noto CJK shares with a lower character.
  folder.writeStock({record(1, U"大米", 500, 12, 10, 88, 7), record(2, U"页岩茶", 50, 30, 8, 61, 5),
                     record(3, U"乌龙–特级", 250, 90, 3, 61, 6)});
  const HomeFolder home(scratch.path());
  for (const char* face : {"DejaVu Sans", "Noto Sans CJK SC"}) {
    SCOPED_TRACE(face);
    const StandardFace standard(QString::fromUtf8(face));
    ScreenWindow* screen = show<ScreenWindow>("Form5");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(QFontInfo(screen->report()->font()).family(), QString::fromUtf8(face));
    click(screen, "Command1");
    const QString pdf = scratch.filePath(QString::fromUtf8(face) + QStringLiteral(".pdf"));
    printThroughMenu(screen, pdf);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& printed :
         {QStringLiteral("大米"), QStringLiteral("页岩茶"), QStringLiteral("乌龙–特级"),
          QStringLiteral("厂家代码"), QStringLiteral("第 1 页")})
      EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << " in " << text.toStdString();
    // Nothing reads back as a radical (U+2E80 to U+2FDF).
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{2E80}-\\x{2FDF}]"))))
        << text.toStdString();
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("UMingCN"))) << fonts.toStdString();
    // Every piece of text with Chinese in it is drawn in that Song face, not some in another.
    const QString pieces =
        run(QStringLiteral("pdftohtml"),
            {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), pdf});
    QStringList songFonts;
    for (const auto& spec :
         QRegularExpression(QStringLiteral("<fontspec id=\"(\\d+)\"[^>]*family=\"([^\"]*)\""))
             .globalMatch(pieces))
      if (spec.captured(2).contains(QStringLiteral("UMing"))) songFonts << spec.captured(1);
    int chinesePieces = 0;
    for (const auto& piece :
         QRegularExpression(QStringLiteral("<text [^>]*font=\"(\\d+)\"[^>]*>([^<]*)<"))
             .globalMatch(pieces)) {
      if (!piece.captured(2).contains(QRegularExpression(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"))))
        continue;
      ++chinesePieces;
      EXPECT_TRUE(songFonts.contains(piece.captured(1))) << piece.captured(0).toStdString();
    }
    EXPECT_GT(chinesePieces, 0) << pieces.toStdString();
    click(screen, "Command3");
    processDeferredDeletes();
  }
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

}  // namespace
}  // namespace korvane::testing
